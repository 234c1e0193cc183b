#pragma once

#include "framework/TAction.h"

#include <QPointer>

#include <functional>

#include "editor/TTovraCustomRichEdit.h"

// Asked before an action's standard execution; Allow starts as the action's Enabled.
using TTovraAllowExecuteEvent = std::function<void(QObject* Sender, bool& Allow)>;

// The editor actions' base: an action that works on an editor, either the one in Control or,
// without one, whichever editor has the input focus. The dispatcher offers it the active
// window's controls; HandlesTarget picks the editor, UpdateTarget sets the enabled state from
// CanExecute, and the standard execution runs DoExecute between the allow and after events.
class TTovraRichEditAction : public TAction {
    Q_OBJECT
public:
    explicit TTovraRichEditAction(QObject* parent = nullptr);

    // The editor the action is bound to; none follows the focused editor. A destroyed editor
    // leaves none.
    TTovraCustomRichEdit* Control() const { return FControl; }
    void SetControl(TTovraCustomRichEdit* value) { FControl = value; }

    const TTovraAllowExecuteEvent& OnAllowExecute() const { return FOnAllowExecute; }
    void SetOnAllowExecute(TTovraAllowExecuteEvent value) { FOnAllowExecute = std::move(value); }
    const TNotifyEvent& OnAfterExecute() const { return FOnAfterExecute; }
    void SetOnAfterExecute(TNotifyEvent value) { FOnAfterExecute = std::move(value); }

    // Target has the input focus and is the bound editor (or, unbound, any editor).
    bool HandlesTarget(QObject* Target) override;
    // Enabled := CanExecute(Target).
    void UpdateTarget(QObject* Target) override;
    // The standard execution: DoAllowExecute, then DoExecute, then DoAfterExecute when the
    // command answered True.
    void ExecuteTarget(QObject* Target) override;

    // Tests the rules share.
    // An editor that is not read-only and has the input focus.
    static bool IsEditable(QObject* Target);
    // An editor with at least one line of text.
    static bool HasText(QObject* Target);
    // An editor with selected text.
    static bool HasSelection(QObject* Target);

protected:
    // Caption and hint from the string table.
    void CaptionFromTable(int id);

    virtual void DoAfterExecute();
    virtual bool DoAllowExecute();
    // The target as an editor (none for anything else).
    virtual TTovraCustomRichEdit* GetControl(QObject* Target);
    // The enabled rule.
    virtual bool CanExecute(QObject* Target);
    // The command of the standard execution; answers whether it ran.
    virtual bool DoExecute(TTovraCustomRichEdit* Editor);

private:
    QPointer<TTovraCustomRichEdit> FControl;
    TTovraAllowExecuteEvent FOnAllowExecute;
    TNotifyEvent FOnAfterExecute;
};

// The base of the actions that write the document out (save, print, preview).
class TTovraRichEditOutTo : public TTovraRichEditAction {
    Q_OBJECT
public:
    using TTovraRichEditAction::TTovraRichEditAction;
    void UpdateTarget(QObject* Target) override;
};

// The base of the editing and formatting actions: enabled while the editor can be edited.
class TTovraRichEditBaseEditAction : public TTovraRichEditAction {
    Q_OBJECT
public:
    using TTovraRichEditAction::TTovraRichEditAction;

protected:
    bool CanExecute(QObject* Target) override;
};
