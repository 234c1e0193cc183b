#include "framework/TActionList.h"

#include "framework/FocusedControl.h"
#include "framework/TAction.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <algorithm>

namespace {

// Every action list of the program; the idle refresh walks them.
std::vector<TActionList*>& allLists() {
    static std::vector<TActionList*> lists;
    return lists;
}

quint64 gIdleUpdates = 0;
bool gInIdleUpdate = false;

// Refreshes the linked actions of every list when the event loop is about to wait.
void idleUpdate() {
    if (gInIdleUpdate || allLists().empty())
        return;
    gInIdleUpdate = true;
    ++gIdleUpdates;
    // A refresh may create or destroy lists (a handler that builds a window): walk a copy and
    // skip lists that went away meanwhile.
    const std::vector<TActionList*> lists = allLists();
    for (TActionList* list : lists)
        if (std::find(allLists().begin(), allLists().end(), list) != allLists().end())
            list->UpdateActions();
    gInIdleUpdate = false;
}

void connectIdleSignal() {
    static bool connected = false;
    if (connected || !QCoreApplication::instance())
        return;
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher,
                         &idleUpdate);
        connected = true;
    }
}

bool menuReachable(const QMenu* menu) {
    // A menu whose window or whose menu bar is visible can be opened by a person.
    for (QObject* owner : menu->menuAction()->associatedObjects())
        if (auto* w = qobject_cast<QWidget*>(owner); w && w->isVisible())
            return true;
    return menu->isVisible();
}

} // namespace

TActionList::TActionList(QObject* parent) : QObject(parent) {
    allLists().push_back(this);
    FocusedControl(); // starts following the focus
    connectIdleSignal();
}

TActionList::~TActionList() {
    auto& lists = allLists();
    lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
    for (TAction* action : FActions)
        action->FActionList = nullptr;
}

void TActionList::SetImages(TImageList* value) {
    FImages = value;
    for (TAction* action : FActions)
        action->refreshIcon();
}

void TActionList::AddAction(TAction* action) {
    if (!action || action->FActionList == this)
        return;
    if (action->FActionList)
        action->FActionList->RemoveAction(action);
    if (!action->parent())
        action->setParent(this);
    FActions.push_back(action);
    action->FActionList = this;
    action->refreshIcon();
}

void TActionList::RemoveAction(TAction* action) {
    FActions.erase(std::remove(FActions.begin(), FActions.end(), action), FActions.end());
    if (action->FActionList == this)
        action->FActionList = nullptr;
}

bool TActionList::IsLinked(const TAction* action) {
    for (QObject* owner : action->associatedObjects()) {
        if (auto* menu = qobject_cast<QMenu*>(owner)) {
            if (menuReachable(menu))
                return true;
        } else if (auto* w = qobject_cast<QWidget*>(owner); w && w->isVisible()) {
            return true;
        }
    }
    return false;
}

void TActionList::UpdateActions() {
    // Copy: an update handler may add or remove actions.
    const std::vector<TAction*> actions = FActions;
    for (TAction* action : actions)
        if (std::find(FActions.begin(), FActions.end(), action) != FActions.end() &&
            IsLinked(action))
            action->Update();
}

QObject* TActionList::FindTarget(const std::function<bool(QObject*)>& accepts) {
    QWidget* focus = FocusedControl();
    QWidget* window = QApplication::activeWindow();
    // An open pop-up menu belongs to the window it was opened from.
    if (window && window->windowType() == Qt::Popup)
        window = focus ? focus->window() : nullptr;
    if (!window)
        return nullptr;
    if (focus && focus->window() != window)
        focus = window->focusWidget();
    for (QWidget* w = focus; w; w = w->parentWidget()) {
        if (accepts(w))
            return w;
        if (w == window)
            break;
    }
    if (!focus && accepts(window))
        return window;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        bool tried = false;
        for (QWidget* f = focus; f && !tried; f = f == window ? nullptr : f->parentWidget())
            tried = f == w;
        if (!tried && accepts(w))
            return w;
    }
    return nullptr;
}

quint64 TActionList::IdleUpdateCount() {
    return gIdleUpdates;
}
