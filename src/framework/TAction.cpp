#include "framework/TAction.h"

#include "framework/MessageBoxes.h"
#include "framework/TActionList.h"

#include <QApplication>

TAction::TAction(QObject* parent) : QAction(parent) {
    // Shortcuts work anywhere in the window the action belongs to.
    setShortcutContext(Qt::WindowShortcut);
    connect(this, &QAction::triggered, this, [this] { Execute(); });
    if (auto* list = qobject_cast<TActionList*>(parent))
        list->AddAction(this);
}

TAction::~TAction() {
    if (FActionList)
        FActionList->RemoveAction(this);
}

void TAction::SetHint(const QString& value) {
    FHint = value;
    setToolTip(value.isEmpty() ? text() : value);
    setStatusTip(value);
}

void TAction::SetChecked(bool value) {
    if (!isCheckable())
        setCheckable(true);
    setChecked(value);
}

void TAction::SetImageIndex(int value) {
    FImageIndex = value;
    refreshIcon();
}

void TAction::SetActionList(TActionList* list) {
    if (list == FActionList)
        return;
    if (FActionList)
        FActionList->RemoveAction(this);
    if (list)
        list->AddAction(this); // sets FActionList
    else
        refreshIcon();
}

void TAction::refreshIcon() {
    const TImageList* images = FActionList ? FActionList->Images() : nullptr;
    setIcon(images ? images->Icon(FImageIndex) : QIcon());
}

QObject* TAction::findTarget() {
    return TActionList::FindTarget([this](QObject* t) { return HandlesTarget(t); });
}

bool TAction::HandlesTarget(QObject*) {
    return false;
}

void TAction::UpdateTarget(QObject*) {}

void TAction::ExecuteTarget(QObject*) {}

bool TAction::Update() {
    if (FOnUpdate) {
        FOnUpdate(this);
        return true;
    }
    if (QObject* target = findTarget()) {
        UpdateTarget(target);
        return true;
    }
    // Nobody handles the action: it can run only through a handler of its own.
    setEnabled(bool(FOnExecute));
    return false;
}

bool TAction::Execute() {
    if (FExecuting)
        return false;
    struct Running {
        bool& flag;
        explicit Running(bool& f) : flag(f) { flag = true; }
        ~Running() { flag = false; }
    } running(FExecuting);
    Update();
    if (!isEnabled())
        return false;
    // An error the command raises reaches the person in a message box, as the application's
    // error handler shows it; nothing unwinds through the event loop.
    try {
        if (FOnExecute) {
            FOnExecute(this);
            return true;
        }
        if (QObject* target = findTarget()) {
            ExecuteTarget(target);
            return true;
        }
    } catch (const std::exception& error) {
        ShowErrorMessage(error, QApplication::activeWindow());
        return true;
    }
    return false;
}
