/*
 * A dialog with one page for a web address and one for a bookmark name, used to insert, change or
 * delete the link at the hypertext's selection. The constructor fills the bookmark box from
 * GetBookMarks and asks GetLinkParams for an existing link. It opens the matching page with that
 * target; finding a link enables Delete and makes OK change the link instead of inserting one.
 * Typing on either page rechecks OK against the active page's trimmed address and the original
 * target. OK and Delete accept only when the hypertext reports success.
 */
#include "hypertext/TTovraRichfrmLinkDialog.h"

#include "editor/TTovraCustomRichEdit.h"
#include "framework/TStringList.h"
#include "hypertext/TTovraRichHyperText.h"
#include "resources/TovraStrings.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

QPushButton* button(QWidget* owner, const char* name, const QString& text) {
    auto* b = new QPushButton(text, owner);
    b->setObjectName(QString::fromLatin1(name));
    // With auto-default off, focus never makes a button the default; only OK, made default below,
    // answers Enter.
    b->setAutoDefault(false);
    return b;
}

} // namespace

TTovraRichfrmLinkDialog::TTovraRichfrmLinkDialog(TTovraRichHyperText* aHyperText)
    : QDialog(aHyperText && aHyperText->Editor() ? aHyperText->Editor()->window() : nullptr),
      FHyperText(aHyperText) {
    setObjectName(QStringLiteral("TovraRichfrmLinkDialog"));
    setWindowTitle(LoadStr(sidLinkCaption));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    pcLinkType = new QTabWidget(this);
    pcLinkType->setObjectName(QStringLiteral("pcLinkType"));
    // The pages are created without a parent; addTab reparents them to the tab widget.
    tabURL = new QWidget;
    tabURL->setObjectName(QStringLiteral("tabURL"));
    URLAddress = new QLineEdit(tabURL);
    URLAddress->setObjectName(QStringLiteral("URLAddress"));
    auto* urlLayout = new QVBoxLayout(tabURL);
    urlLayout->addWidget(URLAddress);
    urlLayout->addStretch(1);
    tabLink = new QWidget;
    tabLink->setObjectName(QStringLiteral("tabLink"));
    LINKAddress = new QComboBox(tabLink);
    LINKAddress->setObjectName(QStringLiteral("LINKAddress"));
    LINKAddress->setEditable(true);
    // NoInsert keeps typed addresses out of the list, so it offers only bookmarks.
    LINKAddress->setInsertPolicy(QComboBox::NoInsert);
    auto* linkLayout = new QHBoxLayout;
    // The bookmark box is narrower than the address edit, as in a form of fixed sizes.
    linkLayout->addWidget(LINKAddress, 3);
    linkLayout->addStretch(1);
    auto* linkOuter = new QVBoxLayout(tabLink);
    linkOuter->addLayout(linkLayout);
    linkOuter->addStretch(1);
    pcLinkType->addTab(tabURL, LoadStr(sidLinkTabURL));
    pcLinkType->addTab(tabLink, LoadStr(sidLinkCaption));

    btnOK = button(this, "btnOK", LoadStr(sidOK));
    btnOK->setDefault(true);
    btnDelete = button(this, "btnDelete", LoadStr(sidDelete));
    btnDelete->setEnabled(false);
    btnCancel = button(this, "btnCancel", LoadStr(sidCancel));

    // Delete on the left of OK and Cancel, all under the pages.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnDelete);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(pcLinkType, 1);
    outer->addLayout(buttons);
    URLAddress->setMinimumWidth(URLAddress->fontMetrics().averageCharWidth() * 50);
    // Keyboard order runs from the pages to OK, Cancel and then Delete.
    setTabOrder(pcLinkType, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, btnDelete);

    connect(btnOK, &QPushButton::clicked, this, &TTovraRichfrmLinkDialog::btnOKClick);
    connect(btnDelete, &QPushButton::clicked, this, &TTovraRichfrmLinkDialog::btnDeleteClick);
    connect(btnCancel, &QPushButton::clicked, this, &TTovraRichfrmLinkDialog::btnCancelClick);
    // Both fields share one handler, which reads whichever page is active.
    connect(URLAddress, &QLineEdit::textChanged, this, &TTovraRichfrmLinkDialog::LINKAddressChange);
    connect(LINKAddress, &QComboBox::editTextChanged, this,
            &TTovraRichfrmLinkDialog::LINKAddressChange);

    if (!FHyperText)
        return;
    TStringList marks;
    FHyperText->GetBookMarks(marks);
    for (int32_t i = 0; i < marks.GetCount(); ++i)
        LINKAddress->addItem(marks.Get(i));
    // The list offers the bookmarks; none is chosen until the person picks one.
    LINKAddress->setCurrentIndex(-1);
    // Clearing the edit text keeps the editable box from showing a bookmark as if chosen.
    LINKAddress->clearEditText();
    bool internal = false;
    QString target;
    const bool found = FHyperText->GetLinkParams(internal, target);
    btnDelete->setEnabled(found);
    // The existing target is kept so OK stays disabled until the address differs from it.
    FOldLink = target;
    if (found && internal) {
        pcLinkType->setCurrentWidget(tabLink);
        LINKAddress->setEditText(target);
    } else {
        pcLinkType->setCurrentWidget(tabURL);
        URLAddress->setText(target);
    }
}

bool TTovraRichfrmLinkDialog::Execute(TTovraRichHyperText* aHyperText) {
    TTovraCustomRichEdit* editor = aHyperText ? aHyperText->Editor() : nullptr;
    if (!editor)
        return false;
    // With no selected text, the dialog opens only when the hypertext accepts the caret position
    // as a link.
    if (editor->SelLength() == 0 && !aHyperText->ValidLinkSelection())
        return false;
    TTovraRichfrmLinkDialog form(aHyperText);
    editor->PrepareDialog(&form);
    // Closing by the title bar also counts as rejected, so only OK or Delete that succeeded
    // returns true.
    return form.exec() != QDialog::Rejected;
}

void TTovraRichfrmLinkDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after each show, focusing the active page's field and setting OK for that page.
    FormShow();
}

void TTovraRichfrmLinkDialog::FormShow() {
    if (InternalLink())
        LINKAddress->setFocus();
    else
        URLAddress->setFocus();
    LINKAddressChange();
}

bool TTovraRichfrmLinkDialog::InternalLink() const {
    return pcLinkType->currentWidget() == tabLink;
}

QString TTovraRichfrmLinkDialog::activeAddress() const {
    return InternalLink() ? LINKAddress->currentText() : URLAddress->text();
}

void TTovraRichfrmLinkDialog::LINKAddressChange() {
    const QString address = activeAddress().trimmed();
    btnOK->setEnabled(!address.isEmpty() && address != FOldLink);
}

void TTovraRichfrmLinkDialog::btnOKClick() {
    if (!FHyperText)
        return;
    const bool internal = InternalLink();
    const QString address = activeAddress().trimmed();
    // Delete is enabled only when GetLinkParams found a link, so it marks whether to change that
    // link or insert a new one.
    const bool done = btnDelete->isEnabled() ? FHyperText->ChangeLink(internal, address)
                                             : FHyperText->InsertLink(internal, address);
    if (done)
        accept();
}

void TTovraRichfrmLinkDialog::btnDeleteClick() {
    // On failure the dialog stays open.
    if (FHyperText && FHyperText->DeleteLink())
        accept();
}

void TTovraRichfrmLinkDialog::btnCancelClick() {
    reject();
}
