#pragma once

#include "framework/TSet.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <utility>

class QWidget;

// The options of the open and save dialogs.
enum TOpenOption : uint8_t {
    ofReadOnly,        // the "Open as read-only" box (set before: ticked; after: the answer)
    ofOverwritePrompt, // saving asks before replacing an existing file
    ofHideReadOnly,    // no "Open as read-only" box
    ofNoChangeDir,
    ofShowHelp,
    ofNoValidate,
    ofAllowMultiSelect,
    ofExtensionDifferent,
    ofPathMustExist,
    ofFileMustExist,
    ofCreatePrompt,
    ofShareAware,
    ofNoReadOnlyReturn,
    ofNoTestFileCreate,
    ofNoNetworkButton,
    ofNoLongNames,
    ofOldStyleDialog,
    ofNoDereferenceLinks,
    ofEnableIncludeNotify,
    ofEnableSizing,
};
using TOpenOptions = TSet<TOpenOption>;

enum class TFileDialogKind { Open, Save };

// The desktop's dialog for choosing a file to open (TOpenDialog) or to save into (TSaveDialog):
// Qt's file dialog, which uses the desktop's own (through its portal or platform theme) unless
// the "Open as read-only" box is asked for, which only Qt's own dialog can carry.
//
// Filter is a list of description|patterns pairs separated by '|', as in
// "Rich Text files (*.rtf)|*.rtf|All Files (*.*)|*.*". DefaultExt (without the dot) is added to a
// chosen name that has no extension.
//
// A replaceable hook answers instead of a person: it gets the dialog, may set FileName (and
// ofReadOnly in Options) and answers whether the person confirmed. Without a hook and without a
// display to show a dialog on (Qt's offscreen or minimal platform) the dialog answers as if
// cancelled.
class TOpenDialog {
public:
    explicit TOpenDialog(TFileDialogKind kind = TFileDialogKind::Open) : FKind(kind) {}
    virtual ~TOpenDialog() = default;

    TFileDialogKind Kind() const { return FKind; }
    QString DefaultExt;
    QString Filter;
    int FilterIndex = 1;
    QString InitialDir;
    TOpenOptions Options{ofHideReadOnly, ofEnableSizing};
    // The dialog's caption; empty shows the desktop's own.
    QString Title;
    // Set before: the name proposed; after: the name chosen (a full path).
    QString FileName;

    // Shows the dialog; answers whether a file was chosen.
    bool Execute(QWidget* parent = nullptr);

    // The filter in Qt's form ("Rich Text files (*.rtf);;All Files (*)").
    static QString QtFilter(const QString& filter);

private:
    TFileDialogKind FKind;
};

class TSaveDialog : public TOpenDialog {
public:
    TSaveDialog() : TOpenDialog(TFileDialogKind::Save) {}
};

using TFileDialogHook = std::function<bool(TOpenDialog& dialog)>;
TFileDialogHook SetFileDialogHook(TFileDialogHook hook);

class ScopedFileDialogHook {
public:
    explicit ScopedFileDialogHook(TFileDialogHook hook)
        : FPrevious(SetFileDialogHook(std::move(hook))) {}
    ~ScopedFileDialogHook() { SetFileDialogHook(std::move(FPrevious)); }
    ScopedFileDialogHook(const ScopedFileDialogHook&) = delete;
    ScopedFileDialogHook& operator=(const ScopedFileDialogHook&) = delete;

private:
    TFileDialogHook FPrevious;
};
