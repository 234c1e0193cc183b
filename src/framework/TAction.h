#pragma once

#include "framework/NotifyEvent.h"

#include <QAction>
#include <QString>

class TActionList;

// A command shared by every menu item and tool button that shows it: caption, hint, picture,
// shortcut, enabled and checked state. An action either has an execute handler of its own
// (OnExecute) or works on a control of the active window: the dispatcher offers it to the
// controls, focused control first, and the first one that HandlesTarget accepts is the target
// that UpdateTarget and ExecuteTarget work on.
//
// The action is a QAction, so adding it to a menu or a tool bar links the item to it; the
// dispatcher (TActionList) keeps the state of linked actions current while the program is idle.
class TAction : public QAction {
    Q_OBJECT
public:
    explicit TAction(QObject* parent = nullptr);
    ~TAction() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& value) { setText(value); }
    QString Hint() const { return FHint; }
    void SetHint(const QString& value);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool value) { setEnabled(value); }
    bool Checked() const { return isChecked(); }
    // Setting a checked state makes the action checkable.
    void SetChecked(bool value);
    QKeySequence ShortCut() const { return shortcut(); }
    void SetShortCut(const QKeySequence& value) { setShortcut(value); }
    QString Category() const { return FCategory; }
    void SetCategory(const QString& value) { FCategory = value; }
    // The picture's index in the action list's image list; -1 for none.
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int value);
    int Tag() const { return FTag; }
    void SetTag(int value) { FTag = value; }

    // The list the action belongs to (and gets its pictures from), or none.
    TActionList* ActionList() const { return FActionList; }
    void SetActionList(TActionList* list);

    const TNotifyEvent& OnExecute() const { return FOnExecute; }
    void SetOnExecute(TNotifyEvent value) { FOnExecute = std::move(value); }
    const TNotifyEvent& OnUpdate() const { return FOnUpdate; }
    void SetOnUpdate(TNotifyEvent value) { FOnUpdate = std::move(value); }

    // Whether Target is a control this action works on.
    virtual bool HandlesTarget(QObject* Target);
    // Sets the enabled and checked state from Target.
    virtual void UpdateTarget(QObject* Target);
    // Runs the action's command on Target.
    virtual void ExecuteTarget(QObject* Target);

    // Refreshes the state: the OnUpdate handler, or the first control of the active window
    // that handles the action; with neither, the action is enabled only when it has an execute
    // handler of its own. Answers whether a handler or a target was found.
    virtual bool Update();
    // Runs the command the way a click does: refreshes the state first and, when enabled, runs
    // OnExecute or ExecuteTarget on the first control that handles the action. Answers whether
    // anything ran.
    virtual bool Execute();

private:
    void refreshIcon();
    // The first control of the active window that handles the action, or none.
    QObject* findTarget();

    QString FHint;
    QString FCategory;
    int FImageIndex = -1;
    int FTag = 0;
    TActionList* FActionList = nullptr;
    TNotifyEvent FOnExecute;
    TNotifyEvent FOnUpdate;
    // True while the action runs, so that a command that re-enters (a modal dialog whose event
    // loop triggers the action again) does not run twice.
    bool FExecuting = false;

    friend class TActionList;
};
