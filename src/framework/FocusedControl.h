#pragma once

class QWidget;

// The control that holds the keyboard focus for the commands: the application's focus widget,
// except while the menu bar has borrowed the keyboard to walk its menus (Alt, F10): then it is
// the control that had the focus before, to which the focus returns when the menus close.
QWidget* FocusedControl();

// Whether w (or the widget it hands its focus to) is the focused control.
bool HasCommandFocus(const QWidget* w);
