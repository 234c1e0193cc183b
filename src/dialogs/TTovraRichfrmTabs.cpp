/*
 * Builds the tab stops dialog and edits a paragraph's stops as a sorted list of whole numbers. The
 * edit takes digits only. Set inserts the edit's number in order unless that text is already
 * listed or the list is full, Delete removes the line whose text matches the edit, and Delete all
 * empties the list. UpdateTabButtons re-enables the buttons after each of these. Enter is caught
 * by both the event filter and keyPressEvent and handled in enterPressed. Execute loads the stops,
 * runs the form modally, and on OK writes Positions back as one undo step.
 */
#include "dialogs/TTovraRichfrmTabs.h"

#include "dialogs/DialogButton.h"
#include "editor/TEditCollection.h"
#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraParaAttributes.h"
#include "editor/TovraUnits.h"
#include "resources/TovraStrings.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

bool isEnter(const QKeyEvent* key) {
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

TTovraRichfrmTabs::TTovraRichfrmTabs(QWidget* aOwner) : QDialog(aOwner) {
    setObjectName(QStringLiteral("TovraRichfrmTabs"));
    setWindowTitle(QStringLiteral("Tabs"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    MaskEdit = new QLineEdit(this);
    MaskEdit->setObjectName(QStringLiteral("MaskEdit"));
    labTabPosition = new QLabel(QStringLiteral("Tab positions:"), this);
    labTabPosition->setObjectName(QStringLiteral("labTabPosition"));
    labTabPosition->setBuddy(MaskEdit);
    ListBox = new QListWidget(this);
    ListBox->setObjectName(QStringLiteral("ListBox"));
    ListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    btnSet = DialogButton(this, "btnSet", LoadStr(sidTabsSet));
    btnDelete = DialogButton(this, "btnDelete", LoadStr(sidDelete));
    btnDeleteAll = DialogButton(this, "btnDeleteAll", LoadStr(sidDeleteAll));
    btnOK = DialogButton(this, "btnOK", LoadStr(sidOK));
    btnCancel = DialogButton(this, "btnCancel", LoadStr(sidCancel));

    // The edit above the list on the left, the three list buttons on its right; OK and Cancel
    // under a line.
    auto* grid = new QGridLayout;
    grid->addWidget(labTabPosition, 0, 0, 1, 2);
    grid->addWidget(MaskEdit, 1, 0);
    grid->addWidget(ListBox, 2, 0, 3, 1);
    grid->addWidget(btnSet, 1, 1);
    grid->addWidget(btnDelete, 2, 1, Qt::AlignTop);
    grid->addWidget(btnDeleteAll, 3, 1, Qt::AlignTop);
    grid->setRowStretch(4, 1);
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Bevel1"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(grid, 1);
    outer->addWidget(line);
    outer->addLayout(buttons);
    // A list of about nine lines, as wide as a few positions need.
    ListBox->setMinimumHeight(ListBox->fontMetrics().height() * 9);
    ListBox->setMinimumWidth(ListBox->fontMetrics().horizontalAdvance(u'0') * 14);

    setTabOrder(MaskEdit, ListBox);
    setTabOrder(ListBox, btnSet);
    setTabOrder(btnSet, btnDelete);
    setTabOrder(btnDelete, btnDeleteAll);
    setTabOrder(btnDeleteAll, btnOK);
    setTabOrder(btnOK, btnCancel);

    connect(btnSet, &QPushButton::clicked, this, &TTovraRichfrmTabs::btnSetClick);
    connect(btnDelete, &QPushButton::clicked, this, &TTovraRichfrmTabs::btnDeleteClick);
    connect(btnDeleteAll, &QPushButton::clicked, this, &TTovraRichfrmTabs::btnDeleteAllClick);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // currentRowChanged follows keyboard moves; itemClicked also catches a click on the row
    // already current, which changes no row.
    connect(ListBox, &QListWidget::currentRowChanged, this, &TTovraRichfrmTabs::ListBoxClick);
    connect(ListBox, &QListWidget::itemClicked, this, &TTovraRichfrmTabs::ListBoxClick);
    // textChanged, unlike textEdited, fires on setText as well, so a line copied in from the list
    // updates the buttons too.
    connect(MaskEdit, &QLineEdit::textChanged, this, &TTovraRichfrmTabs::UpdateTabButtons);

    // The form sees the keys before its controls: Enter anywhere, and what the edit may take.
    for (QWidget* w : {static_cast<QWidget*>(MaskEdit), static_cast<QWidget*>(ListBox),
                       static_cast<QWidget*>(btnSet), static_cast<QWidget*>(btnDelete),
                       static_cast<QWidget*>(btnDeleteAll), static_cast<QWidget*>(btnOK),
                       static_cast<QWidget*>(btnCancel)})
        w->installEventFilter(this);
    // The starting state: an empty list, so only the edit has focus and no button is enabled.
    UpdateTabButtons();
}

bool TTovraRichfrmTabs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key)) {
            enterPressed();
            // Returning true swallows the key.
            return true;
        }
        if (watched == MaskEdit) {
            // Only digits are typed; keys without text and control characters (Backspace,
            // Ctrl+V ...) keep their meaning.
            const QString text = key->text();
            // "a" is printable and swallowed; "5" passes; Backspace carries a control character
            // and passes. A pasted non-number reads as 0 and leaves Set disabled.
            if (!text.isEmpty() && text.front().isPrint() &&
                !(key->modifiers() & Qt::ControlModifier))
                for (const QChar c : text)
                    if (c < u'0' || c > u'9')
                        return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TTovraRichfrmTabs::keyPressEvent(QKeyEvent* event) {
    // Enter reaching the form itself takes the same path, not QDialog's default-button handling.
    if (isEnter(event)) {
        enterPressed();
        return;
    }
    QDialog::keyPressEvent(event);
}

void TTovraRichfrmTabs::enterPressed() {
    // The control that has the form's focus, whether or not the window is the active one.
    if (focusWidget() == MaskEdit && btnSet->isEnabled()) {
        // Enter in the edit adds the stop and keeps the dialog open; anywhere else it closes the
        // dialog with OK.
        btnSetClick();
        return;
    }
    accept();
}

int TTovraRichfrmTabs::lineOfEdit() const {
    const QString text = MaskEdit->text();
    // Texts are compared exactly; the result is the first matching row, or -1 when none matches.
    for (int i = 0; i < ListBox->count(); ++i)
        if (ListBox->item(i)->text() == text)
            return i;
    return -1;
}

void TTovraRichfrmTabs::InsertTabSorted(int32_t value) {
    int row = 0;
    // The new line goes after every line not greater than it: in 10, 30, adding 20 gives row 1,
    // and an equal value goes after its twin.
    while (row < ListBox->count() && ListBox->item(row)->text().toInt() <= value)
        ++row;
    ListBox->insertItem(row, QString::number(value));
}

void TTovraRichfrmTabs::UpdateTabButtons() {
    const int number = MaskEdit->text().toInt(); // text that is no number counts as 0
    // Set needs room below kMaxTabs, a positive number and a text not yet listed.
    btnSet->setEnabled(ListBox->count() < kMaxTabs && number > 0 && lineOfEdit() < 0);
    btnDeleteAll->setEnabled(ListBox->count() > 0);
    btnDelete->setEnabled(!ListBox->selectedItems().isEmpty());
    // An emptied list sends focus to the edit.
    if (ListBox->count() == 0)
        MaskEdit->setFocus();
}

void TTovraRichfrmTabs::btnSetClick() {
    if (lineOfEdit() < 0)
        InsertTabSorted(MaskEdit->text().toInt());
    UpdateTabButtons();
    MaskEdit->setFocus();
    // The text is selected so that the next number typed replaces it.
    MaskEdit->selectAll();
}

void TTovraRichfrmTabs::btnDeleteClick() {
    // Removes the line matching the edit's text, not the selected line; takeItem gives the item
    // back to the caller, so it is deleted here.
    if (const int row = lineOfEdit(); row >= 0)
        delete ListBox->takeItem(row);
    UpdateTabButtons();
}

void TTovraRichfrmTabs::btnDeleteAllClick() {
    ListBox->clear();
    UpdateTabButtons();
}

void TTovraRichfrmTabs::ListBoxClick() {
    // Copying the selected line into the edit updates the buttons through textChanged as well.
    if (const QListWidgetItem* item = ListBox->currentItem(); item && item->isSelected())
        MaskEdit->setText(item->text());
    UpdateTabButtons();
}

std::vector<int32_t> TTovraRichfrmTabs::Positions() const {
    std::vector<int32_t> positions;
    // The rows are already in order, so the positions come out sorted.
    for (int i = 0; i < ListBox->count(); ++i)
        positions.push_back(ListBox->item(i)->text().toInt());
    return positions;
}

bool TTovraRichfrmTabs::Execute(TTovraParaAttributes& aParagraph, TTovraCustomRichEdit* aRichEdit) {
    TTovraRichfrmTabs form(aRichEdit);
    if (aRichEdit) {
        aRichEdit->PrepareDialog(&form);
        form.labTabPosition->setText(QStringLiteral("%1 (%2)").arg(
            form.labTabPosition->text(), GetUnitName(aRichEdit->Measurement())));
    }
    for (int32_t i = 0; i < aParagraph.TabCount(); ++i)
        form.InsertTabSorted(aParagraph.Tab(uint8_t(i)));
    form.UpdateTabButtons();
    if (form.ListBox->count() > 0) {
        // The first stop is selected and copied into the edit.
        form.ListBox->setCurrentRow(0);
        form.ListBoxClick();
    }
    if (form.exec() != QDialog::Accepted)
        return false;
    std::optional<TEditCollection> step;
    if (aRichEdit)
        step.emplace(aRichEdit);
    // The whole list replaces the stops; an emptied list clears them all.
    aParagraph.SetTabs(form.Positions());
    return true;
}
