/*
 * Writes a document range as Rich Text Format. writeRtf collects the font, colour and list tables
 * for the range and writes them, the kept style and document groups and the info group, then hands
 * each paragraph piece to a BodyWriter. BodyWriter tracks what the output already has in effect:
 * the paragraph format, table level and list number behind the last \pard, and the character
 * format behind the last \plain. It restates only what changed. Table rows are written as rows
 * only when the range holds them whole; links and kept fields become field groups, and embedded
 * objects become picture or object groups.
 */
#include "engine/rtf/RtfWriter.h"

#include "engine/model/ListLabels.h"
#include "engine/model/ListNumbers.h"
#include "engine/model/PictureObject.h"
#include "engine/rtf/RtfOutput.h"
#include "engine/rtf/RtfWriterLists.h"
#include "engine/rtf/RtfWriterRows.h"
#include "engine/rtf/RtfWriterTables.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace richedit::rtf {

namespace {

using detail::forEachKeptWord;
using detail::headingLevel;
using detail::keptHasWord;
using detail::numbered;
using detail::Piece;
using detail::RtfOutput;
using detail::WriteRange;
using detail::WriterLists;
using detail::WriterTables;
using model::CharFormat;
using model::CharFormatId;
using model::ParaFormat;
using model::ParaFormatId;

// Marks that no character format is known to be in effect, so the next useFormat call writes one
// in full.
constexpr CharFormatId kNoCharFormat = UINT32_MAX;
constexpr ParaFormatId kNoParaFormat = UINT32_MAX;

// ---- Numbers of numbered paragraphs ----

std::string letters(int32_t n, char first) {
    // 1 -> a, 26 -> z, 27 -> aa, 28 -> bb ...
    const int32_t repeat = std::min<int32_t>((n - 1) / 26 + 1, 64);
    // The letter repeats once per pass through the alphabet, capped at 64 copies; n = 28 gives
    // repeat (27 / 26) + 1 = 2 and letter first + 27 % 26 = 'b', so "bb".
    return std::string(size_t(repeat), char(first + (n - 1) % 26));
}

// The text a numbered paragraph shows before its tab: "3.", "(c)", "iv)" ...
std::string numberLabel(const ParaFormat& f, int32_t n) {
    // The digits come from the numbering kind; decimal is the fallback for every kind not listed,
    // bullets included.
    std::string digits;
    switch (f.numbering) {
    case PFN_LCLETTER:
        digits = letters(n, 'a');
        break;
    case PFN_UCLETTER:
        digits = letters(n, 'A');
        break;
    case PFN_LCROMAN:
        digits = model::romanNumeral(n, false).toStdString();
        break;
    case PFN_UCROMAN:
        digits = model::romanNumeral(n, true).toStdString();
        break;
    default:
        digits = std::to_string(n);
        break;
    }
    // Only the style bits 0x0F00 choose the punctuation; an unlisted style gets a closing
    // parenthesis. For example, PFNS_PARENS with PFN_LCROMAN and n = 4 gives "(iv)".
    switch (f.numberingStyle & 0x0F00) {
    case PFNS_PARENS:
        return "(" + digits + ")";
    case PFNS_PERIOD:
        return digits + ".";
    case PFNS_PLAIN:
        return digits;
    case PFNS_NONUMBER:
        return {};
    default:
        return digits + ")";
    }
}

// Maps the numbering kind to the \pn group's control word; every other kind is written as decimal.
const char* numberingWord(uint16_t numbering) {
    switch (numbering) {
    case PFN_LCLETTER:
        return "pnlcltr";
    case PFN_UCLETTER:
        return "pnucltr";
    case PFN_LCROMAN:
        return "pnlcrm";
    case PFN_UCROMAN:
        return "pnucrm";
    default:
        return "pndec";
    }
}

// Links are written as HYPERLINK fields; the addresses that automatic URL detection linked stay
// plain text, as they were typed, and are found again when the document is read.
bool writesField(const CharFormat& f) {
    // A link made by URL detection with no kept field data is written as plain text; a kept
    // field's data makes a field even without the link effect.
    return ((f.effects & CFE_LINK) && !f.autoLink) || !f.field.empty();
}

// Whether two runs' formats belong to the same field.
bool sameField(const CharFormat& a, const CharFormat& b) {
    // Kept field instructions decide when either run has them, so a linked run never merges with a
    // kept field; otherwise two links match only with equal targets, and two empty targets match.
    if (!a.field.empty() || !b.field.empty())
        return a.field == b.field;
    return a.linkTarget == b.linkTarget;
}

// ---- The body ----

class BodyWriter {
public:
    // When the document keeps its own style sheet, the filter gets it; paraProperties and every
    // kept group written through kept() then keep the document's style references.
    BodyWriter(const model::Document& doc, const WriterTables& tables, const WriterLists& lists,
               RtfOutput& out, const WriteOptions& options, const WriteRange& range)
        : doc_(doc), tables_(tables), lists_(lists), out_(out), options_(options), counter_(doc),
          labels_(doc), range_(range) {
        const model::DocumentKept& kept = doc.kept();
        if (kept.hasStyleSheet)
            filter_.styles = kept.tables.source.get();
    }

    // Writes one paragraph piece: the row definition if a whole row starts here, then the
    // properties, label, text and, if the piece holds it, the mark. The result is the output's
    // state.
    bool paragraph(const Piece& piece);

private:
    const CharFormat& charFormat(CharFormatId id) const { return doc_.charFormats()[id]; }

    void startParagraph(const Piece& piece, const ParaFormat& pf, int level);
    int writtenLevel(const Piece& piece, const ParaFormat& pf);
    void paraProperties(const ParaFormat& pf);
    void numberingText(const Piece& piece, const ParaFormat& pf);
    void listText(const QString& label);
    void numberingGroup(const ParaFormat& pf);

    void content(const Piece& piece, unsigned extraMode);
    int32_t linkEnd(const model::Paragraph& para, size_t run, int32_t runStart, int32_t end) const;
    void field(const model::Paragraph& para, size_t& run, int32_t& runStart, int32_t& at,
               int32_t end, unsigned extraMode);
    void runText(const model::Paragraph& para, CharFormatId format, int32_t from, int32_t to,
                 unsigned extraMode);
    void runPart(const model::Paragraph& para, int32_t from, int32_t to, unsigned mode);
    void useFormat(CharFormatId id);
    unsigned textMode(CharFormatId id) const { return tables_.textMode(tables_.refs(id).font); }

    void object(const model::EmbeddedObject* object);
    // All kept groups go through the one filter, so its style and list-item settings apply to
    // whatever is written next.
    void kept(const model::KeptRtf& content) { writeKept(out_, content, tables_, filter_); }
    // The items anchored at `offset` of the kind (after the character or before it), of those
    // in [from, to) of the paragraph's list.
    void anchors(const model::Paragraph& para, int32_t offset, bool mark, size_t from = 0,
                 size_t to = SIZE_MAX);
    void picture(const model::PictureObject& pic);
    void oleObject(const model::OleObjectData& ole);

    const model::Document& doc_;
    const WriterTables& tables_;
    const WriterLists& lists_;
    RtfOutput& out_;
    const WriteOptions& options_;
    // Counts the old-style numbered paragraphs for the \pntext labels.
    detail::SimpleCounter counter_;
    // Gives the labels of list paragraphs for \listtext.
    model::ListLabels labels_;
    WriteRange range_;
    int32_t lastList_ = 0; // the list number written with the paragraph properties in effect
    CharFormatId current_ = kNoCharFormat;
    // Kept so that useFormat can write \nosupersub before the next \plain.
    bool supersub_ = false; // the current format raises or lowers its text
    // With kNoParaFormat, the first piece never matches, so it always starts with \pard.
    ParaFormatId lastPara_ = kNoParaFormat;
    int lastLevel_ = 0;
    detail::KeptFilter filter_;
    // The outer table row the paragraphs being written belong to: its first and last
    // paragraphs, and whether the range holds it whole (a part of a row is written as text).
    int32_t rowFirst_ = -1;
    // Starts at -1 with rowFirst_, so the first table paragraph always falls outside the cached
    // row and triggers a scan.
    int32_t rowLast_ = -1;
    // False means every paragraph of the row is written at level 0, without \intbl or cell and row
    // marks.
    bool rowWhole_ = false;
};

bool BodyWriter::paragraph(const Piece& piece) {
    // The table level decides how marks are written; for a row written as text, every table mark
    // counts as None.
    const ParaFormat& pf = doc_.paraFormats()[piece.para->format];
    const int level = writtenLevel(piece, pf);
    const model::TableMark mark = level > 0 ? pf.tableMark : model::TableMark::None;
    const model::Paragraph& para = *piece.para;
    // At level 0, a row-end paragraph of length 1 holds only its mark; with nothing kept on it,
    // writing \par there would add an empty paragraph.
    if (pf.tableMark == model::TableMark::RowEnd && level == 0 && para.length() == 1 &&
        para.kept.empty())
        return out_.ok(); // the end of a row not written as one holds nothing
    // rowFirst_ was just updated by writtenLevel, so this holds only for the first piece of a
    // whole outer row.
    if (level > 0 && piece.index.v == rowFirst_) {
        // The row's definition comes first, for the readers that need it before its cells.
        const ParaFormat& end = doc_.paraFormats()[doc_.paraFormatId(model::ParaIndex(rowLast_))];
        if (end.row)
            writeRowDefinition(out_, *end.row, tables_, filter_);
        out_.newline();
    }
    startParagraph(piece, pf, level);
    content(piece, 0);
    // Text and mark are split across pieces; only a piece that holds the mark writes it, in the
    // format of the paragraph's last run.
    if (piece.mark) {
        useFormat(para.runs.back().format);
        const int32_t at = para.length() - 1;
        const model::KeptItem* section = nullptr;
        size_t sectionIndex = 0;
        // With several section breaks at the mark, the last one found is used; items before and
        // after its index are written around it.
        for (size_t i = 0; i < para.kept.size(); ++i)
            if (para.kept[i].offset == at &&
                para.kept[i].item->kind == model::KeptItem::SectionBreak) {
                section = para.kept[i].item.get();
                sectionIndex = i;
            }
        // Inside a written table row the break is not written; the mark falls through to the cell
        // or row handling below.
        if (section && level == 0) {
            // The mark ends a section: the break and the next section's formatting. Content
            // the document has after its last break (the final mark's) follows the break.
            anchors(para, at, false, 0, sectionIndex);
            kept(section->content);
            anchors(para, at, false, sectionIndex + 1);
            out_.newline();
            return out_.ok();
        }
        // Kept items anchored before the mark come ahead of the control word that ends the
        // paragraph.
        anchors(para, at, false);
        switch (mark) {
        case model::TableMark::None:
            out_.word("par");
            break;
        case model::TableMark::Cell:
            out_.word(level > 1 ? "nestcell" : "cell");
            break;
        case model::TableMark::RowEnd:
            // A nested row end writes its definition inside the ignorable \nesttableprops group,
            // then a \nonesttables group holding a \par.
            if (level > 1) {
                out_.raw("{\\*");
                out_.word("nesttableprops");
                if (pf.row)
                    writeRowDefinition(out_, *pf.row, tables_, filter_);
                out_.word("nestrow");
                out_.close();
                out_.raw("{\\nonesttables\\par}");
            } else {
                if (pf.row)
                    writeRowDefinition(out_, *pf.row, tables_, filter_);
                out_.word("row");
            }
            break;
        }
        out_.newline();
    }
    return out_.ok();
}

int BodyWriter::writtenLevel(const Piece& piece, const ParaFormat& pf) {
    if (pf.tableLevel == 0)
        return 0;
    const int32_t p = piece.index.v;
    // The cached row bounds are reused while paragraphs stay inside them, so each row is scanned
    // once, not once per paragraph.
    if (p > rowLast_ || p < rowFirst_) {
        // A new outer row: find its first paragraph and its end.
        int32_t first = p;
        // Steps back until the previous paragraph is outside any table or ends an outer row;
        // nested row ends (level 2 and up) do not stop the scan.
        while (first > 0) {
            const ParaFormat& prev =
                doc_.paraFormats()[doc_.paraFormatId(model::ParaIndex(first - 1))];
            if (prev.tableLevel == 0 ||
                (prev.tableLevel == 1 && prev.tableMark == model::TableMark::RowEnd))
                break;
            --first;
        }
        int32_t last = p;
        const int32_t count = doc_.paragraphCount();
        // Steps forward to the end mark of the outer row; a level-0 paragraph or the document's
        // end reached first leaves the row without an end.
        while (last < count) {
            const ParaFormat& f = doc_.paraFormats()[doc_.paraFormatId(model::ParaIndex(last))];
            if (f.tableLevel == 0) {
                last = -1; // a row without its end: written as text
                break;
            }
            if (f.tableLevel == 1 && f.tableMark == model::TableMark::RowEnd)
                break;
            ++last;
        }
        if (last >= count)
            last = -1;
        rowFirst_ = first;
        // For a row without an end, rowLast_ becomes p, so each of its paragraphs is scanned again
        // as it comes.
        rowLast_ = last < 0 ? p : last;
        const model::CharPos rowStart = doc_.paragraphStart(model::ParaIndex(first));
        // The range must reach from the row's first character to past the last paragraph's mark; a
        // selection that cuts the row writes it as text.
        rowWhole_ = last >= 0 && range_.from <= rowStart &&
                    range_.to >= doc_.paragraphStart(model::ParaIndex(last)) +
                                     doc_.paragraph(model::ParaIndex(last)).length();
    }
    return rowWhole_ ? pf.tableLevel : 0;
}

// Writes the kept content that belongs before the character at offset (and, for content after
// its marker, after it).
void BodyWriter::anchors(const model::Paragraph& para, int32_t offset, bool after, size_t from,
                         size_t to) {
    // `to` limits the scan to part of the list, so paragraph() can split the mark's items around a
    // section break.
    for (size_t i = from; i < std::min(to, para.kept.size()); ++i) {
        const model::KeptAt& k = para.kept[i];
        if (k.offset != offset)
            continue;
        const model::KeptItem& item = *k.item;
        // Section breaks are written only by paragraph(); only items of the After kind go with
        // after = true, and all other kinds go with false.
        if (item.kind == model::KeptItem::SectionBreak ||
            (item.kind == model::KeptItem::After) != after)
            continue;
        // The marker word stands for the text character that runText left out.
        if (after && !item.markerWord.isEmpty()) {
            out_.word(
                std::string_view(item.markerWord.constData(), size_t(item.markerWord.size())));
        }
        kept(item.content);
    }
}

void BodyWriter::startParagraph(const Piece& piece, const ParaFormat& pf, int level) {
    const int32_t list = lists_.numberOf(piece.index);
    // \pard resets every paragraph property, so everything is restated whenever the format, table
    // level or list number changes.
    const bool changed =
        piece.para->format != lastPara_ || level != lastLevel_ || list != lastList_;
    if (changed) {
        out_.word("pard");
        lastPara_ = piece.para->format;
        lastLevel_ = level;
        lastList_ = list;
        // After \pard the table membership must be stated again; \itap gives the nesting depth
        // above 1.
        if (level > 0)
            out_.word("intbl");
        if (level > 1)
            out_.word("itap", level);
    }
    // The label goes on the paragraph's first piece even when the properties are unchanged, since
    // each numbered paragraph shows its own label.
    if (piece.begin == 0) {
        // The label, for readers that do not number paragraphs themselves.
        if (pf.list)
            listText(labels_.labelOf(piece.index));
        else if (numbered(pf))
            numberingText(piece, pf);
        else if (!pf.listText.isEmpty())
            listText(pf.listText);
    }
    // The \pn group and the properties follow the label, and only after a \pard.
    if (changed) {
        if (numbered(pf))
            numberingGroup(pf);
        paraProperties(pf);
        // List number 0 means the paragraph is not in a written list.
        if (list != 0) {
            out_.word("ls", list);
            if (pf.listLevel != 0)
                out_.word("ilvl", pf.listLevel);
        }
    }
}

void BodyWriter::paraProperties(const ParaFormat& pf) {
    // With the document's style sheet, the kept words carry the style reference; any style
    // reference resets the character format, so the next run states its own.
    if (filter_.styles) {
        // The document's own style sheet is written: its style references stand.
        if (!pf.kept.empty()) {
            filter_.listItem = numbered(pf);
            kept(pf.kept);
            current_ = kNoCharFormat;
        }
        const int level = headingLevel(pf.style);
        const auto& headings = doc_.kept().tables.source->headingStyles;
        // The heading's style number is looked up in the kept sheet and written only if the kept
        // words hold no \s of their own.
        if (level && headings[size_t(level)] && !keptHasWord(pf.kept.rtf, "s")) {
            out_.word("s", headings[size_t(level)]);
            current_ = kNoCharFormat;
        }
    } else if (const int level = headingLevel(pf.style)) {
        out_.word("s", level);
        // A style brings its character format along: the next run states its own again.
        current_ = kNoCharFormat;
    }
    if (!filter_.styles && !pf.kept.empty()) {
        filter_.listItem = numbered(pf);
        kept(pf.kept);
    }
    // A style reference brings the style's paragraph formatting: the paragraph's own values,
    // defaults included, are then stated so that none of the style's stand in for them.
    const bool explicitValues = filter_.styles && keptHasWord(pf.kept.rtf, "s");
    if (explicitValues) {
        if (!(pf.effects & PFE_KEEP))
            out_.word("keep", 0);
        if (!(pf.effects & PFE_KEEPNEXT))
            out_.word("keepn", 0);
        if (pf.alignment == PFA_LEFT)
            out_.word("ql");
        if (pf.offset == 0)
            out_.word("fi", 0);
        if (int64_t(pf.startIndent) + pf.offset == 0)
            out_.word("li", 0);
        if (pf.rightIndent == 0)
            out_.word("ri", 0);
        if (pf.spaceBefore == 0)
            out_.word("sb", 0);
        if (pf.spaceAfter == 0)
            out_.word("sa", 0);
        if (pf.lineSpacingRule == 0)
            out_.word("sl", 0);
    }
    if (pf.effects & PFE_KEEP)
        out_.word("keep");
    if (pf.effects & PFE_KEEPNEXT)
        out_.word("keepn");
    if (pf.effects & PFE_PAGEBREAKBEFORE)
        out_.word("pagebb");
    if (pf.effects & PFE_RTLPARA)
        out_.word("rtlpar");
    switch (pf.alignment) {
    case PFA_RIGHT:
        out_.word("qr");
        break;
    case PFA_CENTER:
        out_.word("qc");
        break;
    case PFA_JUSTIFY:
        out_.word("qj");
        break;
    default:
        break;
    }
    // startIndent is the first line's indent and offset places the other lines relative to it. For
    // example, startIndent 0 and offset 360 give \fi-360 \li360, a hanging indent.
    const int64_t left = int64_t(pf.startIndent) + pf.offset;
    if (pf.offset != 0)
        out_.word("fi", -int64_t(pf.offset));
    if (left != 0)
        out_.word("li", left);
    if (pf.rightIndent != 0)
        out_.word("ri", pf.rightIndent);
    if (pf.spaceBefore != 0)
        out_.word("sb", pf.spaceBefore);
    if (pf.spaceAfter != 0)
        out_.word("sa", pf.spaceAfter);
    // \sl with \slmult1 counts 240ths of a line: rule 1 is 360 (one and a half lines) and rule 2
    // is 480 (double). Rule 3 is an at-least height and rule 4 an exact height, written negative;
    // rule 5 multiplies lineSpacing by 12, so 20 becomes 240, single spacing.
    switch (pf.lineSpacingRule) {
    case 1:
        out_.word("sl", 360);
        out_.word("slmult", 1);
        break;
    case 2:
        out_.word("sl", 480);
        out_.word("slmult", 1);
        break;
    case 3:
        out_.word("sl", pf.lineSpacing);
        out_.word("slmult", 0);
        break;
    case 4:
        out_.word("sl", -std::abs(int64_t(pf.lineSpacing)));
        out_.word("slmult", 0);
        break;
    case 5:
        out_.word("sl", int64_t(pf.lineSpacing) * 12);
        out_.word("slmult", 1);
        break;
    default:
        break;
    }
    if (pf.outlineLevel != 0)
        out_.word("outlinelevel", pf.outlineLevel);
    // tabCount is clamped, so a count outside 0 to MAX_TAB_STOPS never reads past the tab array.
    const int count = std::clamp<int>(pf.tabCount, 0, MAX_TAB_STOPS);
    for (int i = 0; i < count; ++i) {
        const auto tab = uint32_t(pf.tabs[size_t(i)]);
        // Each tab packs its position in twips in the low 24 bits, its alignment in bits 24 to 27
        // and its leader in bits 28 to 31. For example, 0x01000708 is a centred tab at 1800 twips.
        const int64_t pos = tab & 0x00FFFFFF;
        switch ((tab >> 28) & 0xF) {
        case 1:
            out_.word("tldot");
            break;
        case 2:
            out_.word("tlhyph");
            break;
        case 3:
            out_.word("tlul");
            break;
        case 4:
            out_.word("tlth");
            break;
        case 5:
            out_.word("tleq");
            break;
        default:
            break;
        }
        switch ((tab >> 24) & 0xF) {
        case 1:
            out_.word("tqc");
            break;
        case 2:
            out_.word("tqr");
            break;
        case 3:
            out_.word("tqdec");
            break;
        case 4:
            // A bar tab is written as \tb with its position, in place of \tx.
            out_.word("tb", pos);
            continue;
        default:
            break;
        }
        out_.word("tx", pos);
    }
}

void BodyWriter::numberingText(const Piece& piece, const ParaFormat& pf) {
    out_.raw("{\\pntext");
    // Bullets are byte 0xB7 in the symbol font that the font table holds.
    if (pf.numbering == PFN_BULLET) {
        out_.word("f", tables_.symbolFont());
        out_.raw(" \\'b7");
    } else {
        // The number comes from the counter for this paragraph; a style with no number leaves only
        // the tab.
        const std::string text = numberLabel(pf, counter_.numberOf(piece.index));
        if (!text.empty()) {
            out_.raw(' ');
            out_.raw(text);
        }
    }
    out_.word("tab");
    out_.close();
}

void BodyWriter::listText(const QString& label) {
    out_.raw("{\\listtext ");
    // The label goes out as Unicode, whatever the run fonts are.
    out_.text(label, RtfOutput::Unicode);
    out_.word("tab");
    out_.close();
}

void BodyWriter::numberingGroup(const ParaFormat& pf) {
    out_.raw("{\\*\\pn");
    if (pf.numbering == PFN_BULLET) {
        out_.word("pnlvlblt");
        out_.word("pnf", tables_.symbolFont());
        out_.word("pnindent", pf.numberingTab);
        out_.raw("{\\pntxtb\\'b7}");
    } else {
        // The text before and after the number in the \pn group mirrors numberLabel's punctuation
        // for the same style.
        const uint16_t style = pf.numberingStyle & 0x0F00;
        // A style with no number continues the list without counting (\pnlvlcont); the others are
        // body-level numbering.
        out_.word(style == PFNS_NONUMBER ? "pnlvlcont" : "pnlvlbody");
        out_.word(numberingWord(pf.numbering));
        // Without \pnstart some readers count from 0; a start of 0 counts as 1.
        out_.word("pnstart", std::max<int>(1, pf.numberingStart));
        out_.word("pnindent", pf.numberingTab);
        switch (style) {
        case PFNS_PARENS:
            out_.raw("{\\pntxtb (}{\\pntxta )}");
            break;
        case PFNS_PERIOD:
            out_.raw("{\\pntxta .}");
            break;
        case PFNS_PLAIN:
        case PFNS_NONUMBER:
            break;
        default:
            out_.raw("{\\pntxta )}");
            break;
        }
    }
    out_.close();
}

// Writes text [begin, textEnd) of a piece run by run; links become fields.
void BodyWriter::content(const Piece& piece, unsigned extraMode) {
    const model::Paragraph& para = *piece.para;
    size_t run = 0;
    int32_t runStart = 0;
    // Skips the runs that end at or before the piece's start. With runs of 5 and 4 and begin 7,
    // run 0 ends at 5 and is skipped, leaving run 1 starting at 5.
    while (run < para.runs.size() && runStart + para.runs[run].length <= piece.begin)
        runStart += para.runs[run++].length;
    int32_t at = piece.begin;
    while (at < piece.textEnd && run < para.runs.size() && out_.ok()) {
        const CharFormatId id = para.runs[run].format;
        if (writesField(charFormat(id))) {
            // field() moves run, runStart and at past the whole link itself, so the loop continues
            // without advancing.
            field(para, run, runStart, at, piece.textEnd, extraMode);
            continue;
        }
        const int32_t to = std::min(piece.textEnd, runStart + para.runs[run].length);
        runText(para, id, at, to, extraMode);
        at = to;
        runStart += para.runs[run++].length;
    }
}

// The end of the link that starts in run `run`: the following runs belong to it while they are
// links to the same target (or, for links without a target, while they lack one too).
int32_t BodyWriter::linkEnd(const model::Paragraph& para, size_t run, int32_t runStart,
                            int32_t end) const {
    const CharFormat& first = charFormat(para.runs[run].format);
    int32_t to = runStart + para.runs[run].length;
    // Stops at the piece's end or at the first run that is not the same field; the result is
    // clipped to `end`, so a link cut by a piece is closed there.
    for (size_t r = run + 1; r < para.runs.size() && to < end; ++r) {
        const CharFormat& f = charFormat(para.runs[r].format);
        if (!writesField(f) || !sameField(f, first))
            break;
        to += para.runs[r].length;
    }
    return std::min(to, end);
}

void BodyWriter::field(const model::Paragraph& para, size_t& run, int32_t& runStart, int32_t& at,
                       int32_t end, unsigned extraMode) {
    const int32_t to = linkEnd(para, run, runStart, end);
    const CharFormat& first = charFormat(para.runs[run].format);
    // The field's groups close the formats set inside them, so the format in effect before the
    // field is restored afterwards.
    const CharFormatId outside = current_;
    const bool outsideSupersub = supersub_;
    if (!first.field.empty()) {
        out_.raw("{\\field");
        // A kept field writes its own instruction group; only the result text comes from the runs.
        kept(first.field);
        out_.raw("{\\fldrslt{");
    } else {
        QString target = first.linkTarget;
        if (target.isEmpty())
            target = para.text.mid(at, to - at);
        // A link to a place in the document ("#" and a bookmark's name) is written with the
        // field's switch for bookmarks, as word processors write and read it.
        const bool local = target.size() > 1 && target.startsWith(u'#');
        if (local)
            target.remove(0, 1);
        // The field's own escapes first, then the text's.
        target.replace(u'\\', QLatin1String("\\\\")).replace(u'"', QLatin1String("\\\""));
        out_.raw(local ? "{\\field{\\*\\fldinst{HYPERLINK \\\\l \""
                       : "{\\field{\\*\\fldinst{HYPERLINK \"");
        // The instruction is not text of the font: its letters are read as themselves.
        out_.text(target, textMode(current_ == kNoCharFormat ? para.runs[run].format : current_) &
                              ~RtfOutput::SymbolBytes);
        out_.raw("\"}}{\\fldrslt{");
    }
    // The result text may span several runs; run and runStart advance only when a run is used up,
    // so a run cut by `to` stays current for the caller.
    while (at < to && out_.ok()) {
        const int32_t runEnd = runStart + para.runs[run].length;
        const int32_t stop = std::min(to, runEnd);
        runText(para, para.runs[run].format, at, stop, extraMode);
        at = stop;
        if (at == runEnd) {
            runStart = runEnd;
            ++run;
        }
    }
    // Closes the inner group, \fldrslt and \field, in that order.
    out_.raw("}}}");
    current_ = outside; // the groups' formats ended with them
    supersub_ = outsideSupersub;
}

void BodyWriter::runText(const model::Paragraph& para, CharFormatId format, int32_t from,
                         int32_t to, unsigned extraMode) {
    useFormat(format);
    const unsigned mode = textMode(format) | extraMode;
    if (!para.kept.empty()) {
        // Kept content inside the run: before its character, or after its marker, which is
        // written as the control word it stands for.
        int32_t doneBefore = -1, doneAfter = -1;
        for (const model::KeptAt& k : para.kept) {
            if (k.offset < from || k.offset >= to)
                continue;
            const model::KeptItem& item = *k.item;
            if (item.kind == model::KeptItem::Before && doneBefore != k.offset) {
                doneBefore = k.offset;
                // Text up to the item's character, then the items anchored before it; that
                // character stays for the next part.
                runPart(para, from, k.offset, mode);
                from = k.offset;
                anchors(para, k.offset, false);
            } else if (item.kind == model::KeptItem::After && doneAfter != k.offset) {
                doneAfter = k.offset;
                // marker is the number of characters, ending at the item's offset, that the marker
                // word stands for. For example, marker 1 at offset 10 writes text up to 10, leaves
                // out character 10 and lets anchors() write the word.
                const int32_t marker = item.markerWord.isEmpty() ? 0 : std::max(item.marker, 0);
                runPart(para, from, std::max(from, k.offset + 1 - marker), mode);
                // With no marker word, the character at the offset is written as text before the
                // items that follow it.
                if (marker == 0)
                    runPart(para, std::max(from, k.offset), k.offset + 1, mode);
                from = k.offset + 1;
                anchors(para, k.offset, true);
            }
        }
    }
    runPart(para, from, to, mode);
}

void BodyWriter::runPart(const model::Paragraph& para, int32_t from, int32_t to, unsigned mode) {
    if (from >= to)
        return;
    const QChar* text = para.text.constData();
    if (!para.objects.empty()) {
        // Objects are found by binary search, which needs them sorted by offset; only positions
        // that hold the object character count.
        auto it = std::lower_bound(
            para.objects.begin(), para.objects.end(), from,
            [](const model::ObjectAt& o, int32_t offset) { return o.offset < offset; });
        for (; it != para.objects.end() && it->offset < to; ++it) {
            if (it->offset >= from && text[it->offset] == QChar(model::kObjectChar)) {
                out_.text(QStringView(text + from, it->offset - from), mode);
                if (options_.objects)
                    object(it->object.get());
                // The object character is never written as text; with options_.objects off, the
                // object is dropped.
                from = it->offset + 1;
            }
        }
    }
    out_.text(QStringView(text + from, to - from), mode);
}

void BodyWriter::useFormat(CharFormatId id) {
    // Formats are restated only on change, which is why field() and paraProperties reset current_
    // after groups and style references.
    if (id == current_)
        return;
    // Some readers keep super- and subscript through \plain: end them explicitly.
    if (supersub_)
        out_.word("nosupersub");
    current_ = id;
    const CharFormat& f = charFormat(id);
    supersub_ = (f.effects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT)) != 0;
    const WriterTables::FormatRefs& refs = tables_.refs(id);
    // \plain clears everything, so each property of the format is written again after it.
    out_.word("plain");
    out_.word("f", refs.font);
    // Twips to half-points, rounded: a height of 240 twips becomes (240 + 5) / 10 = 24, that is 12
    // points.
    out_.word("fs", (int64_t(f.height) + 5) / 10);
    if (!(f.effects & CFE_AUTOCOLOR))
        out_.word("cf", refs.textColor);
    if (!(f.effects & CFE_AUTOBACKCOLOR))
        out_.word("highlight", refs.backColor);
    // A weight of 600 or more also counts as bold.
    if ((f.effects & CFE_BOLD) || f.weight >= 600)
        out_.word("b");
    if (f.effects & CFE_ITALIC)
        out_.word("i");
    if (f.effects & CFE_UNDERLINE) {
        static constexpr const char* kUnderline[] = {
            "ul",       "ul",        "ulw",        "uldb",   "uld",        "uldash",  "uldashd",
            "uldashdd", "ulwave",    "ulth",       "ulhair", "ululdbwave", "ulhwave", "ulldash",
            "ulthdash", "ulthdashd", "ulthdashdd", "ulthd",  "ulthldash"};
        // underlineType indexes the table; a type beyond it falls back to a plain underline.
        out_.word(f.underlineType < std::size(kUnderline) ? kUnderline[f.underlineType] : "ul");
    }
    if (f.effects & CFE_STRIKEOUT)
        out_.word("strike");
    if (f.effects & CFE_PROTECTED)
        out_.word("protect");
    if (f.effects & CFE_SMALLCAPS)
        out_.word("scaps");
    if (f.effects & CFE_ALLCAPS)
        out_.word("caps");
    if (f.effects & CFE_HIDDEN)
        out_.word("v");
    if (f.effects & CFE_OUTLINE)
        out_.word("outl");
    if (f.effects & CFE_SHADOW)
        out_.word("shad");
    if (f.effects & CFE_EMBOSS)
        out_.word("embo");
    if (f.effects & CFE_IMPRINT)
        out_.word("impr");
    if (f.effects & CFE_DISABLED)
        out_.word("disabled");
    if (f.effects & CFE_REVISED)
        out_.word("revised");
    if (f.revAuthor != 0)
        out_.word("revauth", f.revAuthor);
    if (f.effects & CFE_SUBSCRIPT)
        out_.word("sub");
    if (f.effects & CFE_SUPERSCRIPT)
        out_.word("super");
    if (f.offset > 0)
        out_.word("up", f.offset / 10);
    else if (f.offset < 0)
        out_.word("dn", -int64_t(f.offset) / 10);
    if (f.spacing != 0)
        out_.word("expndtw", f.spacing);
    if (f.kerning != 0)
        out_.word("kerning", f.kerning / 10);
    if (f.charScaleX != 100)
        out_.word("charscalex", f.charScaleX);
    if (f.animation != 0)
        out_.word("animtext", f.animation);
    // Language tags are left out in plain mode.
    if (f.lcid != 0 && !options_.plainRtf)
        out_.word("lang", f.lcid);
    if (!f.kept.empty())
        kept(f.kept);
}

// ---- Objects ----

void BodyWriter::object(const model::EmbeddedObject* object) {
    // Only pictures and object data are written; any other kind of object writes nothing.
    if (const auto* pic = dynamic_cast<const model::PictureObject*>(object))
        picture(*pic);
    else if (const auto* ole = dynamic_cast<const model::OleObjectData*>(object))
        oleObject(*ole);
}

void BodyWriter::picture(const model::PictureObject& pic) {
    using model::PictureFormat;
    // A picture of unknown format writes no group at all.
    if (pic.format == PictureFormat::Unknown)
        return;
    out_.raw("{\\pict");
    switch (pic.format) {
    case PictureFormat::Png:
        out_.word("pngblip");
        break;
    case PictureFormat::Jpeg:
        out_.word("jpegblip");
        break;
    case PictureFormat::Emf:
        out_.word("emfblip");
        break;
    case PictureFormat::Wmf:
        out_.word("wmetafile", pic.metafileMapping);
        break;
    case PictureFormat::Dib:
        out_.word("dibitmap", 0);
        break;
    case PictureFormat::DeviceBitmap:
        out_.word("wbitmap", 0);
        out_.word("wbmbitspixel", pic.bitsPerPixel);
        out_.word("wbmplanes", pic.planes);
        out_.word("wbmwidthbytes", pic.widthBytes);
        break;
    case PictureFormat::Unknown:
        break;
    }
    out_.word("picw", pic.width);
    out_.word("pich", pic.height);
    if (pic.goalWidth != 0)
        out_.word("picwgoal", pic.goalWidth);
    if (pic.goalHeight != 0)
        out_.word("pichgoal", pic.goalHeight);
    if (pic.scaleX != 100)
        out_.word("picscalex", pic.scaleX);
    if (pic.scaleY != 100)
        out_.word("picscaley", pic.scaleY);
    // The picture's bytes follow the properties as hexadecimal text.
    out_.hex(pic.data);
    out_.close();
}

void BodyWriter::oleObject(const model::OleObjectData& ole) {
    // The kind becomes a keyword: anything but a short run of letters falls back to embedding.
    const bool kindOk =
        !ole.kind.isEmpty() && ole.kind.size() <= 16 &&
        std::all_of(ole.kind.begin(), ole.kind.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    out_.raw("{\\object");
    out_.word(kindOk ? std::string_view(ole.kind.constData(), size_t(ole.kind.size()))
                     : std::string_view("objemb"));
    out_.word("objw", ole.width);
    out_.word("objh", ole.height);
    if (!ole.className.isEmpty()) {
        out_.raw("{\\*\\objclass ");
        out_.bytes(ole.className);
        out_.close();
    }
    if (!ole.name.isEmpty()) {
        out_.raw("{\\*\\objname ");
        out_.bytes(ole.name);
        out_.close();
    }
    out_.raw("{\\*\\objdata");
    out_.hex(ole.data);
    out_.close();
    // The object's shown picture goes in a \result group, unless its format is unknown.
    if (ole.result && ole.result->format != model::PictureFormat::Unknown) {
        out_.raw("{\\result ");
        picture(*ole.result);
        out_.close();
    }
    out_.close();
}

} // namespace

bool writeRtf(const model::Document& doc, model::CharPos from, model::CharPos to, ByteSink& sink,
              const WriteOptions& options) {
    // Every table and the body below work within the clamped range.
    const WriteRange range = detail::clampRange(doc, from, to);
    WriterTables tables;
    // The font and colour tables must be collected before lists, since the list collection reads
    // them.
    tables.collect(doc, range);
    WriterLists lists;
    if (!options.plainRtf)
        lists.collect(doc, range, tables);

    RtfOutput out(sink);
    out.raw("{\\rtf1\\ansi\\ansicpg1252\\deff0");
    if (!options.plainRtf) {
        out.word("nouicompat");
        if (tables.firstLcid() != 0)
            out.word("deflang", tables.firstLcid());
    }
    const model::DocumentKept& kept = doc.kept();
    // The writer's own style sheet is written only when the document keeps none.
    tables.write(out, !kept.hasStyleSheet);
    detail::KeptFilter filter;
    filter.styles = kept.hasStyleSheet ? kept.tables.source.get() : nullptr;
    if (!kept.tables.empty()) {
        writeKept(out, kept.tables, tables, filter);
        out.newline();
    }
    lists.write(out, tables, filter);
    if (!doc.infoGroup().isEmpty()) {
        out.raw(std::string_view(doc.infoGroup().constData(), size_t(doc.infoGroup().size())));
        out.newline();
    }
    // The document's and first section's formatting belong to a whole document, not a part.
    if (!kept.format.empty() && range.from == model::CharPos(0) && range.to > doc.end()) {
        writeKept(out, kept.format, tables, filter);
        out.newline();
    }
    out.raw("\\viewkind4\\uc1");
    out.newline();

    BodyWriter body(doc, tables, lists, out, options, range);
    // The callback hands back the output's state after each piece.
    detail::forEachPiece(doc, range, [&](const Piece& piece) { return body.paragraph(piece); });
    out.close();
    out.newline();
    // The result is the flush's result, so a failing sink is reported to the caller.
    return out.flush();
}

} // namespace richedit::rtf
