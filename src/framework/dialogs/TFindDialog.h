#pragma once

#include "framework/NotifyEvent.h"
#include "framework/TSet.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>

class QCheckBox;
class QDialog;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

// What the person chose in a find or replace dialog, and which button sent the request.
enum TFindOption : uint8_t {
    frDown,
    frFindNext,
    frHideMatchCase,
    frHideWholeWord,
    frHideUpDown,
    frMatchCase,
    frDisableMatchCase,
    frDisableUpDown,
    frDisableWholeWord,
    frReplace,
    frReplaceAll,
    frWholeWord,
    frShowHelp,
};
using TFindOptions = TSet<TFindOption>;

// The modeless find dialog: "Find what", whole word, match case, the direction, and the buttons
// Find Next and Cancel. Execute shows it and returns at once; every Find Next raises OnFind with
// the texts and choices in FindText and Options (frFindNext set). The dialog stays open until
// Cancel, Escape or its close box, and keeps its texts and choices for the next Execute.
// Enter presses Find Next.
class TFindDialog : public QObject {
    Q_OBJECT
public:
    explicit TFindDialog(QObject* parent = nullptr);
    ~TFindDialog() override;

    QString FindText() const;
    void SetFindText(const QString& value);
    TFindOptions Options() const;
    void SetOptions(TFindOptions value);

    // Shows the dialog above parent's window (brings it to the front when it is open already);
    // answers true.
    bool Execute(QWidget* parent = nullptr);
    // Hides the dialog.
    void CloseDialog();
    bool IsVisible() const;

    const TNotifyEvent& OnFind() const { return FOnFind; }
    void SetOnFind(TNotifyEvent value) { FOnFind = std::move(value); }
    void SetOnShow(TNotifyEvent value) { FOnShow = std::move(value); }
    void SetOnClose(TNotifyEvent value) { FOnClose = std::move(value); }

    // The dialog's window (made on first use), for tests and placement.
    QDialog* Form();

protected:
    // Builds the form; the replace dialog adds its own row and buttons.
    virtual void BuildForm();
    // Reads the form into FindText and Options, with button set in Options.
    void ReadForm(TFindOption button);
    void WriteForm();
    void FindTextEdited();

    std::unique_ptr<QDialog> FForm;
    QLineEdit* FFindEdit = nullptr;
    QCheckBox* FWholeWord = nullptr;
    QCheckBox* FMatchCase = nullptr;
    QRadioButton* FUp = nullptr;
    QRadioButton* FDown = nullptr;
    QPushButton* FFindNext = nullptr;
    QPushButton* FCancel = nullptr;
    // The form's grid: row 0 "Find what", then the replace row, then the choices.
    class QGridLayout* FFields = nullptr;
    class QVBoxLayout* FButtons = nullptr;

    QString FFindText;
    TFindOptions FOptions{frDown};
    TNotifyEvent FOnFind;
    TNotifyEvent FOnShow;
    TNotifyEvent FOnClose;
};

// The modeless replace dialog: the find dialog with "Replace with" and the buttons Replace and
// Replace All, which raise OnReplace (with frReplace or frReplaceAll in Options).
class TReplaceDialog : public TFindDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QObject* parent = nullptr);

    QString ReplaceText() const;
    void SetReplaceText(const QString& value);

    const TNotifyEvent& OnReplace() const { return FOnReplace; }
    void SetOnReplace(TNotifyEvent value) { FOnReplace = std::move(value); }

protected:
    void BuildForm() override;

private:
    QLineEdit* FReplaceEdit = nullptr;
    QPushButton* FReplaceButton = nullptr;
    QPushButton* FReplaceAllButton = nullptr;
    QString FReplaceText;
    TNotifyEvent FOnReplace;
};
