#pragma once

#include <cstdint>

class QWidget;

// Centring of dialogs. Positions and sizes are those of the widgets (without the window frame);
// the monitor is that of the active window, or of the main form when no window is active, or
// the first screen without a main form. Only the monitor's width and height are used: a dialog
// is kept within (0, 0) and that size.

// Centres F over O, keeping it on the monitor; with show, runs F modally (when it is a dialog)
// and answers its result, else answers 0. Missing O or F answers 0.
int CenterOnOwner(QWidget* O, QWidget* F, bool show);
// Centres F on the monitor, without clamping.
void CenterOnScreen(QWidget* F);
// Places the window W centred horizontally on the main form's monitor and at 1 / (divisor + 2)
// of the remaining height from its top, kept on the monitor, without activating it.
void CenterWindowOnMonitor(QWidget* W, uint8_t divisor);
