/*
 * Builds and runs message boxes on QMessageBox, or lets a hook answer instead. MessageDlg asks the
 * hook first, then answers the default when no box can be shown, else builds the box with
 * CreateMessageDialog and runs it with ExecuteMessageDialog. Each button carries its modal result
 * in a dynamic property, so both Qt's standard buttons and the own "All" button give their answer
 * the same way.
 */
#include "framework/MessageBoxes.h"

#include "framework/TovraException.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

#include <array>
#include <utility>

namespace {

// The dynamic property through which each button of a box carries its modal result.
constexpr char kModalResultProperty[] = "TovraModalResult";

// Shared by MessageDlg and SetMessageDlgHook; empty means no hook.
TMessageDlgHook& CurrentHook() {
    static TMessageDlgHook hook;
    return hook;
}

struct ButtonKind {
    TMsgDlgBtn Button;
    QMessageBox::StandardButton Standard; // NoButton: a button of its own with Caption
    const char* Caption;
    int Result;
};

// The buttons in the order of their ordinals. Qt has no "All" button; it is one of our own.
constexpr std::array<ButtonKind, 12> kButtons = {{
    {mbYes, QMessageBox::Yes, nullptr, mrYes},
    {mbNo, QMessageBox::No, nullptr, mrNo},
    {mbOK, QMessageBox::Ok, nullptr, mrOk},
    {mbCancel, QMessageBox::Cancel, nullptr, mrCancel},
    {mbAbort, QMessageBox::Abort, nullptr, mrAbort},
    {mbRetry, QMessageBox::Retry, nullptr, mrRetry},
    {mbIgnore, QMessageBox::Ignore, nullptr, mrIgnore},
    {mbAll, QMessageBox::NoButton, "&All", mrAll},
    {mbNoToAll, QMessageBox::NoToAll, nullptr, mrNoToAll},
    {mbYesToAll, QMessageBox::YesToAll, nullptr, mrYesToAll},
    {mbHelp, QMessageBox::Help, nullptr, mrHelp},
    {mbClose, QMessageBox::Close, nullptr, mrClose},
}};

QMessageBox::Icon IconOf(TMsgDlgType type) {
    switch (type) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

// Cancel wins over No: mbYesNoCancel gives mrCancel, mbYesNo gives mrNo, and mbAbortRetryIgnore
// gives mrOk although OK is not offered.
int DefaultMessageDlgResult(TMsgDlgButtons Buttons) {
    if (Buttons.contains(mbCancel))
        return mrCancel;
    if (Buttons.contains(mbNo))
        return mrNo;
    return mrOk;
}

bool CanShowMessageDlg() {
    // A QCoreApplication or a bare QGuiApplication cannot show widgets, so the cast fails.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

TMessageDlgHook SetMessageDlgHook(TMessageDlgHook hook) {
    return std::exchange(CurrentHook(), std::move(hook));
}

std::unique_ptr<QMessageBox> CreateMessageDialog(const QString& Msg, TMsgDlgType DlgType,
                                                 TMsgDlgButtons Buttons, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(parent);
    box->setIcon(IconOf(DlgType));
    box->setWindowTitle(QGuiApplication::applicationDisplayName());
    // The message is shown as it is written; markup in it is not interpreted.
    box->setTextFormat(Qt::PlainText);
    box->setText(Msg);

    // An empty set would make a box with no button, so OK is offered.
    if (Buttons.empty())
        Buttons = {mbOK};
    // The slots are indexed by the button's ordinal, which matches because kButtons lists the
    // buttons in ordinal order; the lookups below depend on that.
    std::array<QAbstractButton*, kButtons.size()> added{};
    for (size_t i = 0; i < kButtons.size(); ++i) {
        const ButtonKind& kind = kButtons[i];
        if (!Buttons.contains(kind.Button))
            continue;
        QAbstractButton* button =
            kind.Standard != QMessageBox::NoButton
                ? box->addButton(kind.Standard)
                : box->addButton(QMessageBox::tr(kind.Caption), QMessageBox::AcceptRole);
        button->setProperty(kModalResultProperty, kind.Result);
        added[i] = button;
    }

    // Enter presses OK, else Yes; Escape and the window's close box press Cancel, else No,
    // else OK.
    for (TMsgDlgBtn preferred : {mbOK, mbYes}) {
        // setDefaultButton takes only a QPushButton, hence the cast.
        if (auto* button = qobject_cast<QPushButton*>(added[preferred])) {
            box->setDefaultButton(button);
            break;
        }
    }
    for (TMsgDlgBtn preferred : {mbCancel, mbNo, mbOK}) {
        if (added[preferred] != nullptr) {
            box->setEscapeButton(added[preferred]);
            break;
        }
    }
    return box;
}

int ExecuteMessageDialog(QMessageBox& box) {
    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    // No button was clicked, e.g. when the box was closed without an escape button.
    if (clicked == nullptr)
        return mrCancel;
    bool ok = false;
    const int result = clicked->property(kModalResultProperty).toInt(&ok);
    // A button without the property, such as one added to the box elsewhere, answers mrCancel.
    return ok ? result : mrCancel;
}

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, QWidget* parent) {
    // A copy, so that a hook may replace itself while it runs.
    const TMessageDlgHook hook = CurrentHook();
    if (hook)
        return hook(Msg, DlgType, Buttons);
    if (!CanShowMessageDlg())
        return DefaultMessageDlgResult(Buttons);
    const std::unique_ptr<QMessageBox> box = CreateMessageDialog(Msg, DlgType, Buttons, parent);
    return ExecuteMessageDialog(*box);
}

void ShowMessage(const QString& Msg) {
    // The box has no parent window.
    MessageDlg(Msg, mtInformation, {mbOK});
}

void ShowErrorMessage(const std::exception& error, QWidget* parent) {
    // The own errors carry their message as a QString; any other exception's what() is read as
    // UTF-8.
    const auto* own = dynamic_cast<const ETovraError*>(&error);
    MessageDlg(own ? own->Message() : QString::fromUtf8(error.what()), mtError, {mbOK}, parent);
}
