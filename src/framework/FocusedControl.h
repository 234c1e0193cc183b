#pragma once

class QWidget;

// The control that holds the keyboard focus for the commands: the application's focus widget,
// except while a menu has borrowed the keyboard (the menu bar walked with Alt or F10, or an
// open pop-up menu): then it is the control that had the focus before, to which the focus
// returns when the menus close.
QWidget* FocusedControl();

// Whether w (or the widget it hands its focus to) is the focused control.
bool HasCommandFocus(const QWidget* w);
