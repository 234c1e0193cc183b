/*
 * Builds and runs a modal properties dialog for one object, showing the fields of the caller's
 * OLEUIOBJECTPROPS on a General page, a View page and, for links only, a Link page. The dialog
 * keeps a reference to that record rather than a copy. The Link page buttons call its callbacks at
 * once, and Change Source rewrites lpszSource and lpfnUpdateNow in the record straight away, so
 * those changes stay even when the person later cancels. The view mode and the update mode go back
 * into the record only through ReadChoices, which OleUIObjectProperties calls after OK.
 */
#include "framework/dialogs/TObjectPropertiesDlg.h"

#include "framework/dialogs/TInsertObjectDlg.h"

#include "framework/FileDialogs.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Makes a read-only value label whose text can be selected with the mouse and wraps when long. It
// carries the given objectName for tests and is parented to the page, so Qt deletes it with the
// dialog.
QLabel* valueLabel(const QString& text, const char* name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setWordWrap(true);
    return label;
}

} // namespace

TObjectPropertiesDlg::TObjectPropertiesDlg(OLEUIOBJECTPROPS& props, QWidget* parent)
    : QDialog(parent), FProps(props) {
    setObjectName(QStringLiteral("TObjectPropertiesDlg"));
    setWindowTitle(props.lpszCaption);
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pcPages"));

    auto* general = new QWidget(tabs);
    general->setObjectName(QStringLiteral("tsGeneral"));
    auto* form = new QFormLayout(general);
    form->addRow(tr("Type:"), valueLabel(props.lpszType, "lblType", general));
    // A negative size (the -1 "not known") keeps "Unknown". From 0 to 1023 bytes only the count is
    // shown, for example 512 gives "512 bytes". From 1024 up, a locale-scaled size such as KiB
    // comes first, followed by the exact byte count with the locale's digit grouping.
    QString size = tr("Unknown");
    if (props.dwObjSize >= 1024)
        size = tr("%1 (%2 bytes)")
                   .arg(QLocale().formattedDataSize(props.dwObjSize),
                        QLocale().toString(props.dwObjSize));
    else if (props.dwObjSize >= 0)
        size = tr("%1 bytes").arg(props.dwObjSize);
    form->addRow(tr("Size:"), valueLabel(size, "lblSize", general));
    form->addRow(tr("Location:"), valueLabel(props.lpszLocation, "lblLocation", general));
    tabs->addTab(general, tr("General"));

    auto* view = new QWidget(tabs);
    view->setObjectName(QStringLiteral("tsView"));
    auto* viewLayout = new QVBoxLayout(view);
    FAsContent = new QRadioButton(tr("Display as &content"), view);
    FAsContent->setObjectName(QStringLiteral("rbContent"));
    FAsIcon = new QRadioButton(tr("Display as &icon"), view);
    FAsIcon->setObjectName(QStringLiteral("rbIcon"));
    (props.fAsIcon ? FAsIcon : FAsContent)->setChecked(true);
    // When fCanSwitchView is false, only the button of the current mode stays enabled, so the
    // person cannot pick the other one; when it is true, both are enabled.
    FAsContent->setEnabled(props.fCanSwitchView || !props.fAsIcon);
    FAsIcon->setEnabled(props.fCanSwitchView || props.fAsIcon);
    viewLayout->addWidget(FAsContent);
    viewLayout->addWidget(FAsIcon);
    auto* scaleForm = new QFormLayout;
    scaleForm->addRow(tr("Scale:"),
                      valueLabel(tr("%1 %").arg(props.nCurrentScale), "lblScale", view));
    viewLayout->addLayout(scaleForm);
    viewLayout->addStretch();
    tabs->addTab(view, tr("View"));

    // Without a link, no Link page is built and FAutomatic stays null; ReadChoices tests for that.
    if (props.fIsLink) {
        auto* link = new QWidget(tabs);
        link->setObjectName(QStringLiteral("tsLink"));
        auto* linkForm = new QFormLayout(link);
        auto* source = valueLabel(props.lpszSource, "lblSource", link);
        linkForm->addRow(tr("Source:"), source);
        FAutomatic = new QRadioButton(tr("&Automatic"), link);
        FAutomatic->setObjectName(QStringLiteral("rbAutomatic"));
        // The Manual button is kept only locally: it shares its parent with FAutomatic, so it is
        // always the opposite of FAutomatic and ReadChoices needs only FAutomatic's state.
        auto* manual = new QRadioButton(tr("&Manual"), link);
        manual->setObjectName(QStringLiteral("rbManual"));
        (props.fAutomaticUpdate ? FAutomatic : manual)->setChecked(true);
        auto* updateMode = new QHBoxLayout;
        updateMode->addWidget(FAutomatic);
        updateMode->addWidget(manual);
        updateMode->addStretch();
        linkForm->addRow(tr("Update:"), updateMode);
        auto* status = valueLabel(QString(), "lblLinkStatus", link);
        auto* update = new QPushButton(tr("&Update Now"), link);
        update->setObjectName(QStringLiteral("btnUpdateNow"));
        // Each button is enabled only when its callback is set, so a click never calls an empty
        // std::function.
        update->setEnabled(bool(props.lpfnUpdateNow));
        auto* change = new QPushButton(tr("&Change Source..."), link);
        change->setObjectName(QStringLiteral("btnChangeSource"));
        change->setEnabled(bool(props.lpfnChangeSource));
        auto* updateRow = new QHBoxLayout;
        updateRow->addWidget(update);
        updateRow->addWidget(change);
        updateRow->addStretch();
        linkForm->addRow(updateRow);
        linkForm->addRow(status);
        // An empty answer from the callback means success and shows a fixed message; any other
        // text is the error and is shown as it is.
        connect(update, &QPushButton::clicked, this, [this, status] {
            const QString error = FProps.lpfnUpdateNow();
            status->setText(error.isEmpty() ? tr("Updated from the file as it is now.") : error);
        });
        // Opens a file dialog that starts at the current source. Cancelling it changes nothing.
        // When the callback answers an error, that error is shown, and both the source and the
        // Update Now callback stay as they were.
        connect(change, &QPushButton::clicked, this, [this, source, status] {
            TOpenDialog dialog;
            dialog.Filter = tr("All Files (*.*)|*.*");
            dialog.FileName = FProps.lpszSource;
            dialog.Title = tr("Change Source");
            if (!dialog.Execute(this))
                return;
            const QString error = FProps.lpfnChangeSource(dialog.FileName);
            if (!error.isEmpty()) {
                status->setText(error);
                return;
            }
            // Update Now reads the new source from here on.
            FProps.lpszSource = QDir::toNativeSeparators(dialog.FileName);
            source->setText(FProps.lpszSource);
            // Replaces Update Now with a callback that runs Change Source again on the chosen
            // path. The callback holds its own copies of the Change Source callback and of the
            // path as the file dialog returned it, while lpszSource holds the same path with
            // native separators.
            FProps.lpfnUpdateNow = [change = FProps.lpfnChangeSource, path = dialog.FileName] {
                return change(path);
            };
            status->setText(tr("The link now reads this file."));
        });
        tabs->addTab(link, tr("Link"));
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs);
    layout->addWidget(buttons);
    // Keeps the dialog at least about 50 average characters wide, so the labels do not wrap too
    // tightly.
    setMinimumWidth(fontMetrics().averageCharWidth() * 50);
}

// Writes back the view mode, and the update mode only when a Link page exists. Only
// OleUIObjectProperties calls it, and only after OK.
void TObjectPropertiesDlg::ReadChoices() {
    FProps.fAsIcon = FAsIcon->isChecked();
    if (FAutomatic)
        FProps.fAutomaticUpdate = FAutomatic->isChecked();
}

// Answers OLEUI_CANCEL on Cancel or when the window is closed. Even then the record may already
// hold a new source from Change Source.
uint32_t OleUIObjectProperties(OLEUIOBJECTPROPS& props, QWidget* owner) {
    TObjectPropertiesDlg dialog(props, owner);
    if (dialog.exec() != QDialog::Accepted)
        return OLEUI_CANCEL;
    dialog.ReadChoices();
    return OLEUI_OK;
}
