/*
 * Binds a tool bar combo box to one editor. The box registers with the editor and watches for the
 * editor's destruction. Binding, showing the box and pressing Escape pull the editor's value
 * through UpdateFromEditor; Enter pushes the box's value through ApplyToEditor, and subclasses
 * supply both.
 */
#include "dialogs/TTovraRichCustomComboBox.h"

#include "editor/TTovraCustomRichEdit.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

TTovraRichCustomComboBox::TTovraRichCustomComboBox(QWidget* parent)
    : TTovraRichBaseComboBox(parent) {
    // Escape in the drop-down list returns to the editor's value as well.
    view()->installEventFilter(this);
}

TTovraRichCustomComboBox::~TTovraRichCustomComboBox() {
    // Unregisters so the editor keeps no pointer to a destroyed box.
    if (FControl)
        FControl->UnRegisterCombo(this);
}

void TTovraRichCustomComboBox::SetRichEditControl(TTovraCustomRichEdit* value) {
    if (value == FControl)
        return;
    if (FControl) {
        FControl->UnRegisterCombo(this);
        // Drops the destroyed-signal connection to the old editor, so its later destruction does
        // not clear the new binding.
        disconnect(FControl, nullptr, this, nullptr);
    }
    FControl = value;
    if (!value)
        return;
    value->RegisterCombo(this);
    connect(value, &QObject::destroyed, this, [this] { FControl = nullptr; });
    // The newly bound editor's value shows at once.
    UpdateFromEditor();
}

void TTovraRichCustomComboBox::UpdateFromEditor() {}

void TTovraRichCustomComboBox::FocusEditor() {
    if (FControl && FControl->isEnabled() && FControl->isVisible() &&
        FControl->focusPolicy() != Qt::NoFocus)
        FControl->setFocus();
}

void TTovraRichCustomComboBox::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        // Runs before the base handling, so the editor's value is back before the box reacts to
        // Escape.
        UpdateFromEditor();
        TTovraRichBaseComboBox::keyPressEvent(event);
        return;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Applied after the box's own handling; the key goes no further (no default button).
        TTovraRichBaseComboBox::keyPressEvent(event);
        ApplyToEditor();
        event->accept();
        return;
    }
    TTovraRichBaseComboBox::keyPressEvent(event);
}

bool TTovraRichCustomComboBox::eventFilter(QObject* watched, QEvent* event) {
    // Key presses in the open list go to its view, not to the box, so Escape is caught here.
    if (watched == view() && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        UpdateFromEditor();
    return TTovraRichBaseComboBox::eventFilter(watched, event);
}

void TTovraRichCustomComboBox::showEvent(QShowEvent* event) {
    TTovraRichBaseComboBox::showEvent(event);
    UpdateFromEditor();
}
