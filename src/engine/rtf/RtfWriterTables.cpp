/*
 * Builds the font, colour and heading-style tables that a document range is written with, and maps
 * references into them. collect walks the range's pieces and registers, in first-use order, each
 * character format's font and colours, the colours of table rows, and the fonts and colours that
 * kept RTF refers to. write then emits the tables, and writeKept renumbers kept RTF's references
 * through keptFont and keptColour, so collect or addKept must run before either. canonicalKept
 * uses the same steps to spell kept RTF with its font and colour numbers replaced by what they
 * name.
 */
#include "engine/rtf/RtfWriterTables.h"

#include "engine/rtf/RtfKept.h"

namespace richedit::rtf::detail {

namespace {

constexpr uint8_t kAnsiCharSet = 0;
constexpr uint8_t kDefaultCharSet = 1;
constexpr uint8_t kSymbolCharSet = 2;

// The high nibble of pitchAndFamily is the font family: 0x22 has family 2 and writes \fswiss.
// Unknown families write \fnil.
const char* familyWord(uint8_t pitchAndFamily) {
    switch (pitchAndFamily >> 4) {
    case 1:
        return "froman";
    case 2:
        return "fswiss";
    case 3:
        return "fmodern";
    case 4:
        return "fscript";
    case 5:
        return "fdecor";
    default:
        return "fnil";
    }
}

} // namespace

// These are the control words whose number is a font table index, and so must be renumbered when
// kept RTF is written with other tables.
bool isFontWord(std::string_view w) {
    return w == "f" || w == "af" || w == "pnf" || w == "stshfdbch" || w == "stshfloch" ||
           w == "stshfhich" || w == "stshfbi";
}

bool isColourWord(std::string_view w) {
    return w == "cf" || w == "cb" || w == "highlight" || w == "chcbpat" || w == "chcfpat" ||
           w == "cbpat" || w == "cfpat" || w == "brdrcf" || w == "clcbpat" || w == "clcfpat" ||
           w == "clcbpatraw" || w == "clcfpatraw" || w == "trcbpat" || w == "trcfpat" ||
           w == "ulc" || w == "pncf" || w == "tscellcbpat" || w == "tscellcfpat";
}

// For each source, records every font and colour number the kept RTF uses, mapped to its index in
// these tables. The first occurrence wins, and words without a number are ignored. A font number
// missing from the source's table gets no entry, so keptFont later gives 0 for it.
void WriterTables::addKept(const model::KeptRtf& kept) {
    if (kept.empty() || !kept.source)
        return;
    const model::KeptSource* src = kept.source.get();
    auto& fonts = keptFonts_[src];
    auto& colours = keptColours_[src];
    forEachKeptWord(kept.rtf, [&](std::string_view w, bool has, int32_t n) {
        if (!has)
            return;
        if (isFontWord(w)) {
            if (fonts.count(n))
                return;
            const auto it = src->fonts.constFind(n);
            if (it != src->fonts.constEnd())
                fonts.emplace(n, font(it->face, it->charSet, it->pitchAndFamily));
        } else if (isColourWord(w)) {
            // Colour 0 is the source's automatic colour, and numbers past its table are unknown.
            // Both stay unmapped, so keptColour returns 0, the automatic colour, for them.
            if (colours.count(n) || n <= 0 || size_t(n) >= src->colors.size())
                return;
            const auto& [automatic, rgb] = src->colors[size_t(n)];
            // An automatic source entry also maps to 0 rather than to an RGB entry.
            colours.emplace(n, automatic ? 0 : colour(rgb));
        }
    });
}

// Returns 0, the first written font, when the source or the number was never registered by
// addKept.
int32_t WriterTables::keptFont(const model::KeptSource* source, int number) const {
    const auto s = keptFonts_.find(source);
    if (s == keptFonts_.end())
        return 0;
    const auto it = s->second.find(number);
    return it == s->second.end() ? 0 : it->second;
}

// Works like keptFont, but here 0 means the automatic colour.
int32_t WriterTables::keptColour(const model::KeptSource* source, int number) const {
    const auto s = keptColours_.find(source);
    if (s == keptColours_.end())
        return 0;
    const auto it = s->second.find(number);
    return it == s->second.end() ? 0 : it->second;
}

// Scans every word and reports whether any has exactly this name, with or without a number.
bool keptHasWord(const QByteArray& rtf, std::string_view word) {
    bool found = false;
    forEachKeptWord(rtf, [&](std::string_view w, bool, int32_t) { found = found || w == word; });
    return found;
}

// Copies kept RTF through unchanged between the words it rewrites. Font and colour references get
// their new numbers. References to a style sheet or list table other than the one being written
// are dropped. Example: a kept \cf2 whose source colour 2 was registered as entry 1 is written as
// \cf1 followed by a space as delimiter.
void writeKept(RtfOutput& out, const model::KeptRtf& kept, const WriterTables& tables,
               const KeptFilter& filter) {
    if (kept.empty())
        return;
    const model::KeptSource* src = kept.source.get();
    // Style references stay only when the style sheet written comes from this kept text's own
    // source. List references also need the paragraph to still be a list item.
    const bool styles = src && src == filter.styles;
    const bool lists = src && src == filter.lists && filter.listItem;
    qsizetype copied = 0; // bytes before this are written
    // Flushes the untouched bytes between the last rewritten word and `to`. Callers then move
    // `copied` past the word they replaced.
    auto copyTo = [&](qsizetype to) {
        if (to > copied)
            out.raw(std::string_view(kept.rtf.constData() + copied, size_t(to - copied)));
        copied = to;
    };
    forEachKeptWordSpan(
        kept.rtf, [&](std::string_view w, bool has, int32_t n, qsizetype begin, qsizetype end) {
            if (has && isFontWord(w)) {
                copyTo(begin);
                out.word(w, tables.keptFont(src, n));
                out.raw(' ');
                copied = end;
            } else if (has && isColourWord(w)) {
                copyTo(begin);
                out.word(w, tables.keptColour(src, n));
                out.raw(' ');
                copied = end;
            } else if ((!styles && (w == "s" || w == "cs" || w == "ds" || w == "ts")) ||
                       (!lists && w == "ls")) {
                copyTo(begin);
                copied = end; // a reference to a table that is not written
            }
        });
    // Copies the tail that follows the last rewritten word.
    copyTo(kept.rtf.size());
}

// Clamps from into [0, end]. An inverted range, or an empty one before the end, comes back empty.
// A range reaching end or beyond ends at end + 1 so that it takes the final mark. Example: with
// end 10, (4, 20) gives [4, 11), and (10, 10) gives [10, 11), which is just the final paragraph's
// mark.
WriteRange clampRange(const model::Document& doc, model::CharPos from, model::CharPos to) {
    const model::CharPos end = doc.end();
    WriteRange r;
    from = std::clamp(from, model::CharPos(0), end);
    if (to < from || (to == from && to < end))
        return r;
    r.from = from;
    r.to = to >= end ? end + 1 : to;
    r.empty = false;
    return r;
}

void WriterTables::collect(const model::Document& doc, const WriteRange& range) {
    // One FormatRefs per character format, reset so that every format counts as not yet met.
    refs_.assign(doc.charFormats().size(), FormatRefs{});
    bool bullets = false;
    forEachPiece(doc, range, [&](const Piece& piece) {
        const model::ParaFormat& pf = doc.paraFormats()[piece.para->format];
        if (const int level = headingLevel(pf.style))
            headings_ |= uint16_t(1u << level);
        if (pf.numbering == PFN_BULLET)
            bullets = true;
        addKept(pf.kept);
        if (pf.row)
            addRow(*pf.row);
        // Kept items at offsets inside the piece's text are registered. An item at or past textEnd
        // counts only when the piece includes the paragraph mark.
        for (const model::KeptAt& k : piece.para->kept)
            if (k.offset >= piece.begin && (k.offset < piece.textEnd || piece.mark))
                addKept(k.item->content);
        // When the mark is included, runs are scanned up to the whole paragraph length, so the
        // mark's own run format is registered too.
        const int32_t end = piece.mark ? piece.para->length() : piece.textEnd;
        int32_t at = 0;
        for (const model::Run& run : piece.para->runs) {
            const int32_t runEnd = at + run.length;
            // A run counts when it overlaps [begin, end). Example with begin 3 and end 8: a run at
            // 0 of length 3 is skipped (runEnd 3 is not past 3), a run at 3 of length 5 counts,
            // and the loop stops after it.
            if (runEnd > piece.begin && at < end)
                addFormat(run.format, doc.charFormats()[run.format]);
            at = runEnd;
            if (at >= end)
                break;
        }
        return true;
    });
    addKept(doc.kept().tables);
    addKept(doc.kept().format);
    // An empty range registers no fonts, so the default character format's font is added to make
    // sure font 0 exists.
    if (fonts_.empty()) {
        const model::CharFormat f;
        font(f.face, f.charSet, f.pitchAndFamily);
    }
    // The Symbol font for bullets is registered after all other fonts, so its index follows
    // theirs. Without bullets, symbolFont stays kNone.
    if (bullets)
        symbolFont_ = font(QStringLiteral("Symbol"), kSymbolCharSet, 0);
}

// The first run met sets firstLcid, even when its format was already registered. A format whose
// font is no longer kNone has been handled before, so its font, kept content and colours are
// registered once per format. Automatic colours leave the refs at 0.
void WriterTables::addFormat(model::CharFormatId id, const model::CharFormat& f) {
    FormatRefs& r = refs_[id];
    if (!sawRun_) {
        sawRun_ = true;
        firstLcid_ = f.lcid;
    }
    if (r.font != kNone)
        return;
    r.font = font(f.face, f.charSet, f.pitchAndFamily, f.faceAlternative);
    addKept(f.kept);
    addKept(f.field);
    if (!(f.effects & CFE_AUTOCOLOR))
        r.textColor = colour(f.textColor);
    if (!(f.effects & CFE_AUTOBACKCOLOR))
        r.backColor = colour(f.backColor);
}

// Registers the colours that writeRowDefinition later looks up with colourIndex. Invisible or
// automatic borders and automatic shading are never written, so they add no entry.
void WriterTables::addRow(const model::TableRow& row) {
    addKept(row.kept);
    for (const model::TableBorder& b : row.borders)
        if (b.visible() && !b.autoColor)
            colour(b.color);
    for (const model::TableCell& cell : row.cells) {
        addKept(cell.kept);
        for (const model::TableBorder& b : cell.borders)
            if (b.visible() && !b.autoColor)
                colour(b.color);
        if (!cell.autoShade)
            colour(cell.shadeColor);
    }
}

// Returns the existing index for an identical face, character set, pitch and alternative.
// Otherwise it appends an entry, so indices follow first use.
int32_t WriterTables::font(const QString& face, uint8_t charSet, uint8_t pitchAndFamily,
                           const QString& alternative) {
    // A font named with a stand-in is its own entry, so that every run that reads it back has
    // the stand-in and none other does.
    const auto key = std::make_tuple(face, charSet, pitchAndFamily, alternative);
    const auto it = fontIndex_.find(key);
    if (it != fontIndex_.end())
        return it->second;
    const auto index = int32_t(fonts_.size());
    fonts_.push_back({face, charSet, pitchAndFamily, alternative});
    fontIndex_.emplace(key, index);
    return index;
}

int32_t WriterTables::colour(uint32_t rgb) {
    // Only the low 24 bits are the colour, so values that differ only in the top byte share one
    // entry.
    rgb &= 0x00FFFFFFu;
    const auto it = colourIndex_.find(rgb);
    if (it != colourIndex_.end())
        return it->second;
    colours_.push_back(rgb);
    // Example: the first colour registered gets 1 and the second distinct one gets 2. colourAt(1)
    // gives back the first.
    const auto index = int32_t(colours_.size()); // entry 0 is the automatic colour
    colourIndex_.emplace(rgb, index);
    return index;
}

// An index outside the table, kNone included, is treated as ANSI.
bool WriterTables::ansiFont(int32_t font) const {
    if (font < 0 || size_t(font) >= fonts_.size())
        return true;
    const uint8_t cs = fonts_[size_t(font)].charSet;
    return cs == kAnsiCharSet || cs == kDefaultCharSet;
}

unsigned WriterTables::textMode(int32_t font) const {
    // Text in the symbol character set is written as bytes, and text in any other non-ANSI set as
    // Unicode.
    if (!ansiFont(font)) {
        const bool symbols =
            size_t(font) < fonts_.size() && fonts_[size_t(font)].charSet == kSymbolCharSet;
        return symbols ? RtfOutput::SymbolBytes : RtfOutput::Unicode;
    }
    const bool defaultSet = font >= 0 && size_t(font) < fonts_.size() &&
                            fonts_[size_t(font)].charSet == kDefaultCharSet;
    return defaultSet ? RtfOutput::Ansi | RtfOutput::UnicodeFirst : RtfOutput::Ansi;
}

// Writes \fonttbl and \colortbl. When headings are in use and withStyleSheet is set, it also
// writes a style sheet with Normal as \s0 and one "heading N" entry numbered \sN for each level
// used.
void WriterTables::write(RtfOutput& out, bool withStyleSheet) const {
    out.raw("{\\fonttbl");
    for (size_t i = 0; i < fonts_.size(); ++i) {
        const FontEntry& f = fonts_[i];
        out.open();
        out.word("f", int64_t(i));
        out.word(familyWord(f.pitchAndFamily));
        // The low two bits are the pitch. A pitch of 0 writes no \fprq.
        if (f.pitchAndFamily & 3)
            out.word("fprq", f.pitchAndFamily & 3);
        out.word("fcharset", f.charSet);
        // A semicolon would end the name early.
        QString face = f.face;
        face.replace(u';', u',');
        // Symbol byte mode is masked out so that the face name is written as text, never as symbol
        // bytes.
        out.text(face, textMode(int32_t(i)) & ~RtfOutput::SymbolBytes);
        if (!f.alternative.isEmpty()) {
            QString alternative = f.alternative;
            alternative.replace(u';', u',');
            out.raw("{\\*\\falt ");
            out.text(alternative, textMode(int32_t(i)) & ~RtfOutput::SymbolBytes);
            out.raw("}");
        }
        out.raw(";}");
    }
    out.close();
    out.newline();

    // The lone semicolon is entry 0, the automatic colour, which is why colour() numbers its
    // entries from 1.
    out.raw("{\\colortbl ;");
    for (const uint32_t c : colours_) {
        // The low byte is red and the third byte is blue: 0x0000FF writes \red255\green0\blue0.
        out.word("red", c & 0xFF);
        out.word("green", (c >> 8) & 0xFF);
        out.word("blue", (c >> 16) & 0xFF);
        out.raw(';');
    }
    out.close();
    out.newline();

    // headingLevel yields only levels 1..9, so only bits 1 to 9 of headings_ can be set.
    if (headings_ && withStyleSheet) {
        out.raw("{\\stylesheet{\\s0 Normal;}");
        for (int level = 1; level <= 9; ++level) {
            if (!(headings_ & (1u << level)))
                continue;
            out.open();
            out.word("s", level);
            out.raw(" heading ");
            out.raw(char('0' + level));
            out.raw(";}");
        }
        out.close();
        out.newline();
    }
}

} // namespace richedit::rtf::detail

namespace richedit::rtf {

using detail::isColourWord;
using detail::isFontWord;

// Spells kept RTF in a form that does not depend on its source's table numbering. Font references
// become \word"face",charset,pitchAndFamily, and colour references become \word# followed by the
// stored colour in hex, or -1 for automatic. Example: a colour registered as 0x0000FF gives
// \cf#ff, and \cf0 gives \cf#-1. Kept texts that differ only in how their sources numbered fonts
// and colours therefore yield the same bytes.
QByteArray canonicalKept(const model::KeptRtf& kept) {
    // Written with tables of its own, then each renumbered reference spelled out.
    detail::WriterTables tables;
    tables.addKept(kept);
    BufferSink sink;
    {
        detail::RtfOutput out(sink);
        // The filter names the kept text's own source for both styles and lists, so writeKept
        // drops no style or list references.
        detail::KeptFilter all;
        all.styles = all.lists = kept.source.get();
        detail::writeKept(out, kept, tables, all);
        // Flushing before the scope ends leaves the whole output in sink.bytes for the scan below.
        out.flush();
    }
    QByteArray result;
    const model::KeptSource* src = kept.source.get();
    QByteArray& bytes = sink.bytes;
    qsizetype at = 0;
    while (at < bytes.size()) {
        const char c = bytes[at];
        if (c != '\\') {
            result.append(c);
            ++at;
            continue;
        }
        // A control word is read as its letters, then an optional number made of digits and minus
        // signs. toInt gives 0 for an empty number.
        qsizetype end = at + 1;
        while (end < bytes.size() && QChar::isLetter(uchar(bytes[end])))
            ++end;
        const QByteArray word = bytes.mid(at + 1, end - at - 1);
        qsizetype numEnd = end;
        while (numEnd < bytes.size() &&
               (QChar::isDigit(uchar(bytes[numEnd])) || bytes[numEnd] == '-'))
            ++numEnd;
        const int n = bytes.mid(end, numEnd - end).toInt();
        // Only numbered font and colour words are rewritten, and only when the kept text has a
        // source. Every other word is copied as written, with its number.
        if (src && (isFontWord(std::string_view(word.constData(), size_t(word.size())))) &&
            numEnd > end) {
            const auto& fonts = tables.fonts();
            // A number outside the table, as when no font was registered, spells an empty face
            // with zero character set and pitch.
            const auto& f = size_t(n) < fonts.size() ? fonts[size_t(n)] : detail::FontEntry{};
            result.append('\\').append(word).append("\"").append(f.face.toUtf8()).append("\",");
            result.append(QByteArray::number(f.charSet))
                .append(',')
                .append(QByteArray::number(f.pitchAndFamily));
        } else if (src && isColourWord(std::string_view(word.constData(), size_t(word.size()))) &&
                   numEnd > end) {
            result.append('\\').append(word).append('#').append(
                QByteArray::number(n == 0 ? -1 : qint64(tables.colourAt(n)), 16));
        } else {
            result.append(bytes.mid(at, numEnd - at));
        }
        at = numEnd;
        // An empty word is a control symbol such as \{ or \\. Its single character is copied here
        // so that it is not read as the start of a new word.
        if (word.isEmpty() && at < bytes.size()) {
            result.append(bytes[at]); // a control symbol
            ++at;
        }
    }
    return result;
}

} // namespace richedit::rtf
