/*
 * Reads shape groups and older drawing objects from kept RTF into Shape records anchored at a
 * character position. ShapeReader walks the tokens once, keeping one Builder per open shape group.
 * Words go to the innermost builder, sn and sv text is gathered and applied when its sp group
 * closes, and a builder is finished when its own group closes. A finished shape inside a group
 * goes to that group in its coordinates and is later mapped through the group's frame onto its
 * rectangle. A group adds only its members, which at top level take its anchoring, wrap and order.
 * documentShapes runs the reader over the document format and each paragraph's Before items.
 */
#include "engine/rtf/RtfShapes.h"

#include "engine/rtf/RtfBytes.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfTokenizer.h"

#include <algorithm>
#include <string_view>

namespace richedit::rtf {

namespace {

// Shape lengths are in English metric units: 635 of them make a twip.
constexpr int32_t kEmuPerTwip = 635;
// Groups of groups deeper than this are read as flat: a damaged file cannot exhaust the stack.
constexpr size_t kMaxNesting = 64;

// Division truncates toward zero and the result is clamped to a million twips either way, so 12700
// units give 20 twips and 600 give 0.
int32_t emuToTwips(int64_t emu) {
    return int32_t(std::clamp<int64_t>(emu / kEmuPerTwip, -1'000'000, 1'000'000));
}

// A shape being read, with what it says about its place in the group around it.
struct Builder {
    Shape shape;
    int depth = 0; // the depth of its group
    bool isGroup = false;
    bool isDrawing = false; // an older drawing object (\do): its own words, no properties
    bool hasRel = false;
    int32_t rel[4] = {0, 0, 0, 0};           // its frame in the group's coordinates
    int32_t frame[4] = {0, 0, 20000, 20000}; // a group's own coordinates
    bool xFromProperty = false, yFromProperty = false;
    // posrelh and posrelv as read. The default 2, like any value other than 0 and 1, places the
    // shape against the column or paragraph when closeGroup resolves it.
    int32_t posRelH = 2, posRelV = 2;
    std::vector<Shape> children; // in the group's coordinates
    // A shape has a fill and a line unless a property or drawing word turns them off. The colours
    // reach the shape only while these flags stay set.
    bool filled = true, lined = true;
    uint32_t fillColour = 0xFFFFFF, lineColour = 0;
};

// Maps `s` from a group's coordinate frame onto the group's place.
void place(Shape& s, const int32_t frame[4], const Shape& group) {
    const auto mapX = [&](int32_t x) {
        // The span is at least 1, so an empty or inverted frame cannot divide by zero. With frame
        // 0..20000 and a group from 1000 to 3000, x 10000 maps to 1000 + 10000 * 2000 / 20000 =
        // 2000.
        const int64_t span = std::max(1, frame[2] - frame[0]);
        return group.left + int32_t(int64_t(x - frame[0]) * group.width() / span);
    };
    const auto mapY = [&](int32_t y) {
        const int64_t span = std::max(1, frame[3] - frame[1]);
        return group.top + int32_t(int64_t(y - frame[1]) * group.height() / span);
    };
    s.left = mapX(s.left);
    s.right = mapX(s.right);
    s.top = mapY(s.top);
    s.bottom = mapY(s.bottom);
}

// Reads one piece of RTF from start to end and appends each finished top-level shape to out_,
// anchored at anchor_. Open shapes are held on builders_, and the property being read is held in
// name_, value_ and the depth fields.
class ShapeReader {
public:
    ShapeReader(const QByteArray& rtf, model::CharPos anchor, std::vector<Shape>& out)
        : rtf_(rtf), anchor_(anchor), out_(out) {}

    void read() {
        BufferSource source(rtf_);
        Tokenizer tokens(source);
        Token t;
        int depth = 0;
        int skipBelow = -1; // inside a group read whole or left out: its depth
        qsizetype groupStart = -1;
        bool firstWord = false;
        while (tokens.next(t)) {
            if (t.kind == Token::Open) {
                ++depth;
                // Every group records where its brace is and that its first word is still to come,
                // since shapes, text boxes and properties are all recognised by a group's first
                // word.
                groupStart = qsizetype(tokens.offset()) - 1;
                firstWord = true;
                continue;
            }
            if (t.kind == Token::Close) {
                // Inside a skipped group, only that group's own close reaches closeGroup, so
                // nothing nested in it can end a shape or a property.
                if (skipBelow < 0 || depth <= skipBelow)
                    closeGroup(depth);
                if (depth <= skipBelow)
                    skipBelow = -1;
                depth = std::max(0, depth - 1);
                firstWord = false;
                continue;
            }
            if (skipBelow >= 0)
                continue;
            if (t.kind == Token::Text) {
                // Text is taken only at the sn or sv group's own depth, so text in a group nested
                // inside them is left out.
                if (textInto_ && depth == textDepth_)
                    textInto_->append(t.text.data(), qsizetype(t.text.size()));
                continue;
            }
            if (t.kind != Token::Word)
                continue;
            const bool first = firstWord;
            firstWord = false;
            const std::string_view w = t.word;
            // A do group is taken only outside any shape, so the drawing state kept on the reader
            // belongs to one object at a time.
            if (first && (w == "shp" || w == "shpgrp" || (w == "do" && builders_.empty()))) {
                // Past 64 open shapes, a new one is not started and its words fall to the
                // innermost open shape.
                if (builders_.size() < kMaxNesting) {
                    Builder b;
                    b.depth = depth;
                    b.isGroup = w == "shpgrp";
                    b.shape.anchor = anchor_;
                    if (w == "do") {
                        // Older drawing objects draw no fill and no line unless they say so.
                        b.isDrawing = true;
                        // The drawing's place, hollow line and fill state live on the reader, so
                        // they are cleared for each new object.
                        std::fill(std::begin(xy_), std::end(xy_), 0);
                        hollow_ = fillGiven_ = false;
                        b.filled = b.lined = false;
                        b.shape.wrap = Shape::None;
                    }
                    builders_.push_back(std::move(b));
                }
                continue;
            }
            if (builders_.empty()) {
                // Headers and footers have shapes of their own, placed on every page.
                if (first && (w.starts_with("header") || w.starts_with("footer")))
                    skipBelow = depth;
                continue;
            }
            Builder& b = builders_.back();
            if (first && (w == "shptxt" || w == "dptxbxtext" || w == "pict")) {
                const qsizetype end = groupEnd(rtf_, groupStart);
                QByteArray& target = w == "pict" ? b.shape.picture : b.shape.text;
                // Only the first text or picture group of a shape is kept, braces included. Its
                // inside is skipped either way.
                if (target.isEmpty())
                    target = rtf_.mid(groupStart, end - groupStart);
                skipBelow = depth;
                continue;
            }
            if (first && (w == "shprslt" || w == "nonshppict")) {
                skipBelow = depth; // what readers without shapes draw instead
                continue;
            }
            if (first && (w == "sn" || w == "sv")) {
                QByteArray& into = w == "sn" ? name_ : value_;
                // The text read at this group's depth builds up in name_ or value_ until the group
                // closes.
                into.clear();
                textInto_ = &into;
                textDepth_ = depth;
                continue;
            }
            if (first && w == "sp") {
                // A new sp clears the previous property. It is applied when its group closes,
                // after its sn and sv groups.
                name_.clear();
                value_.clear();
                propertyDepth_ = depth;
                continue;
            }
            word(b, w, t);
        }
        while (!builders_.empty())
            closeGroup(builders_.back().depth);
    }

private:
    void word(Builder& b, std::string_view w, const Token& t) {
        Shape& s = b.shape;
        // A word without a number counts as 0, so shpleft alone sets the left edge to 0.
        const int32_t v = t.hasParam ? t.param : 0;
        if (b.isDrawing) {
            drawingWord(b, w, t, v);
            return;
        }
        if (w == "shpleft")
            s.left = v;
        else if (w == "shptop")
            s.top = v;
        else if (w == "shpright")
            s.right = v;
        else if (w == "shpbottom")
            s.bottom = v;
        else if (w == "shpbxpage")
            s.horizontal = Shape::FromPage;
        else if (w == "shpbxmargin")
            s.horizontal = Shape::FromMargin;
        else if (w == "shpbxcolumn")
            s.horizontal = Shape::FromColumn;
        else if (w == "shpbxignore")
            b.xFromProperty = true;
        else if (w == "shpbypage")
            s.vertical = Shape::FromPageTop;
        else if (w == "shpbymargin")
            s.vertical = Shape::FromMarginTop;
        else if (w == "shpbypara")
            s.vertical = Shape::FromParagraph;
        else if (w == "shpbyignore")
            b.yFromProperty = true;
        else if (w == "shpwr" && v >= 1 && v <= 5)
            s.wrap = Shape::Wrap(v);
        else if (w == "shpfblwtxt")
            s.behindText = !t.hasParam || v != 0;
        else if (w == "shpz")
            s.z = v;
    }

    // The words of an older drawing object: its place, size, text box and colours.
    void drawingWord(Builder& b, std::string_view w, const Token& t, int32_t v) {
        Shape& s = b.shape;
        // A colour word's number is clamped to 0..255 and shifted into the low, middle or high
        // byte for red, green and blue, then OR-ed in.
        const auto colour = [&](int shift) { return uint32_t(std::clamp(v, 0, 255)) << shift; };
        if (w == "dpx")
            xy_[0] = v;
        else if (w == "dpy")
            xy_[1] = v;
        else if (w == "dpxsize")
            xy_[2] = std::max(0, v);
        else if (w == "dpysize")
            xy_[3] = std::max(0, v);
        else if (w == "dobxpage")
            s.horizontal = Shape::FromPage;
        else if (w == "dobxmargin")
            s.horizontal = Shape::FromMargin;
        else if (w == "dobxcolumn")
            s.horizontal = Shape::FromColumn;
        else if (w == "dobypage")
            s.vertical = Shape::FromPageTop;
        else if (w == "dobymargin")
            s.vertical = Shape::FromMarginTop;
        else if (w == "dobypara")
            s.vertical = Shape::FromParagraph;
        else if (w == "dptxbx")
            s.type = 202;
        else if (w == "dpellipse")
            s.type = 3;
        else if (w == "dptxbxmar")
            s.textLeft = s.textTop = s.textRight = s.textBottom = std::max(0, v);
        else if (w == "dplinew") {
            // A width of zero still stores 1 twip but turns the line off. A positive width turns
            // the line back on unless it is hollow.
            s.lineWidth = std::max(1, v);
            b.lined = !hollow_ && v > 0;
        } else if (w == "dplinehollow") {
            hollow_ = !t.hasParam || v != 0;
            b.lined = b.lined && !hollow_;
        } else if (w == "dplinecor" || w == "dplinecog" || w == "dplinecob")
            b.lineColour |= colour(w == "dplinecor" ? 0 : w == "dplinecog" ? 8 : 16);
        else if (w == "dpfillpat")
            b.filled = v > 0;
        else if (w == "dpfillbgcr" || w == "dpfillbgcg" || w == "dpfillbgcb") {
            // The first fill colour word clears the starting fill colour, so the components build
            // the colour up from zero.
            if (!fillGiven_)
                b.fillColour = 0;
            fillGiven_ = true;
            b.fillColour |= colour(w == "dpfillbgcr" ? 0 : w == "dpfillbgcg" ? 8 : 16);
        }
        // The rectangle is rebuilt from place and size after every drawing word, so the words may
        // come in any order. dpx 100 with dpxsize 500 gives left 100 and right 600.
        s.left = xy_[0];
        s.top = xy_[1];
        s.right = xy_[0] + xy_[2];
        s.bottom = xy_[1] + xy_[3];
    }

    void property(Builder& b) {
        const std::string_view n(name_.constData(), size_t(name_.size()));
        bool ok = false;
        // A value that does not read as a whole number is ignored, so text-valued properties
        // change nothing.
        const int64_t v = value_.trimmed().toLongLong(&ok);
        if (!ok)
            return;
        Shape& s = b.shape;
        const auto coordinate = [&](int32_t* into, int k) {
            // Coordinates are clamped to ten million either way.
            into[k] = int32_t(std::clamp<int64_t>(v, -10'000'000, 10'000'000));
        };
        if (n == "shapeType")
            s.type = int32_t(v);
        else if (n == "fFilled")
            b.filled = v != 0;
        else if (n == "fillColor")
            b.fillColour = uint32_t(v) & 0xFFFFFF;
        else if (n == "fLine")
            b.lined = v != 0;
        else if (n == "lineColor")
            b.lineColour = uint32_t(v) & 0xFFFFFF;
        else if (n == "lineWidth")
            s.lineWidth = std::max(1, emuToTwips(v));
        else if (n == "dxTextLeft")
            s.textLeft = std::max(0, emuToTwips(v));
        else if (n == "dyTextTop")
            s.textTop = std::max(0, emuToTwips(v));
        else if (n == "dxTextRight")
            s.textRight = std::max(0, emuToTwips(v));
        else if (n == "dyTextBottom")
            s.textBottom = std::max(0, emuToTwips(v));
        else if (n == "fHidden")
            s.hidden = v != 0;
        else if (n == "fBehindDocument")
            s.behindText = v != 0;
        else if (n == "posrelh")
            b.posRelH = int32_t(v);
        else if (n == "posrelv")
            b.posRelV = int32_t(v);
        else if (n == "relLeft" || n == "relTop" || n == "relRight" || n == "relBottom") {
            b.hasRel = true;
            coordinate(b.rel, n == "relLeft" ? 0 : n == "relTop" ? 1 : n == "relRight" ? 2 : 3);
        } else if (n == "groupLeft")
            coordinate(b.frame, 0);
        else if (n == "groupTop")
            coordinate(b.frame, 1);
        else if (n == "groupRight")
            coordinate(b.frame, 2);
        else if (n == "groupBottom")
            coordinate(b.frame, 3);
    }

    void closeGroup(int depth) {
        // Closing the sn or sv group ends text capture.
        if (depth == textDepth_) {
            textInto_ = nullptr;
            textDepth_ = -1;
        }
        // Closing an sp group applies its name and value to the innermost open shape, if there is
        // one.
        if (depth == propertyDepth_) {
            if (!builders_.empty())
                property(builders_.back());
            propertyDepth_ = -1;
        }
        // A group that is not the innermost shape's own leaves the shape open.
        if (builders_.empty() || builders_.back().depth != depth)
            return;
        Builder b = std::move(builders_.back());
        builders_.pop_back();
        Shape& s = b.shape;
        // With shpbxignore or shpbyignore, the posrel properties choose the anchor: 1 is the page,
        // 0 the margin, and anything else the column or paragraph.
        if (b.xFromProperty)
            s.horizontal = b.posRelH == 1   ? Shape::FromPage
                           : b.posRelH == 0 ? Shape::FromMargin
                                            : Shape::FromColumn;
        if (b.yFromProperty)
            s.vertical = b.posRelV == 1   ? Shape::FromPageTop
                         : b.posRelV == 0 ? Shape::FromMarginTop
                                          : Shape::FromParagraph;
        if (b.filled)
            s.fill = b.fillColour;
        if (b.lined)
            s.line = b.lineColour;
        // A shape inside a group uses its rel frame, in the group's coordinates, instead of its
        // shp edges. A top-level shape ignores rel values.
        if (!builders_.empty() && b.hasRel) {
            s.left = b.rel[0];
            s.top = b.rel[1];
            s.right = b.rel[2];
            s.bottom = b.rel[3];
        }
        // Edges given in reverse are swapped, so width and height are not negative when place maps
        // them.
        if (s.right < s.left)
            std::swap(s.left, s.right);
        if (s.bottom < s.top)
            std::swap(s.top, s.bottom);
        std::vector<Shape> made;
        // A group is replaced by its members, each mapped from the group's frame onto the group's
        // rectangle. In nested groups this repeats at every level, so members end in the top-level
        // shape's coordinates.
        if (b.isGroup) {
            for (Shape& child : b.children) {
                place(child, b.frame, s);
                made.push_back(std::move(child));
            }
        } else {
            made.push_back(std::move(s));
        }
        // Inside another shape, the results go to it as children, still in its coordinates, and
        // wait for it to close.
        if (!builders_.empty()) {
            Builder& parent = builders_.back();
            for (Shape& m : made)
                parent.children.push_back(std::move(m));
            return;
        }
        // A top-level shape: the members of a group take its anchors, wrapping and order.
        for (Shape& m : made) {
            // The group's hidden flag is OR-ed in, so a hidden group hides every member while a
            // member's own hidden flag stays.
            if (b.isGroup) {
                m.horizontal = s.horizontal;
                m.vertical = s.vertical;
                m.wrap = s.wrap;
                m.behindText = s.behindText;
                m.z = s.z;
                m.hidden = m.hidden || s.hidden;
            }
            m.anchor = anchor_;
            out_.push_back(std::move(m));
        }
    }

    const QByteArray& rtf_;
    model::CharPos anchor_;
    std::vector<Shape>& out_;
    std::vector<Builder> builders_;
    QByteArray name_, value_;
    QByteArray* textInto_ = nullptr;
    int textDepth_ = -1;
    int propertyDepth_ = -1;
    // An older drawing object's place and size, its hollow line and fill colour as read so far.
    int32_t xy_[4] = {0, 0, 0, 0};
    bool hollow_ = false;
    bool fillGiven_ = false;
};

// A byte search lets text without either sequence skip tokenizing. Text in which \do only starts
// some other word still goes through the reader, which then finds no shape.
bool holdsShape(const QByteArray& rtf) {
    return rtf.contains("\\shp") || rtf.contains("\\do");
}

} // namespace

void readShapes(const QByteArray& rtf, model::CharPos anchor, std::vector<Shape>& out) {
    if (holdsShape(rtf))
        ShapeReader(rtf, anchor, out).read();
}

std::vector<Shape> documentShapes(const model::Document& doc) {
    std::vector<Shape> out;
    // Shapes before the first paragraph's text are kept with the document's format.
    readShapes(doc.kept().format.rtf, model::CharPos(0), out);
    const int32_t count = doc.paragraphCount();
    for (int32_t p = 0; p < count; ++p) {
        const model::Paragraph& para = doc.paragraph(model::ParaIndex(p));
        if (para.kept.empty())
            continue;
        // A kept item's offset counts from its paragraph's start, so an item at offset 5 in a
        // paragraph starting at 120 anchors its shapes at 125.
        const model::CharPos start = doc.paragraphStart(model::ParaIndex(p));
        for (const model::KeptAt& k : para.kept)
            if (k.item->kind == model::KeptItem::Before)
                readShapes(k.item->content.rtf, model::CharPos(start.v + k.offset), out);
    }
    return out;
}

} // namespace richedit::rtf
