#pragma once

#include "framework/TColor.h"

#include <functional>
#include <utility>

class QWidget;

// The desktop's colour dialog (Qt's QColorDialog): Color is the colour shown at first and, after
// a confirmed Execute, the one chosen.
//
// A replaceable hook answers instead of a person: it may change Color and answers whether the
// person confirmed. Without a hook and without a display (Qt's offscreen or minimal platform)
// the dialog answers as if cancelled.
class TColorDialog {
public:
    TColor Color = clBlack;
    bool Execute(QWidget* parent = nullptr);
};

using TColorDialogHook = std::function<bool(TColorDialog& dialog)>;
TColorDialogHook SetColorDialogHook(TColorDialogHook hook);

class ScopedColorDialogHook {
public:
    explicit ScopedColorDialogHook(TColorDialogHook hook)
        : FPrevious(SetColorDialogHook(std::move(hook))) {}
    ~ScopedColorDialogHook() { SetColorDialogHook(std::move(FPrevious)); }
    ScopedColorDialogHook(const ScopedColorDialogHook&) = delete;
    ScopedColorDialogHook& operator=(const ScopedColorDialogHook&) = delete;

private:
    TColorDialogHook FPrevious;
};
