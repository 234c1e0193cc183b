#pragma once

#include "framework/TImageList.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

class TAction;
class QWidget;

// A window's list of actions with the pictures they show. While the program is idle (the event
// loop is about to wait for the next event), every action of every list that is linked to a
// visible menu item or button refreshes its enabled and checked state from the active window's
// controls (TAction::Update). Nothing runs while the program waits, so an idle window costs no
// processor time; and since the refresh runs before the loop waits for input, a menu or a
// shortcut always meets the state of the moment.
class TActionList : public QObject {
    Q_OBJECT
public:
    explicit TActionList(QObject* parent = nullptr);
    ~TActionList() override;

    // The pictures of the actions, by their ImageIndex; the list does not own them.
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* value);

    int ActionCount() const { return int(FActions.size()); }
    TAction* Actions(int index) const { return FActions[size_t(index)]; }
    // Adds an action (made a child of the list when it has no parent).
    void AddAction(TAction* action);
    void RemoveAction(TAction* action);

    // Refreshes every linked action now, as an idle moment does.
    void UpdateActions();
    // Whether the action is linked to a control a person can reach: a visible widget, or a
    // menu of a visible window.
    static bool IsLinked(const TAction* action);

    // Offers the active window's controls to accepts, in order: the focus widget and the widgets
    // around it (inner first), then every other widget of that window. Answers the first one
    // accepted, or none.
    static QObject* FindTarget(const std::function<bool(QObject*)>& accepts);

    // How many idle refreshes ran since the program started (for the idle benchmark).
    static quint64 IdleUpdateCount();

private:
    std::vector<TAction*> FActions;
    QPointer<TImageList> FImages;
};
