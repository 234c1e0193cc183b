/*
 * Runs the Paste Special dialog over a caller-owned OLEUIPASTESPECIAL. UpdateState fills the list
 * with the available entries of the chosen kind and records in FEntryOfRow which request entry
 * each row stands for. The row handler and ReadChoices reach entries only through that map.
 * OleUIPasteSpecial calls ReadChoices only after acceptance, so a cancelled dialog leaves the
 * request as it was.
 */
#include "framework/dialogs/TPasteSpecialDlg.h"

#include "framework/dialogs/TInsertObjectDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

TPasteSpecialDlg::TPasteSpecialDlg(OLEUIPASTESPECIAL& request, QWidget* parent)
    : QDialog(parent), FRequest(request) {
    setObjectName(QStringLiteral("TPasteSpecialDlg"));
    setWindowTitle(tr("Paste Special"));
    FPaste = new QRadioButton(tr("&Paste"), this);
    FPaste->setObjectName(QStringLiteral("rbPaste"));
    FPasteLink = new QRadioButton(tr("Paste &Link"), this);
    FPasteLink->setObjectName(QStringLiteral("rbPasteLink"));
    FFormats = new QListWidget(this);
    FFormats->setObjectName(QStringLiteral("lbFormats"));
    FDisplayAsIcon = new QCheckBox(tr("&Display As Icon"), this);
    FDisplayAsIcon->setObjectName(QStringLiteral("cbDisplayAsIcon"));
    FResult = new QLabel(this);
    FResult->setObjectName(QStringLiteral("lblResult"));
    FResult->setWordWrap(true);

    // Paste Link is enabled only when some available entry is a link format.
    bool anyLink = false;
    for (const OLEUIPASTEENTRY& e : request.arrPasteEntries)
        anyLink = anyLink || (e.fAvailable && (e.dwFlags & OLEUIPASTE_LINKTYPE1));
    FPasteLink->setEnabled(anyLink);
    FPaste->setChecked(true);
    // Set before UpdateState, so the row handler can still clear it when the first listed format
    // lacks OLEUIPASTE_ENABLEICON.
    FDisplayAsIcon->setChecked(request.dwFlags & PSF_CHECKDISPLAYASICON);

    auto* choice = new QVBoxLayout;
    choice->addWidget(FPaste);
    choice->addWidget(FPasteLink);
    choice->addStretch();
    auto* asLabel = new QLabel(tr("&As:"), this);
    asLabel->setBuddy(FFormats);
    auto* list = new QVBoxLayout;
    list->addWidget(asLabel);
    list->addWidget(FFormats);
    auto* side = new QVBoxLayout;
    side->addWidget(FDisplayAsIcon);
    side->addStretch();
    auto* top = new QHBoxLayout;
    top->addLayout(choice);
    top->addLayout(list, 1);
    top->addLayout(side);
    auto* resultBox = new QGroupBox(tr("Result"), this);
    auto* resultLayout = new QVBoxLayout(resultBox);
    resultLayout->addWidget(FResult);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(resultBox);
    layout->addWidget(buttons);

    // Both radio buttons share a parent and are exclusive, so either choice toggles Paste and
    // rebuilds the list.
    connect(FPaste, &QRadioButton::toggled, this, &TPasteSpecialDlg::UpdateState);
    // Row -1 disables and clears the icon box and blanks the result. Otherwise the mapped entry's
    // flags decide the icon box, and its result text is shown with %s filled in.
    connect(FFormats, &QListWidget::currentRowChanged, this, [this] {
        const int row = FFormats->currentRow();
        const bool iconOk =
            row >= 0 && (FRequest.arrPasteEntries[size_t(FEntryOfRow[size_t(row)])].dwFlags &
                         OLEUIPASTE_ENABLEICON);
        FDisplayAsIcon->setEnabled(iconOk);
        if (!iconOk)
            FDisplayAsIcon->setChecked(false);
        FResult->setText(
            row < 0 ? QString()
                    : tr("Inserts the contents of the clipboard into your document "
                         "as %1.")
                          .arg(Filled(FRequest.arrPasteEntries[size_t(FEntryOfRow[size_t(row)])]
                                          .lpstrResultText)));
    });
    UpdateState();
    // As high as the longer of the two lists (paste or link), so that every entry shows and no
    // empty block hangs under them.
    int rows[2] = {0, 0};
    // Index 1 counts link entries and 0 the rest: three paste formats and one link format give
    // three rows, and a single format still gets two.
    for (const OLEUIPASTEENTRY& e : request.arrPasteEntries)
        if (e.fAvailable)
            ++rows[(e.dwFlags & OLEUIPASTE_LINKTYPE1) ? 1 : 0];
    // An empty list has no row to measure, so one row is estimated from the font.
    const int rowHeight =
        FFormats->count() > 0 ? FFormats->sizeHintForRow(0) : FFormats->fontMetrics().height() + 2;
    FFormats->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FFormats->setFixedHeight(rowHeight * std::max({rows[0], rows[1], 2}) +
                             2 * FFormats->frameWidth());
    setMinimumWidth(fontMetrics().averageCharWidth() * 60);
}

// Replaces each %s with the object type.
QString TPasteSpecialDlg::Filled(const QString& text) const {
    QString out = text;
    return out.replace(u"%s"_qs, FRequest.lpszObjectType);
}

// Rebuilds the list for the current choice and selects row 0, which runs the row handler.
void TPasteSpecialDlg::UpdateState() {
    const bool link = FPasteLink->isChecked();
    FFormats->clear();
    FEntryOfRow.clear();
    for (size_t i = 0; i < FRequest.arrPasteEntries.size(); ++i) {
        const OLEUIPASTEENTRY& e = FRequest.arrPasteEntries[i];
        const bool isLink = e.dwFlags & OLEUIPASTE_LINKTYPE1;
        if (!e.fAvailable || isLink != link)
            continue;
        FFormats->addItem(Filled(e.lpstrFormatName));
        FEntryOfRow.push_back(int(i));
    }
    if (FFormats->count() > 0)
        FFormats->setCurrentRow(0);
}

// nSelectedIndex is the index in arrPasteEntries, not the row. The three selection flags are
// cleared so that one paste flag remains, plus the icon flag when it is checked.
void TPasteSpecialDlg::ReadChoices() {
    const int row = FFormats->currentRow();
    FRequest.nSelectedIndex = row >= 0 ? FEntryOfRow[size_t(row)] : -1;
    FRequest.fLink = FPasteLink->isChecked();
    FRequest.dwFlags &= ~(PSF_SELECTPASTE | PSF_SELECTPASTELINK | PSF_CHECKDISPLAYASICON);
    FRequest.dwFlags |= FRequest.fLink ? PSF_SELECTPASTELINK : PSF_SELECTPASTE;
    if (FDisplayAsIcon->isChecked())
        FRequest.dwFlags |= PSF_CHECKDISPLAYASICON;
}

// OLEUI_CANCEL also comes when no entry is available, without showing the dialog, and when the
// dialog is accepted with no row selected.
uint32_t OleUIPasteSpecial(OLEUIPASTESPECIAL& request, QWidget* owner) {
    bool any = false;
    for (const OLEUIPASTEENTRY& e : request.arrPasteEntries)
        any = any || e.fAvailable;
    if (!any)
        return OLEUI_CANCEL;
    TPasteSpecialDlg dialog(request, owner);
    if (dialog.exec() != QDialog::Accepted)
        return OLEUI_CANCEL;
    dialog.ReadChoices();
    return request.nSelectedIndex >= 0 ? OLEUI_OK : OLEUI_CANCEL;
}
