#pragma once

#include "dialogs/TTovraRichBaseComboBox.h"
#include "editor/TTovraCustomRichEdit.h"

#include <QPointer>

// A tool bar combo box bound to an editor: the editor refreshes it after every selection change
// (UpdateFromEditor), and the box writes its value into the editor's selection
// (ApplyToEditor). Enter applies the value; Escape returns to the editor's.
class TTovraRichCustomComboBox : public TTovraRichBaseComboBox {
    Q_OBJECT
public:
    explicit TTovraRichCustomComboBox(QWidget* parent = nullptr);
    ~TTovraRichCustomComboBox() override;

    TTovraCustomRichEdit* RichEditControl() const { return FControl; }
    // Binds the box to an editor (none unbinds it). Binding the editor already bound changes
    // nothing.
    void SetRichEditControl(TTovraCustomRichEdit* value);

    // Writes the box's value into the editor's selection.
    virtual void ApplyToEditor() = 0;

public slots:
    // Shows the editor's current value; does nothing here.
    virtual void UpdateFromEditor();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A box that shows for the first time shows the editor's selection, not its start-up value.
    void showEvent(QShowEvent* event) override;
    // Gives the editor the focus once a value is applied, if it can take it.
    void FocusEditor();

private:
    QPointer<TTovraCustomRichEdit> FControl;
};
