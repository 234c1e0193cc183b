/*
 * Implements the modeless find and replace dialogs on Qt widgets. The window is built on first
 * need by Form, which runs the virtual BuildForm and then WriteForm; TReplaceDialog's BuildForm
 * extends the find form with a second row and two buttons. FFindText and FOptions hold the
 * dialog's state: WriteForm pushes them into the widgets when they are set or the dialog is shown,
 * and ReadForm pulls them back before each OnFind or OnReplace call and when the dialog closes.
 */
#include "framework/dialogs/TFindDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

TFindDialog::TFindDialog(QObject* parent) : QObject(parent) {}

TFindDialog::~TFindDialog() = default;

// BuildForm is virtual and runs here rather than in the constructor, so a TReplaceDialog gets its
// own override; WriteForm then loads the stored text and options into the new widgets.
QDialog* TFindDialog::Form() {
    if (!FForm) {
        BuildForm();
        WriteForm();
    }
    return FForm.get();
}

void TFindDialog::BuildForm() {
    // The form has no Qt parent and FForm owns it; every widget below is parented to the form, so
    // all of them go when the dialog object is destroyed.
    FForm = std::make_unique<QDialog>();
    QDialog* form = FForm.get();
    form->setObjectName(QStringLiteral("FindDialog"));
    form->setWindowTitle(tr("Find"));
    form->setModal(false);
    // A tool dialog: a title and a close box, nothing to minimise or maximise.
    form->setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* outer = new QHBoxLayout(form);
    auto* left = new QVBoxLayout;
    outer->addLayout(left, 1);

    FFields = new QGridLayout;
    auto* findLabel = new QLabel(tr("Fi&nd what:"), form);
    FFindEdit = new QLineEdit(form);
    FFindEdit->setObjectName(QStringLiteral("editFindWhat"));
    FFindEdit->setMinimumWidth(FFindEdit->fontMetrics().averageCharWidth() * 32);
    findLabel->setBuddy(FFindEdit);
    FFields->addWidget(findLabel, 0, 0);
    FFields->addWidget(FFindEdit, 0, 1);
    left->addLayout(FFields);

    auto* choices = new QHBoxLayout;
    auto* checks = new QVBoxLayout;
    FWholeWord = new QCheckBox(tr("Match &whole word only"), form);
    FWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    FMatchCase = new QCheckBox(tr("Match &case"), form);
    FMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    checks->addWidget(FWholeWord);
    checks->addWidget(FMatchCase);
    checks->addStretch();
    choices->addLayout(checks);

    auto* direction = new QGroupBox(tr("Direction"), form);
    direction->setObjectName(QStringLiteral("grpDirection"));
    auto* directionLayout = new QHBoxLayout(direction);
    FUp = new QRadioButton(tr("&Up"), direction);
    FUp->setObjectName(QStringLiteral("rbUp"));
    FDown = new QRadioButton(tr("&Down"), direction);
    FDown->setObjectName(QStringLiteral("rbDown"));
    directionLayout->addWidget(FUp);
    directionLayout->addWidget(FDown);
    choices->addWidget(direction);
    left->addLayout(choices);
    left->addStretch();

    FButtons = new QVBoxLayout;
    FFindNext = new QPushButton(tr("&Find Next"), form);
    FFindNext->setObjectName(QStringLiteral("btnFindNext"));
    // As the default button, Find Next takes Enter; Cancel is not auto-default, so focusing it
    // does not move Enter to it.
    FFindNext->setDefault(true);
    FFindNext->setAutoDefault(true);
    FCancel = new QPushButton(tr("Cancel"), form);
    FCancel->setObjectName(QStringLiteral("btnCancel"));
    FCancel->setAutoDefault(false);
    FButtons->addWidget(FFindNext);
    FButtons->addWidget(FCancel);
    FButtons->addStretch();
    outer->addLayout(FButtons);

    QObject::connect(FFindEdit, &QLineEdit::textChanged, this, [this] { FindTextEdited(); });
    QObject::connect(FFindNext, &QPushButton::clicked, this, [this] {
        // The form is read before OnFind runs, so the handler sees the current text and frFindNext
        // in Options.
        ReadForm(frFindNext);
        if (FOnFind)
            FOnFind(this);
    });
    // Cancel, Escape and the close box hide the dialog; it keeps its texts.
    QObject::connect(FCancel, &QPushButton::clicked, form, &QDialog::reject);
    // finished fires however the dialog closes; 0xFF equals none of the three button options, so
    // ReadForm clears them all while keeping the texts and choices for the next Execute.
    QObject::connect(form, &QDialog::finished, this, [this] {
        ReadForm(TFindOption(0xFF));
        if (FOnClose)
            FOnClose(this);
    });
}

// Every push button except Cancel is enabled only while the find text is non-empty; findChildren
// also reaches the replace dialog's Replace and Replace All buttons.
void TFindDialog::FindTextEdited() {
    const bool any = !FFindEdit->text().isEmpty();
    for (QPushButton* b : FForm->findChildren<QPushButton*>())
        if (b != FCancel)
            b->setEnabled(any);
}

void TFindDialog::WriteForm() {
    FFindEdit->setText(FFindText);
    FFindEdit->selectAll();
    FWholeWord->setChecked(FOptions.contains(frWholeWord));
    FWholeWord->setVisible(!FOptions.contains(frHideWholeWord));
    FWholeWord->setEnabled(!FOptions.contains(frDisableWholeWord));
    FMatchCase->setChecked(FOptions.contains(frMatchCase));
    FMatchCase->setVisible(!FOptions.contains(frHideMatchCase));
    FMatchCase->setEnabled(!FOptions.contains(frDisableMatchCase));
    FDown->setChecked(FOptions.contains(frDown));
    // Up is checked whenever frDown is absent, so exactly one direction is shown as chosen.
    FUp->setChecked(!FOptions.contains(frDown));
    // FUp's parent is the Direction group box, so these hide or disable the whole group.
    FUp->parentWidget()->setVisible(!FOptions.contains(frHideUpDown));
    FUp->parentWidget()->setEnabled(!FOptions.contains(frDisableUpDown));
    FindTextEdited();
}

// The three button options are cleared first so Options names only the latest button: after
// Replace and then Find Next, only frFindNext is set. The frHide and frDisable options are left as
// they were.
void TFindDialog::ReadForm(TFindOption button) {
    FFindText = FFindEdit->text();
    FOptions -= frFindNext;
    FOptions -= frReplace;
    FOptions -= frReplaceAll;
    if (button == frFindNext || button == frReplace || button == frReplaceAll)
        FOptions += button;
    auto put = [this](TFindOption o, bool on) {
        if (on)
            FOptions += o;
        else
            FOptions -= o;
    };
    put(frWholeWord, FWholeWord->isChecked());
    put(frMatchCase, FMatchCase->isChecked());
    put(frDown, FDown->isChecked());
}

QString TFindDialog::FindText() const {
    return FFindText;
}

// Before the form exists only the field changes and Form's first call writes it; afterwards
// WriteForm refreshes every widget, options included.
void TFindDialog::SetFindText(const QString& value) {
    FFindText = value;
    if (FForm)
        WriteForm();
}

TFindOptions TFindDialog::Options() const {
    return FOptions;
}

void TFindDialog::SetOptions(TFindOptions value) {
    FOptions = value;
    if (FForm)
        WriteForm();
}

// On a hidden dialog, reloads the widgets from the stored state, ties the window to its owner,
// calls OnShow and shows it; on a visible one, only raises and focuses it, leaving unsent edits in
// place.
bool TFindDialog::Execute(QWidget* parent) {
    QDialog* form = Form();
    if (!form->isVisible()) {
        WriteForm();
        // The dialog belongs to the window it searches: it stays above it.
        QWidget* owner = parent ? parent->window() : QApplication::activeWindow();
        if (owner && owner != form) {
            // winId creates the native window, without which windowHandle returns null.
            form->winId();
            if (QWindow* handle = form->windowHandle())
                handle->setTransientParent(owner->windowHandle());
        }
        if (FOnShow)
            FOnShow(this);
        form->show();
    }
    form->raise();
    form->activateWindow();
    FFindEdit->setFocus();
    return true;
}

// reject ends in finished, so ReadForm and OnClose run as for Cancel.
void TFindDialog::CloseDialog() {
    if (FForm && FForm->isVisible())
        FForm->reject();
}

bool TFindDialog::IsVisible() const {
    return FForm && FForm->isVisible();
}

// ---- Replace ----

TReplaceDialog::TReplaceDialog(QObject* parent) : TFindDialog(parent) {}

// Extends the find form rather than building anew: the replace row goes into grid row 1, and
// inserting at indexes 1 and 2 gives the order Find Next, Replace, Replace All, Cancel.
void TReplaceDialog::BuildForm() {
    TFindDialog::BuildForm();
    QDialog* form = FForm.get();
    form->setObjectName(QStringLiteral("ReplaceDialog"));
    form->setWindowTitle(tr("Replace"));

    auto* replaceLabel = new QLabel(tr("Re&place with:"), form);
    FReplaceEdit = new QLineEdit(form);
    FReplaceEdit->setObjectName(QStringLiteral("editReplaceWith"));
    replaceLabel->setBuddy(FReplaceEdit);
    FFields->addWidget(replaceLabel, 1, 0);
    FFields->addWidget(FReplaceEdit, 1, 1);
    // WriteForm knows nothing of this field, so a text stored by an earlier SetReplaceText is
    // loaded here.
    FReplaceEdit->setText(FReplaceText);
    QWidget::setTabOrder(FFindEdit, FReplaceEdit);

    FReplaceButton = new QPushButton(tr("&Replace"), form);
    FReplaceButton->setObjectName(QStringLiteral("btnReplace"));
    FReplaceButton->setAutoDefault(false);
    FReplaceAllButton = new QPushButton(tr("Replace &All"), form);
    FReplaceAllButton->setObjectName(QStringLiteral("btnReplaceAll"));
    FReplaceAllButton->setAutoDefault(false);
    FButtons->insertWidget(1, FReplaceButton);
    FButtons->insertWidget(2, FReplaceAllButton);

    // Copies the replace text and reads the form with the pressed button before OnReplace runs, so
    // the handler sees both texts and frReplace or frReplaceAll.
    auto request = [this](TFindOption button) {
        FReplaceText = FReplaceEdit->text();
        ReadForm(button);
        if (FOnReplace)
            FOnReplace(this);
    };
    QObject::connect(FReplaceButton, &QPushButton::clicked, this,
                     [request] { request(frReplace); });
    QObject::connect(FReplaceAllButton, &QPushButton::clicked, this,
                     [request] { request(frReplaceAll); });
    QObject::connect(FReplaceEdit, &QLineEdit::textChanged, this,
                     [this](const QString& text) { FReplaceText = text; });
}

QString TReplaceDialog::ReplaceText() const {
    return FReplaceText;
}

void TReplaceDialog::SetReplaceText(const QString& value) {
    FReplaceText = value;
    if (FReplaceEdit)
        FReplaceEdit->setText(value);
}
