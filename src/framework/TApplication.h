#pragma once

class QWidget;

// The application's main form: the window the program created first as its main window. Dialog
// placement centres over it and the object dialogs take it as their parent.
namespace TApplication {

QWidget* MainForm();
// Sets the main form; it is forgotten when that window is destroyed.
void SetMainForm(QWidget* form);
// The active window of the application, or none.
QWidget* ActiveForm();

} // namespace TApplication
