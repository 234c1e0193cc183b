/*
 * Reads a paragraph's kept RTF words into a ParagraphFrame, works out the room its sides take,
 * decides whether neighbouring paragraphs share a frame, and paints part of a frame.
 * paragraphFrame walks the words through forEachWord, keeping the side the latest border word
 * opened so that the kind, width, space and colour words after it apply there. framesJoin compares
 * two parsed frames after cheaper indent checks. paintFrame clips a frame's box to a vertical
 * band, fills it, and hands each side to paintSide, which strokes every line of a multi-line
 * border as its own flat-capped band.
 */
#include "engine/layout/ParagraphFrame.h"

#include "engine/layout/Painter.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cctype>
#include <string_view>

namespace richedit::layout {

using model::TableBorder;

namespace {

// The control word of each border kind, in the order of TableBorder::Kind.
constexpr std::string_view kKindWords[TableBorder::KindCount] = {
    "brdrnone", "brdrs",      "brdrth",     "brdrsh",     "brdrdb",     "brdrdot",
    "brdrdash", "brdrhair",   "brdrdashsm", "brdrdashd",  "brdrdashdd", "brdrtriple",
    "brdrwavy", "brdrwavydb", "brdrinset",  "brdroutset", "brdremboss", "brdrengrave"};

// Border width when a document names a kind without \brdrw: half a point, as word processors
// draw it.
constexpr int16_t kDefaultWidth = 10;

// Calls f(word, hasParam, param) for each control word of kept RTF outside nested groups.
template <class F> void forEachWord(const QByteArray& rtf, F&& f) {
    // Words are reported only at depth 0, so words inside any nested group are skipped; a stray
    // '}' leaves depth at 0 instead of making it negative.
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            continue;
        }
        if (c == '}') {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (c != '\\' || i + 1 >= rtf.size())
            continue;
        qsizetype j = i + 1;
        while (j < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[j])))
            ++j;
        // No letters after the backslash means a control symbol such as \{ or \\; its second
        // character is skipped too, so an escaped brace never changes the depth.
        if (j == i + 1) {
            ++i; // a control symbol
            continue;
        }
        const std::string_view word(rtf.constData() + i + 1, size_t(j - i - 1));
        qsizetype k = j;
        if (k < rtf.size() && rtf[k] == '-')
            ++k;
        while (k < rtf.size() && std::isdigit(static_cast<unsigned char>(rtf[k])))
            ++k;
        // A lone '-' is not a parameter: for "\brdrw-x", k is j + 1 and rtf[j] is '-', so hasParam
        // is false.
        const bool hasParam = k > j && !(k == j + 1 && rtf[j] == '-');
        // At most 10 characters are converted before clamping to ±100000; "\brdrw99999999999"
        // reads "9999999999" and gives 100000.
        const int32_t param =
            hasParam ? std::clamp(rtf.mid(j, std::min<qsizetype>(k - j, 10)).toLongLong(),
                                  -100000LL, 100000LL)
                     : 0;
        if (depth == 0)
            f(word, hasParam, int32_t(param));
        // The loop's ++i then lands on the character after the parameter, and a delimiting space
        // is passed over like any other plain character.
        i = k - 1;
    }
}

// A substring test that also matches words inside groups; it only lets paragraphs without any such
// text skip the full parse.
bool mentionsFrame(const QByteArray& rtf) {
    return rtf.contains("\\brdr") || rtf.contains("\\box") || rtf.contains("\\shading") ||
           rtf.contains("\\cbpat");
}

// Mixes each 8-bit channel in hundredths of a percent, rounded: 2500 (25%) of fore 0xFF over back
// 0x00 gives (0·7500 + 255·2500 + 5000) / 10000 = 64. The top byte of the result stays zero.
uint32_t blend(uint32_t back, uint32_t fore, int32_t hundredths) {
    const int32_t p = std::clamp(hundredths, 0, 10000);
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int32_t b = int32_t((back >> shift) & 0xFF);
        const int32_t f = int32_t((fore >> shift) & 0xFF);
        out |= uint32_t((b * (10000 - p) + f * p + 5000) / 10000) << shift;
    }
    return out;
}

} // namespace

// The Between border counts too: a frame is empty only with no fill and none of its five borders
// visible.
bool ParagraphFrame::empty() const {
    return !fill && std::none_of(borders.begin(), borders.end(),
                                 [](const TableBorder& b) { return b.visible(); });
}

// Lines and gaps of multi-line kinds are each one width: Double is line, gap, line = 3 widths,
// Triple 5, matching the bands paintSide draws.
int32_t borderThickness(const TableBorder& b) {
    switch (b.kind) {
    case TableBorder::None:
        return 0;
    case TableBorder::Thick:
        return 2 * b.width;
    case TableBorder::Double:
    case TableBorder::DoubleWavy:
        return 3 * b.width;
    case TableBorder::Triple:
        return 5 * b.width;
    default:
        return b.width;
    }
}

// A single border of width 10 with \brsp40 takes 10 + 40 = 50 twips.
int32_t ParagraphFrame::room(int side) const {
    if (!has(side))
        return 0;
    return borderThickness(borders[size_t(side)]) + space[size_t(side)];
}

ParagraphFrame paragraphFrame(const model::ParaFormat& pf) {
    ParagraphFrame frame;
    if (!mentionsFrame(pf.kept.rtf))
        return frame;
    // Without a source colour table every lookup gives nullopt, so borders keep the automatic
    // colour and no background is set.
    const auto* colors = pf.kept.source ? &pf.kept.source->colors : nullptr;
    // The colour of table entry n, if it is not the automatic one.
    const auto color = [&](int32_t n) -> std::optional<uint32_t> {
        // Index 0, indexes past the table and entries whose first flag is set all count as the
        // automatic colour.
        if (!colors || n <= 0 || size_t(n) >= colors->size() || (*colors)[size_t(n)].first)
            return std::nullopt;
        return (*colors)[size_t(n)].second & 0x00FFFFFF;
    };
    int current = -1; // the side the border words describe; 5: all four (\box)
    int32_t shading = 0;
    std::optional<uint32_t> back, fore;
    // Applies a change to the side being described: all four for \box, none before any side word
    // or after \brdrbar.
    const auto each = [&](auto&& apply) {
        if (current == 5) {
            for (int s = 0; s < 4; ++s)
                apply(s);
        } else if (current >= 0) {
            apply(current);
        }
    };
    forEachWord(pf.kept.rtf, [&](std::string_view w, bool hasParam, int32_t param) {
        if (w == "brdrt" || w == "brdrl" || w == "brdrb" || w == "brdrr" || w == "brdrbtw" ||
            w == "box") {
            current = w == "brdrt"   ? model::SideTop
                      : w == "brdrl" ? model::SideLeft
                      : w == "brdrb" ? model::SideBottom
                      : w == "brdrr" ? model::SideRight
                      : w == "box"   ? 5
                                     : ParagraphFrame::Between;
            // A side word resets its side to a single half-point border with no space, so the kind
            // and width words after it override these defaults and a repeated side starts afresh.
            each([&](int s) {
                frame.borders[size_t(s)] = {};
                frame.borders[size_t(s)].kind = TableBorder::Single;
                frame.borders[size_t(s)].width = kDefaultWidth;
                frame.space[size_t(s)] = 0;
            });
            return;
        }
        if (w == "brdrbar") {
            current = -1; // a bar beside the paragraph: not drawn
            return;
        }
        if (w == "shading") {
            shading = hasParam ? param : 0;
            return;
        }
        if (w == "cbpat") {
            back = color(param);
            return;
        }
        if (w == "cfpat") {
            fore = color(param);
            return;
        }
        // The position in kKindWords is cast straight to TableBorder::Kind, so the table must stay
        // in the enum's order.
        const auto kind = std::find(std::begin(kKindWords), std::end(kKindWords), w);
        if (kind != std::end(kKindWords)) {
            each([&](int s) {
                frame.borders[size_t(s)].kind = TableBorder::Kind(kind - std::begin(kKindWords));
            });
        } else if (w == "brdrw" && hasParam) {
            // Widths are kept to 1..255 twips and spaces to 0..1440 twips (one inch).
            const int16_t width = int16_t(std::clamp(param, 1, 255));
            each([&](int s) { frame.borders[size_t(s)].width = width; });
        } else if (w == "brsp" && hasParam) {
            const int32_t space = std::clamp(param, 0, 1440);
            each([&](int s) { frame.space[size_t(s)] = space; });
        } else if (w == "brdrcf" && hasParam) {
            const std::optional<uint32_t> c = color(param);
            each([&](int s) {
                // An automatic or unknown colour index leaves the border in the painter's
                // automatic colour.
                frame.borders[size_t(s)].autoColor = !c;
                frame.borders[size_t(s)].color = c.value_or(0);
            });
        }
    });
    // Shading takes precedence over a plain background; \shading without \cbpat or \cfpat blends
    // black over white.
    if (shading > 0)
        frame.fill = blend(back.value_or(0xFFFFFF), fore.value_or(0), shading);
    else if (back)
        frame.fill = back;
    return frame;
}

bool framesJoin(const model::ParaFormat& above, const model::ParaFormat& below) {
    // Level and indent checks come first, so the two full parses run only when both paragraphs
    // could have frames.
    if (above.tableLevel != below.tableLevel ||
        above.startIndent + above.offset != below.startIndent + below.offset ||
        above.rightIndent != below.rightIndent)
        return false;
    if (!mentionsFrame(above.kept.rtf) || !mentionsFrame(below.kept.rtf))
        return false;
    const ParagraphFrame a = paragraphFrame(above);
    // Every border, space and the fill must be equal; two empty frames do not join.
    return !a.empty() && a == paragraphFrame(below);
}

namespace {

// One side's border as a band of its thickness from `outer` inwards: from a to b along the
// side, `in` the unit step into the box.
void paintSide(QPainter& painter, const TableBorder& b, QPointF a, QPointF c, QPointF in,
               qreal scale, const QColor& autoColour) {
    if (!b.visible())
        return;
    const QColor colour = b.autoColor ? autoColour : colorOf(b.color);
    // A width of 0 is drawn as 1 twip so the border still shows.
    const qreal w = std::max<qreal>(b.width, 1) * scale;
    const auto band = [&](qreal from, qreal thickness, Qt::PenStyle style) {
        // The pen runs along the band's centre, stepped inwards by from + thickness / 2, so the
        // band's outer edge lies on the line from a to c.
        const QPointF mid = in * (from + thickness / 2);
        // Hairlines use pen width 0, Qt's cosmetic one-pixel pen, at any scale.
        QPen pen(colour, b.kind == TableBorder::Hairline ? 0 : thickness, style, Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(a + mid, c + mid);
    };
    switch (b.kind) {
    case TableBorder::Thick:
        band(0, 2 * w, Qt::SolidLine);
        break;
    case TableBorder::Double:
    case TableBorder::DoubleWavy:
        band(0, w, Qt::SolidLine);
        band(2 * w, w, Qt::SolidLine);
        break;
    case TableBorder::Triple:
        band(0, w, Qt::SolidLine);
        band(2 * w, w, Qt::SolidLine);
        band(4 * w, w, Qt::SolidLine);
        break;
    case TableBorder::Dotted:
        band(0, w, Qt::DotLine);
        break;
    case TableBorder::Dashed:
    case TableBorder::DashSmall:
        band(0, w, Qt::DashLine);
        break;
    case TableBorder::DotDash:
        band(0, w, Qt::DashDotLine);
        break;
    case TableBorder::DotDotDash:
        band(0, w, Qt::DashDotDotLine);
        break;
    default:
        band(0, w, Qt::SolidLine);
        break;
    }
}

} // namespace

void paintFrame(QPainter& painter, const FrameBox& box, const QRectF& r, qreal top, qreal bottom,
                qreal scale, const QColor& autoColour, bool closeTop, bool closeBottom) {
    const ParagraphFrame& f = box.frame;
    // The box is clipped to the band [top, bottom); nothing is drawn when they do not overlap.
    const qreal from = std::max(top, r.top());
    const qreal to = std::min(bottom, r.bottom());
    if (to <= from)
        return;
    painter.save();
    if (f.fill)
        painter.fillRect(QRectF(r.left(), from, r.width(), to - from), colorOf(*f.fill));
    // The box's own top counts as inside the band within 0.01 device units of rounding; otherwise
    // the top border line falls back to the band's top.
    const qreal t = r.top() >= top - 0.01 ? r.top() : from;
    const qreal b = r.bottom() <= bottom + 0.01 ? r.bottom() : to;
    if (!box.openTop && r.top() >= top - 0.01)
        paintSide(painter, f.borders[model::SideTop], {r.left(), t}, {r.right(), t}, {0, 1}, scale,
                  autoColour);
    if (!box.openBottom && r.bottom() <= bottom + 0.01)
        paintSide(painter, f.borders[model::SideBottom], {r.left(), b}, {r.right(), b}, {0, -1},
                  scale, autoColour);
    // Side borders cover only [from, to), so each page's slice draws its own stretch of them.
    paintSide(painter, f.borders[model::SideLeft], {r.left(), from}, {r.left(), to}, {1, 0}, scale,
              autoColour);
    paintSide(painter, f.borders[model::SideRight], {r.right(), from}, {r.right(), to}, {-1, 0},
              scale, autoColour);
    // A frame that goes on over a page break is closed at the page's edges.
    if (closeTop)
        paintSide(painter, f.borders[model::SideTop], {r.left(), from}, {r.right(), from}, {0, 1},
                  scale, autoColour);
    if (closeBottom)
        paintSide(painter, f.borders[model::SideBottom], {r.left(), to}, {r.right(), to}, {0, -1},
                  scale, autoColour);
    // A frame joined to the paragraph above draws its Between border where the top border would
    // stand, unless a page break already closed the frame there.
    if (box.openTop && f.has(ParagraphFrame::Between) && r.top() >= top - 0.01 && !closeTop)
        paintSide(painter, f.borders[ParagraphFrame::Between], {r.left(), t}, {r.right(), t},
                  {0, 1}, scale, autoColour);
    painter.restore();
}

} // namespace richedit::layout
