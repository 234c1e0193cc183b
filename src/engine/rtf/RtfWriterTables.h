#pragma once

#include "engine/model/Document.h"
#include "engine/model/KeptWords.h"
#include "engine/rtf/RtfOutput.h"

#include <QString>

#include <algorithm>
#include <string_view>

#include <cstdint>
#include <map>
#include <tuple>
#include <unordered_map>
#include <vector>

namespace richedit::rtf::detail {

using model::forEachKeptWord;
using model::forEachKeptWordSpan;

// One entry of the font table.
struct FontEntry {
    QString face;
    uint8_t charSet = 0;
    uint8_t pitchAndFamily = 0;
    QString alternative; // the stand-in named for a missing font
};

// The part of [from, to) that one paragraph contributes: text [begin, textEnd) and, when
// `mark` is set, its paragraph mark.
struct Piece {
    model::ParaIndex index;
    const model::Paragraph* para = nullptr;
    int32_t begin = 0;
    int32_t textEnd = 0;
    bool mark = false;
};

// [from, to) of a document as the writer sees it. A range that reaches the end of the text
// takes the final paragraph's mark too, so that the final paragraph's formats are written.
struct WriteRange {
    model::CharPos from;
    model::CharPos to; // exclusive; end() + 1 when the final mark is included
    bool empty = true;
};
WriteRange clampRange(const model::Document& doc, model::CharPos from, model::CharPos to);

template <class F> void forEachPiece(const model::Document& doc, const WriteRange& range, F&& f) {
    if (range.empty)
        return;
    model::ParaIndex p = doc.paragraphAt(range.from);
    model::CharPos start = doc.paragraphStart(p);
    while (start < range.to && p.v < doc.paragraphCount()) {
        const model::Paragraph& para = doc.paragraph(p);
        const int32_t len = para.length();
        Piece piece;
        piece.index = p;
        piece.para = &para;
        piece.begin = std::max(0, range.from - start);
        const int32_t b = std::min(len, range.to - start);
        piece.mark = b == len;
        piece.textEnd = piece.mark ? len - 1 : b;
        if (!f(piece))
            return;
        start += len;
        ++p;
    }
}

// The tables written before the body: fonts, colours and the heading styles in use, collected
// from the range in first-use order, with each character format's references into them.
class WriterTables {
public:
    static constexpr int32_t kNone = -1;

    struct FormatRefs {
        int32_t font = kNone;  // kNone until the format was met
        int32_t textColor = 0; // \cf index, 0 automatic
        int32_t backColor = 0; // \highlight index, 0 automatic
    };

    void collect(const model::Document& doc, const WriteRange& range);

    const FormatRefs& refs(model::CharFormatId id) const { return refs_[id]; }
    const std::vector<FontEntry>& fonts() const { return fonts_; }
    int32_t symbolFont() const { return symbolFont_; }
    bool ansiFont(int32_t font) const;
    // How text in the font is escaped (RtfOutput's modes): Windows-1252 for an ANSI font; for a
    // font of the default character set also \uN before each such byte; Unicode otherwise.
    unsigned textMode(int32_t font) const;
    // The first run's language, 0 when the range is empty.
    uint32_t firstLcid() const { return firstLcid_; }

    // Registers the fonts and colours that kept content refers to.
    void addKept(const model::KeptRtf& kept);
    // The numbers kept content's references take in the tables written.
    int32_t keptFont(const model::KeptSource* source, int number) const;
    int32_t keptColour(const model::KeptSource* source, int number) const;

    // The number of a colour that a table row uses (registered by collect), 0 when absent.
    int32_t colourIndex(uint32_t rgb) const {
        const auto it = colourIndex_.find(rgb & 0x00FFFFFFu);
        return it == colourIndex_.end() ? 0 : it->second;
    }

    uint32_t colourAt(int32_t index) const {
        return index > 0 && size_t(index) <= colours_.size() ? colours_[size_t(index - 1)] : 0;
    }

    // withStyleSheet false: the document brings its own style sheet.
    void write(RtfOutput& out, bool withStyleSheet = true) const;

private:
    void addFormat(model::CharFormatId id, const model::CharFormat& f);
    void addRow(const model::TableRow& row);
    int32_t font(const QString& face, uint8_t charSet, uint8_t pitchAndFamily,
                 const QString& alternative = QString());
    int32_t colour(uint32_t rgb);

    std::vector<FormatRefs> refs_;
    std::vector<FontEntry> fonts_;
    std::map<std::tuple<QString, uint8_t, uint8_t, QString>, int32_t> fontIndex_;
    std::vector<uint32_t> colours_;
    std::unordered_map<uint32_t, int32_t> colourIndex_;
    uint16_t headings_ = 0; // bit n: heading n in use
    int32_t symbolFont_ = kNone;
    uint32_t firstLcid_ = 0;
    bool sawRun_ = false;
    std::unordered_map<const model::KeptSource*, std::unordered_map<int, int32_t>> keptFonts_;
    std::unordered_map<const model::KeptSource*, std::unordered_map<int, int32_t>> keptColours_;
};

// What of kept content's references a writer may write: style and list references only refer to
// the style sheet and list table written, so those of other documents are left out.
struct KeptFilter {
    const model::KeptSource* styles = nullptr; // the source of the style sheet written
    const model::KeptSource* lists = nullptr;  // the source of the list table written
    bool listItem = true;                      // false: the paragraph is no longer numbered
};

// Writes kept RTF with its font and colour references renumbered into the written tables.
void writeKept(RtfOutput& out, const model::KeptRtf& kept, const WriterTables& tables,
               const KeptFilter& filter);
bool isFontWord(std::string_view word);
bool isColourWord(std::string_view word);
bool keptHasWord(const QByteArray& rtf, std::string_view word);

// The heading level (1..9) of a paragraph style, 0 when it is not a heading.
inline int headingLevel(int16_t style) {
    return style <= -2 && style >= -10 ? -style - 1 : 0;
}

} // namespace richedit::rtf::detail
