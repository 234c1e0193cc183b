#pragma once

#include "engine/model/Document.h"

#include <QByteArray>

#include <cstdint>
#include <optional>
#include <vector>

namespace richedit::rtf {

// A drawing shape of a document, as its kept shape group describes it: a text box, a rectangle
// or another figure, or a picture, placed on the page relative to the page, the margins or the
// paragraph it is anchored in. Shapes of a group come out one by one with their places worked
// out in the group's frame.
struct Shape {
    enum Horizontal : uint8_t { FromPage, FromMargin, FromColumn };
    enum Vertical : uint8_t { FromPageTop, FromMarginTop, FromParagraph };
    // How the body's text flows around the shape.
    enum Wrap : uint8_t { AboveAndBelow = 1, Around = 2, None = 3, Tight = 4, Through = 5 };

    model::CharPos anchor{0}; // the character the shape is kept before
    // Its frame in twips, from the origins its two anchors name.
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    Horizontal horizontal = FromColumn;
    Vertical vertical = FromParagraph;
    Wrap wrap = AboveAndBelow;
    bool behindText = false;
    int32_t z = 0;       // drawing order: higher on top
    int32_t type = 1;    // the drawing's kind: 1 rectangle, 3 ellipse, 75 picture, 202 text box
    bool hidden = false; // not drawn (fHidden)
    // Fill and outline, colours as 0x00BBGGRR; none where not drawn.
    std::optional<uint32_t> fill;
    std::optional<uint32_t> line;
    int32_t lineWidth = 15; // twips
    // The text's distances from the frame's edges, in twips.
    int32_t textLeft = 144;
    int32_t textTop = 72;
    int32_t textRight = 144;
    int32_t textBottom = 72;
    QByteArray text;    // the text box's group ({\shptxt ...}), empty for none
    QByteArray picture; // the shape's picture group ({\pict ...}), empty for none

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
};

// The shapes of the document's body (not those of its headers and footers), in the order of
// their anchors.
std::vector<Shape> documentShapes(const model::Document& doc);

// The shapes of one kept group ({\shp ...} or {\shpgrp ...}) anchored at `anchor`.
void readShapes(const QByteArray& rtf, model::CharPos anchor, std::vector<Shape>& out);

} // namespace richedit::rtf
