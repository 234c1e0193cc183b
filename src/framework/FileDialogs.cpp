/*
 * Shows the open and save dialogs with QFileDialog, or lets an installed hook answer for them. A
 * function-local static holds the hook; SetFileDialogHook swaps in a new one and returns the old
 * one, which ScopedFileDialogHook puts back. Execute asks the hook first, then answers as
 * cancelled when no dialog can be shown, else builds Qt's dialog from the object's fields, runs it
 * and writes the choice back into FileName, FilterIndex and ofReadOnly.
 */
#include "framework/FileDialogs.h"

#include "framework/MessageBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>

namespace {

TFileDialogHook& hookSlot() {
    static TFileDialogHook hook;
    return hook;
}

// "*.*" means every file; on Linux that is "*".
QString qtPatterns(const QString& patterns) {
    // Each pattern is trimmed and joined with spaces, e.g. "*.rtf; *.*" gives "*.rtf *".
    QStringList list = patterns.split(u';', Qt::SkipEmptyParts);
    for (QString& p : list) {
        p = p.trimmed();
        if (p == u"*.*")
            p = QStringLiteral("*");
    }
    return list.join(u' ');
}

} // namespace

TFileDialogHook SetFileDialogHook(TFileDialogHook hook) {
    return std::exchange(hookSlot(), std::move(hook));
}

QString TOpenDialog::QtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList out;
    // Parts are read in pairs; an odd last part is dropped, so "A|*.a|B" yields only "A (*.a)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i];
        // "All Files (*.*)" becomes "All Files (*)", because Qt takes the patterns from the
        // parentheses.
        description.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        const QString patterns = qtPatterns(parts[i + 1]);
        // Qt reads the patterns from the parentheses; add them when the description lacks them.
        out.append(description.contains(u'(')
                       ? description
                       : QStringLiteral("%1 (%2)").arg(description, patterns));
    }
    return out.join(QStringLiteral(";;"));
}

bool TOpenDialog::Execute(QWidget* parent) {
    if (hookSlot()) {
        const bool confirmed = hookSlot()(*this);
        // Qt's default suffix is not involved here, so the extension is added by hand: "notes"
        // with DefaultExt "rtf" becomes "notes.rtf", while "a.txt" stays as it is.
        if (confirmed && !DefaultExt.isEmpty() && !FileName.isEmpty() &&
            QFileInfo(FileName).suffix().isEmpty())
            FileName += u'.' + DefaultExt;
        return confirmed;
    }
    if (!CanShowMessageDlg())
        return false;

    QFileDialog dialog(parent, Title, InitialDir, QtFilter(Filter));
    const bool save = FKind == TFileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!DefaultExt.isEmpty())
        dialog.setDefaultSuffix(DefaultExt);
    // Qt confirms overwriting by default, so that is turned off unless ofOverwritePrompt asks for
    // it.
    if (save && !Options.contains(ofOverwritePrompt))
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // FilterIndex counts from 1 over the filters Qt parsed; an index out of range keeps Qt's first
    // filter.
    const QStringList filters = dialog.nameFilters();
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    if (!FileName.isEmpty()) {
        const QFileInfo proposed(FileName);
        // A relative name only preselects the file name, and the folder stays InitialDir.
        if (proposed.isAbsolute())
            dialog.setDirectory(proposed.absolutePath());
        dialog.selectFile(proposed.fileName());
    }

    // The read-only box lives only in Qt's own dialog.
    QCheckBox* readOnly = nullptr;
    if (!save && !Options.contains(ofHideReadOnly)) {
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        // The box goes into a new row spanning the grid; without a grid layout no box is added and
        // ofReadOnly is left as it was.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
            readOnly = new QCheckBox(QFileDialog::tr("Open as &read-only"), &dialog);
            readOnly->setChecked(Options.contains(ofReadOnly));
            grid->addWidget(readOnly, grid->rowCount(), 0, 1, -1);
        }
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FileName = QDir::toNativeSeparators(dialog.selectedFiles().first());
    // A filter Qt cannot find gives indexOf -1, so FilterIndex becomes 0.
    FilterIndex = int(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (readOnly) {
        if (readOnly->isChecked())
            Options += ofReadOnly;
        else
            Options -= ofReadOnly;
    }
    return true;
}
