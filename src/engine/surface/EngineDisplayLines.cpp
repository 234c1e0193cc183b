// The format rectangle, display lines and positions from the layout.

#include "engine/layout/DocumentLayout.h"
#include "engine/layout/Painter.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/surface/RichEditEngine.h"

#include <cmath>

namespace richedit {

using model::CharPos;
using model::Twips;

namespace {
// Width of the format rectangle in twips: clamped to at least 1 and at most kNoWrap.
constexpr int32_t kNoWrap = 0x7FFFFF; // twips: wider than any page
}

// Chooses the wrap width. A target width of 1 means no wrapping, a larger value is a width in
// twips capped at kNoWrap, and 0 uses the format rectangle converted from pixels. If
// pixelsPerTwip() returns 0.05, a 300-pixel rectangle gives 6000 twips.
void RichEditEngine::updateLayout() {
    Twips width(0);
    if (targetLineWidth_ == 1)
        width = Twips(kNoWrap);
    else if (targetLineWidth_ > 1)
        width = Twips(std::min(targetLineWidth_, kNoWrap));
    else if (formatRectSet_)
        width = Twips(int32_t(std::clamp<qreal>(
            std::floor((formatRect_.right - formatRect_.left) / pixelsPerTwip()), 1, kNoWrap)));
    // With no width (no target and no rectangle), layout is dropped and lines come from the
    // paragraph-based view.
    if (width.v <= 0) {
        // The observer is cleared first, so the document keeps no pointer to the layout destroyed
        // next.
        doc_.setObserver(nullptr);
        screenPainter_.reset();
        display_.reset();
        lines_ = paragraphLines_.get();
        return;
    }
    if (!measurer_)
        measurer_ = std::make_unique<layout::QtTextMeasurer>();
    // The layout is built once and then only re-widthed, not rebuilt.
    if (!display_) {
        display_ = std::make_unique<layout::DocumentLayout>(doc_, *measurer_, width);
        doc_.setObserver(display_.get());
    } else if (display_->width() != width) {
        display_->setWidth(width);
    }
    lines_ = display_.get();
}

void RichEditEngine::EM_SETRECT(const RECT& rect) {
    formatRect_ = rect;
    // An empty or inverted rectangle counts as unset, so width falls back as updateLayout decides.
    formatRectSet_ = rect.right > rect.left;
    updateLayout();
    clampScroll();
    notifyView(true);
}

int32_t RichEditEngine::WrapWidthTwips() const {
    // Reports 0 when there is no layout or when wrapping is off.
    return display_ && targetLineWidth_ != 1 ? display_->width().v : 0;
}

bool RichEditEngine::EM_SETTARGETDEVICE(DeviceContext*, int32_t lineWidth) {
    // Negative widths become 0, which selects wrapping to the format rectangle.
    targetLineWidth_ = std::max(0, lineWidth);
    updateLayout();
    clampScroll();
    notifyView(true);
    return true;
}

void RichEditEngine::SetScreenResolution(int dpi) {
    // The resolution is held at 1 or more.
    screenDpi_ = std::max(1, dpi);
    updateLayout();
    clampScroll();
    notifyView(true);
}

// Converts the layout's twips to pixels, rounding down, then offsets them by the format rectangle
// and subtracts the scroll; without a layout the point is empty.
POINT RichEditEngine::EM_POSFROMCHAR(int32_t charIndex) const {
    if (!display_)
        return {};
    const layout::TwipsPoint p = display_->positionOfChar(clampPos(charIndex));
    const qreal s = pixelsPerTwip();
    return {formatRect_.left + int32_t(std::floor(p.x.v * s)) - scroll_.x,
            formatRect_.top + int32_t(std::floor(p.y.v * s)) - scroll_.y};
}

int32_t RichEditEngine::EM_CHARFROMPOS(const POINT& point) const {
    return charAtClientPoint(point).v;
}

} // namespace richedit
