#pragma once

#include "actions/TTovraRichEditAction.h"
#include "framework/FileDialogs.h"

// The document commands: New, Open, Save and Save As. The editor's Title holds the document's
// full file name: Open and Save As set it, Save writes to it, New clears it. They never ask
// about unsaved changes themselves; the program does that in OnAllowExecute.

// The filter the open and save dialogs offer unless changed.
QString TovraDefaultFileFilter();

using TTovraRichEditSaveEvent = std::function<void(QObject* Sender, QObject* Target, bool& Saved)>;

// Empties the document and forgets its name.
class TTovraRichEditNew : public TTovraRichEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditNew(QObject* parent = nullptr);

protected:
    bool DoExecute(TTovraCustomRichEdit* Editor) override;
};

// Asks for a file and loads it; OnAfterExecute follows only when a file was opened.
class TTovraRichEditLoad : public TTovraRichEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditLoad(QObject* parent = nullptr);

    QString DefaultExt() const { return FDefaultExt; }
    void SetDefaultExt(const QString& value) { FDefaultExt = value; }
    QString Filter() const { return FFilter; }
    void SetFilter(const QString& value) { FFilter = value; }
    QString InitialDir() const { return FInitialDir; }
    void SetInitialDir(const QString& value) { FInitialDir = value; }
    TOpenOptions Options() const { return FOptions; }
    void SetOptions(TOpenOptions value) { FOptions = value; }
    // The dialog's caption; empty shows the desktop's own.
    QString Title() const { return FTitle; }
    void SetTitle(const QString& value) { FTitle = value; }

protected:
    bool DoExecute(TTovraCustomRichEdit* Editor) override;
    // Gives a dialog the action's settings.
    void SetupDialog(TOpenDialog& dialog) const;

private:
    QString FDefaultExt = QStringLiteral("rtf");
    QString FFilter = TovraDefaultFileFilter();
    QString FInitialDir;
    TOpenOptions FOptions{ofEnableSizing};
    QString FTitle;
};

// Asks for a name and saves under it. Saved tells whether the last execution saved.
class TTovraRichEditSaveAs : public TTovraRichEditLoad {
    Q_OBJECT
public:
    explicit TTovraRichEditSaveAs(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;
    bool Saved() const { return FSaved; }

private:
    bool FSaved = false;
};

// Saves under the editor's Title; an unnamed document goes to OnUnknownFilename, or to a save
// dialog of its own without a handler.
class TTovraRichEditSave : public TTovraRichEditOutTo {
    Q_OBJECT
public:
    explicit TTovraRichEditSave(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;
    bool Saved() const { return FSaved; }

    const TTovraRichEditSaveEvent& OnUnknownFilename() const { return FOnUnknownFilename; }
    void SetOnUnknownFilename(TTovraRichEditSaveEvent value) {
        FOnUnknownFilename = std::move(value);
    }

private:
    bool FSaved = false;
    TTovraRichEditSaveEvent FOnUnknownFilename;
};
