#pragma once

#include "engine/model/ParaFormat.h"
#include "engine/model/TableRow.h"

#include <QColor>
#include <QRectF>

#include <array>
#include <cstdint>
#include <optional>

class QPainter;

namespace richedit::layout {

// The borders and shading a paragraph asks for in its kept words (\brdrt, \brdrb, \brdrl,
// \brdrr, \box, \brdrbtw with their kinds, \brdrw, \brsp and \brdrcf; \shading, \cfpat and
// \cbpat). The sides are indexed by model::TableSide; the fifth border is the one drawn between
// neighbouring paragraphs that share the frame.
struct ParagraphFrame {
    enum { Between = 4 };
    std::array<model::TableBorder, 5> borders{};
    std::array<int32_t, 5> space{}; // twips between the border and the text
    // The fill behind the paragraph: its background blended with the pattern colour by the
    // shading percentage.
    std::optional<uint32_t> fill; // 0x00BBGGRR

    bool empty() const;
    bool has(int side) const { return borders[size_t(side)].visible(); }
    // The room a side takes beside the text: its lines and the space to the text.
    int32_t room(int side) const;
    friend bool operator==(const ParagraphFrame&, const ParagraphFrame&) = default;
};

// The thickness of a border's lines together (a double border is two lines and the gap).
int32_t borderThickness(const model::TableBorder& b);

// The frame a paragraph's kept words describe; empty for a paragraph without borders or
// shading. Colours are looked up in the colour table the kept words came with.
ParagraphFrame paragraphFrame(const model::ParaFormat& pf);

// Whether two neighbouring paragraphs share one frame: the same borders and shading, and the
// same indents, so that the frame goes round both without a border between them.
bool framesJoin(const model::ParaFormat& above, const model::ParaFormat& below);

// Where a laid-out paragraph's frame stands, in twips from the paragraph's top left.
struct FrameBox {
    ParagraphFrame frame;
    int32_t left = 0, right = 0; // outer edges of the left and right borders
    int32_t top = 0, bottom = 0; // outer edges of the top and bottom borders
    bool openTop = false;        // joined to the paragraph above: no top border
    bool openBottom = false;     // joined to the paragraph below: no bottom border
};

// Draws the part [top, bottom) (device units) of a frame whose box is `box` (device units):
// the fill, then the borders of the sides that fall inside. `scale` is device units per twip.
// closeTop and closeBottom draw the top and bottom borders at top and bottom, for a frame that
// a page break cuts.
void paintFrame(QPainter& painter, const FrameBox& frame, const QRectF& box, qreal top,
                qreal bottom, qreal scale, const QColor& autoColour, bool closeTop = false,
                bool closeBottom = false);

} // namespace richedit::layout
