#pragma once

#include "actions/TTovraRichEditAction.h"

// The editing commands: undo and redo, the clipboard, delete and select all.

class TTovraRichEditUndo : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditUndo(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};

class TTovraRichEditRedo : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditRedo(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};

class TTovraRichEditCut : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditCut(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};

// Copies the selection; enabled in a read-only editor too.
class TTovraRichEditCopy : public TTovraRichEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditCopy(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};

// Pastes; enabled while the clipboard holds text.
class TTovraRichEditPaste : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditPaste(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};

// Pastes the clipboard in a form the person chooses from those it offers (the editor's Paste
// Special dialog); enabled when the clipboard holds anything the editor can paste.
class TTovraRichEditPasteSpecial : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditPasteSpecial(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};

class TTovraRichEditDelete : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditDelete(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};

// Selects the whole text; enabled in a read-only editor too, disabled on an empty one.
class TTovraRichEditSelectAll : public TTovraRichEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditSelectAll(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};
