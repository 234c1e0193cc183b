/*
 * Runs the date and time form modally, filled with the formats and starting on the line confirmed
 * last, or else the first. On OK the chosen line is stored, remembered by its row and inserted at
 * the bound editor's caret.
 */
#include "dialogs/TTovraRichInsertDateTimeDialog.h"

#include "dialogs/TfrmTovraRichInsertDateTimeDlg.h"
#include "editor/TTovraCustomRichEdit.h"

#include <QListWidget>
#include <QPushButton>

TTovraRichInsertDateTimeDialog::TTovraRichInsertDateTimeDialog(QObject* AOwner)
    : TTovraRichBaseDialog(AOwner) {}

bool TTovraRichInsertDateTimeDialog::Execute(QWidget* AOwner, int X, int Y) {
    TfrmTovraRichInsertDateTimeDlg form;
    PlaceDialog(&form, AOwner, X, Y);
    FSelectedValue.clear();
    if (Foptions.contains(rdoShowHelpButton)) {
        form.btnHelp->show();
        if (FOnHelp)
            connect(form.btnHelp, &QPushButton::clicked, this, [this] { FOnHelp(this); });
    }
    form.AddItems(FFormats);
    // A remembered row past the end of the list, as after the formats shrink, falls back to the
    // first line.
    if (FLast != -1 && FLast < form.ListBox->count())
        form.ListBox->setCurrentRow(FLast);
    else if (form.ListBox->count() > 0)
        form.ListBox->setCurrentRow(0);
    form.ListBoxClick();

    if (form.exec() != QDialog::Accepted)
        return false;
    const QListWidgetItem* line = form.ListBox->currentItem();
    // Without a selected line the run ends unconfirmed and SelectedValue stays empty.
    if (!line || !line->isSelected())
        return false;
    FSelectedValue = line->text();
    FLast = form.ListBox->row(line);
    if (FControl && FControl->isVisible()) {
        const int32_t start = FControl->SelStart();
        FControl->SetSelText(FSelectedValue);
        // The caret moves past the inserted text: start 5 and "12:30" give 10.
        FControl->SetSelStart(start + int32_t(FSelectedValue.size()));
        if (FControl->focusPolicy() != Qt::NoFocus && FControl->isEnabled())
            FControl->setFocus();
    }
    return true;
}
