#pragma once

#include "engine/layout/ParagraphFrame.h"
#include "engine/layout/TextMeasurer.h"
#include "engine/model/Document.h"

#include <QString>

#include <optional>
#include <vector>

namespace richedit::layout {

using model::Twips;

// A point in a layout, twips from its top left.
struct TwipsPoint {
    Twips x;
    Twips y;
    friend bool operator==(const TwipsPoint&, const TwipsPoint&) = default;
};

// The leaders a tab stop may carry, as a tab entry keeps them in its top four bits.
enum TabLeader : uint8_t {
    LeaderNone = 0,
    LeaderDots = 1,
    LeaderDashes = 2,
    LeaderLine = 3,
    LeaderThick = 4,
    LeaderEquals = 5
};

// One line of a laid-out paragraph.
struct LineBox {
    int32_t start = 0;  // offset of its first character in the paragraph
    int32_t length = 0; // characters, a closing U+000B or paragraph mark included
    Twips top;          // from the paragraph's top
    Twips height;
    Twips baseline;           // from the line's top
    Twips left;               // x of the first character
    Twips right;              // x after the last character that is not trailing white space
    Twips penEnd;             // x after the last character, trailing white space included
    bool forcedBreak = false; // ended by U+000B
    bool lastLine = false;    // holds the paragraph mark

    int32_t end() const { return start + length; }
};

// What a paragraph is laid out from.
struct ParagraphSource {
    const model::Paragraph* paragraph = nullptr;
    const model::FormatTable<model::CharFormat>* charFormats = nullptr;
    const model::ParaFormat* format = nullptr;
    QString numberText;            // shown in the hanging indent of the first line; empty for none
    int32_t defaultTabWidth = 720; // twips between the stops that follow the paragraph's own
    // For an item of a document's list, what follows its label: a tab goes to the hanging
    // indent, or to the next default stop when the label reaches past it. Without a list the
    // label sits in the hanging indent and a longer one pushes the text.
    std::optional<model::ListFollow> listFollow = std::nullopt;
    // Contextual spacing: the space before or after is left out next to a paragraph of the same
    // style.
    bool noSpaceBefore = false;
    bool noSpaceAfter = false;
    // The paragraph shares its border frame with the one above or below: no border and no
    // border space between them, and the fill runs on through the space between.
    bool joinAbove = false;
    bool joinBelow = false;
};

// A paragraph broken into lines at a width, everything in twips: positions of every character,
// line heights and baselines, and the number or bullet before the first line.
class ParagraphLayout {
public:
    static ParagraphLayout build(const ParagraphSource& source, Twips width,
                                 TextMeasurer& measurer);

    const std::vector<LineBox>& lines() const { return lines_; }
    int32_t lineCount() const { return int32_t(lines_.size()); }
    const LineBox& line(int32_t i) const { return lines_[size_t(i)]; }
    // Height with the space before and after.
    Twips height() const { return height_; }
    Twips width() const { return width_; }
    int32_t length() const { return int32_t(x_.size()); }

    // The line holding the character at offset (a character at a wrap starts the next line).
    int32_t lineOfOffset(int32_t offset) const;
    // Where the caret before the character at offset stands: its left edge, or its right edge
    // when it reads right to left.
    Twips xOfOffset(int32_t offset) const;
    // Where a character is seen: its left and right edges on its line, and whether it reads
    // right to left. Without right-to-left text the left edge is xOfOffset.
    Twips visualLeft(int32_t offset) const;
    Twips visualRight(int32_t offset) const;
    bool rightToLeftAt(int32_t offset) const;
    // Whether the paragraph holds text of both directions or reads right to left: its
    // characters are then not in logical order along their lines.
    bool bidirectional() const { return !levels_.empty(); }
    // Whether the paragraph itself reads right to left.
    bool rightToLeft() const { return rightToLeft_; }
    // Top left of the character at offset, from the paragraph's top left.
    TwipsPoint positionOf(int32_t offset) const;
    // The offset nearest to a point (the paragraph mark and a closing U+000B are not chosen
    // unless the line holds nothing else).
    int32_t offsetAt(TwipsPoint point) const;
    int32_t offsetInLine(int32_t line, Twips x) const;

    // The paragraph's borders and shading and where they stand; null for a paragraph without.
    const FrameBox* frame() const { return frame_ ? &*frame_ : nullptr; }

    const QString& numberText() const { return numberText_; }
    Twips numberX() const { return numberX_; }

    // Moves the paragraph within the space it is laid out in: a paragraph in a table cell stands
    // at its cell's place in the row, and its lines and characters say so.
    void place(Twips dx, Twips dy);

    // The leader of the stop the tab at offset went to: none for a default stop, for the
    // hanging indent and for any character that is not a tab.
    TabLeader tabLeader(int32_t offset) const;

private:
    struct LeaderAt {
        int32_t offset;
        TabLeader leader;
    };

    std::vector<LineBox> lines_;
    std::vector<LeaderAt> leaders_; // tabs with a leader, by offset
    std::vector<int32_t> x_;        // left edge of each character, twips
    // Only for bidirectional paragraphs: each character's embedding level and width.
    std::vector<uint8_t> levels_;
    std::vector<int32_t> w_;
    Twips height_;
    Twips width_;
    QString numberText_;
    Twips numberX_;
    bool rightToLeft_ = false;
    std::optional<FrameBox> frame_;
};

} // namespace richedit::layout
