/*
 * Runs the character map form and, on acceptance, keeps the chosen text, font and charset in the
 * component for the next run. The font the form opens on comes from OpeningFont. If a visible
 * editor is bound, the text goes in at the caret and is given the chosen font inside one edit
 * step; afterwards the caret's earlier font can be put back. RegisterCharmapDialog connects the
 * editors' insert-character command to runCharmap.
 */
#include "dialogs/TTovraRichCharmapDialog.h"

#include "dialogs/TCharTable.h"
#include "dialogs/TTovraRichFontComboBox.h"
#include "dialogs/TfrmTovraRTFCharmapDialog.h"
#include "editor/TEditCollection.h"
#include "editor/TTovraTextAttributes.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

TTovraRichCharmapDialog::TTovraRichCharmapDialog(QObject* AOwner) : TTovraRichBaseDialog(AOwner) {}

QString TTovraRichCharmapDialog::OpeningFont() const {
    const QStringList families = QFontDatabase::families();
    const auto installed = [&](const QString& name) {
        // Matched without regard to case against the installed families; an empty name never
        // matches.
        return !name.isEmpty() && families.contains(name, Qt::CaseInsensitive);
    };
    if (installed(FFontName))
        return FFontName;
    if (FControl) {
        const QString caret = FControl->SelAttributes().Name();
        if (installed(caret))
            return caret;
    }
    return QApplication::font().family();
}

bool TTovraRichCharmapDialog::Execute(QWidget* AOwner, int X, int Y) {
    // Cleared first, so a cancelled run leaves InsertText empty.
    FInsertText.clear();
    TfrmTovraRTFCharmapDialog form(AOwner);
    PlaceDialog(&form, AOwner, X, Y);
    if (Foptions.contains(rdoShowHelpButton)) {
        form.btnHelp->show();
        if (FOnHelp)
            connect(form.btnHelp, &QPushButton::clicked, this, [this] { FOnHelp(this); });
    }
    form.cbFont->SetFontName(OpeningFont());
    form.SetCharSet(FFontCharSet);
    form.cbFontChange();
    form.CharTable->setFocus();

    // On cancel the stored font and charset keep their values from the previous run.
    if (form.exec() != QDialog::Accepted)
        return false;
    FInsertText = form.InsertText();
    FFontName = form.FontName();
    FFontCharSet = form.CharSet();
    // Without a visible bound editor, the result stays only in the component's fields.
    if (FControl && FControl->isVisible()) {
        TTovraTextAttributes& attributes = FControl->SelAttributes();
        const QString savedName = attributes.Name();
        // Read before the edit step, because the step changes the selection's font.
        const uint8_t savedCharset = attributes.Charset();
        {
            // The text and its font: one step of the undo history.
            const TEditCollection step(FControl);
            const int32_t start = FControl->SelStart();
            FControl->SetSelText(FInsertText);
            const int32_t end = FControl->SelStart();
            // The inserted text is selected again so that the font applies only to it: with the
            // caret at 10 and three characters inserted, end is 13 and the selection is 10 to 13.
            FControl->SetSelStart(start);
            FControl->SetSelLength(end - start);
            attributes.SetCharset(FFontCharSet);
            attributes.SetName(FFontName);
            if (FControl->isEnabled())
                FControl->setFocus();
            // The selection collapses to the end of the inserted text.
            FControl->SetSelStart(end);
        }
        // This runs after the edit step's block has ended, with the caret at the end of the
        // insert, so it changes the font for further typing and not the inserted characters.
        if (FRestoreFont) {
            // Typing goes on in the font the caret had.
            attributes.SetName(savedName);
            attributes.SetCharset(savedCharset);
        }
    }
    return true;
}

namespace {

bool runCharmap(TTovraCustomRichEdit* editor) {
    // The editor is the dialog's parent, but the unique_ptr deletes the dialog when this function
    // returns.
    const auto dialog = std::make_unique<TTovraRichCharmapDialog>(editor);
    dialog->SetRichEditControl(editor);
    editor->PrepareDialog(dialog.get());
    const bool result = dialog->Execute(nullptr, -1, -1);
    if (result && editor->OnDlgAfterShow())
        editor->OnDlgAfterShow()(dialog.get());
    return result;
}

} // namespace

void RegisterCharmapDialog() {
    TTovraCustomRichEdit::RegisterInsertCharDialog(&runCharmap);
}
