#pragma once

#include "actions/TTovraRichEditAction.h"

#include <memory>

class TFindDialog;

// Opens the modeless find dialog for the focused editor and answers its requests: Find Next
// selects the next match, and a miss says "Search string not found!". The dialog is made on the
// first execution and kept, with its texts and choices, until the action goes.
class TTovraRichEditFind : public TTovraRichEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditFind(QObject* parent = nullptr);
    ~TTovraRichEditFind() override;

    void ExecuteTarget(QObject* Target) override;

    // The dialog, once the action has run.
    TFindDialog* Dialog() const { return FDialog.get(); }
    // The editor of the latest execution, which the dialog's requests work on.
    TTovraCustomRichEdit* RichEdit() const { return FRichEdit; }

    void SetOnDlgShow(TNotifyEvent value) { FDlgOnShow = std::move(value); }
    void SetOnDlgClose(TNotifyEvent value) { FDlgOnClose = std::move(value); }

protected:
    bool CanExecute(QObject* Target) override;
    // Makes the dialog of this action's kind.
    virtual std::unique_ptr<TFindDialog> CreateDialog();
    // Answers one Find Next, Replace or Replace All of the dialog.
    void DialogRequest();

private:
    std::unique_ptr<TFindDialog> FDialog;
    QPointer<TTovraCustomRichEdit> FRichEdit;
    TNotifyEvent FDlgOnShow;
    TNotifyEvent FDlgOnClose;
};

// The same with the replace dialog: Replace replaces one match, Replace All every match from
// the caret on and says how many.
class TTovraRichEditReplace : public TTovraRichEditFind {
    Q_OBJECT
public:
    explicit TTovraRichEditReplace(QObject* parent = nullptr);

protected:
    std::unique_ptr<TFindDialog> CreateDialog() override;
};
