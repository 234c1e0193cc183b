#pragma once

#include "editor/TTovraCustomRichEdit.h"
#include "foundation/TTovraRichBaseDialog.h"

#include <QPointer>
#include <QStringList>

// The date and time dialog component: offers the current date and time in the formats of
// DateTimeFormats (or the built-in ones) and inserts the chosen line at the bound editor's
// caret. A component kept between runs starts on the line chosen last.
class TTovraRichInsertDateTimeDialog : public TTovraRichBaseDialog {
    Q_OBJECT
public:
    explicit TTovraRichInsertDateTimeDialog(QObject* AOwner = nullptr);

    bool Execute(QWidget* AOwner, int X, int Y) override;

    // The editor to insert into; forgotten when it is destroyed.
    TTovraCustomRichEdit* RichEditControl() const { return FControl; }
    void SetRichEditControl(TTovraCustomRichEdit* value) { FControl = value; }
    const QStringList& DateTimeFormats() const { return FFormats; }
    void SetDateTimeFormats(const QStringList& value) { FFormats = value; }
    // The text the last confirmed run inserted.
    const QString& SelectedValue() const { return FSelectedValue; }

private:
    QPointer<TTovraCustomRichEdit> FControl;
    QString FSelectedValue;
    int FLast = -1;
    QStringList FFormats;
};
