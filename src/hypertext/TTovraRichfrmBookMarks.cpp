/*
 * A dialog that lists the hypertext's bookmarks and adds, jumps to or deletes one through the
 * hypertext object. The constructor fills the list once from GetBookMarks. Selecting an entry
 * copies its name into the edit and enables Delete and Select; editing the name enables New only
 * for a nonblank name not already listed. Each of New, Select and Delete calls the hypertext, when
 * there is one, and then accepts. Execute runs the dialog modally, and only for a hypertext that
 * has an editor.
 */
#include "hypertext/TTovraRichfrmBookMarks.h"

#include "editor/TTovraCustomRichEdit.h"
#include "framework/TStringList.h"
#include "hypertext/TTovraRichHyperText.h"
#include "resources/TovraStrings.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

QPushButton* button(QWidget* owner, const char* name, const QString& text) {
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, no button becomes the default on taking focus, which leaves Enter to
    // keyPressEvent.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TTovraRichfrmBookMarks::TTovraRichfrmBookMarks(TTovraRichHyperText* aHyperText)
    : QDialog(aHyperText && aHyperText->Editor() ? aHyperText->Editor()->window() : nullptr),
      FHyperText(aHyperText) {
    setObjectName(QStringLiteral("TovraRichfrmBookMarks"));
    setWindowTitle(LoadStr(sidBookmarksCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    FNameEditor = new QLineEdit(this);
    FNameEditor->setObjectName(QStringLiteral("FNameEditor"));
    FBookMarkList = new QListWidget(this);
    FBookMarkList->setObjectName(QStringLiteral("FBookMarkList"));
    FBookMarkList->setSelectionMode(QAbstractItemView::SingleSelection);
    btnNew = button(this, "btnNew", LoadStr(sidNew));
    // New, Delete and Select start disabled until the name and selection handlers enable them.
    btnNew->setEnabled(false);
    btnDelete = button(this, "btnDelete", LoadStr(sidDelete));
    btnDelete->setEnabled(false);
    btnSelect = button(this, "btnSelect", LoadStr(sidSelect));
    btnSelect->setEnabled(false);
    btnClose = button(this, "btnClose", LoadStr(sidClose));

    // The name over the list on the left; New, Delete and Select beside them, Close at the
    // bottom of the column.
    auto* grid = new QGridLayout(this);
    grid->addWidget(FNameEditor, 0, 0);
    // The list spans rows 1 to 4; row 3 alone stretches, which pushes Close to the bottom.
    grid->addWidget(FBookMarkList, 1, 0, 4, 1);
    grid->addWidget(btnNew, 0, 1);
    grid->addWidget(btnDelete, 1, 1, Qt::AlignTop);
    grid->addWidget(btnSelect, 2, 1, Qt::AlignTop);
    grid->addWidget(btnClose, 4, 1, Qt::AlignBottom);
    grid->setRowStretch(3, 1);
    // The minimum size of about ten lines by 24 average characters scales with the font.
    FBookMarkList->setMinimumHeight(FBookMarkList->fontMetrics().height() * 10);
    FBookMarkList->setMinimumWidth(FBookMarkList->fontMetrics().averageCharWidth() * 24);

    connect(FNameEditor, &QLineEdit::textChanged, this, &TTovraRichfrmBookMarks::FNameEditorChange);
    connect(FBookMarkList, &QListWidget::itemSelectionChanged, this,
            &TTovraRichfrmBookMarks::FBookMarkListClick);
    connect(FBookMarkList, &QListWidget::itemDoubleClicked, this,
            &TTovraRichfrmBookMarks::FBookMarkListDblClick);
    connect(btnNew, &QPushButton::clicked, this, &TTovraRichfrmBookMarks::btnNewClick);
    connect(btnDelete, &QPushButton::clicked, this, &TTovraRichfrmBookMarks::btnDeleteClick);
    connect(btnSelect, &QPushButton::clicked, this, &TTovraRichfrmBookMarks::btnSelectClick);
    connect(btnClose, &QPushButton::clicked, this, &TTovraRichfrmBookMarks::btnCloseClick);

    // Without a hypertext the dialog is still built, but it lists nothing and its actions only
    // close it.
    if (!FHyperText)
        return;
    TStringList marks;
    FHyperText->GetBookMarks(marks);
    for (int32_t i = 0; i < marks.GetCount(); ++i)
        FBookMarkList->addItem(marks.Get(i));
}

void TTovraRichfrmBookMarks::Execute(TTovraRichHyperText* aHyperText) {
    TTovraCustomRichEdit* editor = aHyperText ? aHyperText->Editor() : nullptr;
    if (!editor)
        return;
    // The dialog lives on the stack; exec blocks until it closes.
    TTovraRichfrmBookMarks form(aHyperText);
    editor->PrepareDialog(&form);
    form.exec();
}

QString TTovraRichfrmBookMarks::selectedName() const {
    const QList<QListWidgetItem*> items = FBookMarkList->selectedItems();
    // Selection is single, so the first selected entry is the only one; with no selection the
    // result is empty.
    return items.isEmpty() ? QString() : items.front()->text();
}

void TTovraRichfrmBookMarks::FNameEditorChange() {
    const QString name = FNameEditor->text().trimmed();
    // The list's own search ignores letter case. A name is listed when it is, trimmed or as
    // typed (names are stored as typed, blanks included).
    auto listed = [this](const QString& text) {
        return !FBookMarkList->findItems(text, Qt::MatchFixedString).isEmpty();
    };
    // Example: with "Intro" listed, typing " intro " trims to "intro", which the case-insensitive
    // search finds, so New stays disabled.
    btnNew->setEnabled(!name.isEmpty() && !listed(name) && !listed(FNameEditor->text()));
}

void TTovraRichfrmBookMarks::FBookMarkListClick() {
    // Losing the selection disables Delete and Select but keeps the typed name.
    if (FBookMarkList->selectedItems().isEmpty()) {
        btnDelete->setEnabled(false);
        btnSelect->setEnabled(false);
        return;
    }
    // Setting the text fires FNameEditorChange, which disables New because the name is now listed.
    FNameEditor->setText(selectedName());
    btnDelete->setEnabled(true);
    btnSelect->setEnabled(true);
}

void TTovraRichfrmBookMarks::FBookMarkListDblClick() {
    if (!FBookMarkList->selectedItems().isEmpty())
        btnSelectClick();
}

void TTovraRichfrmBookMarks::btnNewClick() {
    if (FHyperText)
        FHyperText->InsertBookMark(FNameEditor->text());
    accept();
}

void TTovraRichfrmBookMarks::btnSelectClick() {
    if (FHyperText)
        FHyperText->GoToBookMark(selectedName());
    accept();
}

void TTovraRichfrmBookMarks::btnDeleteClick() {
    if (FHyperText)
        FHyperText->DeleteBookMark(selectedName());
    accept();
}

void TTovraRichfrmBookMarks::btnCloseClick() {
    reject();
}

void TTovraRichfrmBookMarks::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (FNameEditor->hasFocus() && btnNew->isEnabled())
            btnNewClick();
        else if (btnSelect->isEnabled())
            btnSelectClick();
        // Enter is consumed even when neither action is possible, so it never reaches QDialog's
        // own handling.
        return;
    }
    // Other keys, Escape among them, go to QDialog, which rejects on Escape.
    QDialog::keyPressEvent(event);
}
