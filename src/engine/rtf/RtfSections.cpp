/*
 * Derives a document's sections, their column boxes and their header or footer choice from kept
 * RTF formatting, and turns a header or footer group into a standalone RTF document whose fields
 * show one page's values. readSection scans the top-level words of one piece of formatting into a
 * SectionState that carries over from section to section, keeping document page words apart from
 * section ones. pageOf then lays the section's page values over the document's. documentSections
 * runs readSection over the document format, then over each paragraph's first kept section break
 * in order. bandDocument adds font and colour tables, drops the band's naming word and has
 * evaluateFields replace page-dependent fields with plain text.
 */
#include "engine/rtf/RtfSections.h"

#include "engine/model/ListNumbers.h"
#include "engine/rtf/RtfBytes.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfTokenizer.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <string_view>

namespace richedit::rtf {

namespace {

// The three tables run in parallel. Index i gives the document word, the section word and the
// PageSettings member both of them set, so paperw and pgwsxn both land in paperWidth. Indices 0
// and 1 are the two sizes.
constexpr std::string_view kPaperWords[] = {"paperw", "paperh", "margl", "margr", "margt", "margb"};
constexpr std::string_view kSectionPaperWords[] = {"pgwsxn",   "pghsxn",   "marglsxn",
                                                   "margrsxn", "margtsxn", "margbsxn"};
constexpr std::optional<int32_t> PageSettings::*kPaperMembers[] = {
    &PageSettings::paperWidth,  &PageSettings::paperHeight, &PageSettings::marginLeft,
    &PageSettings::marginRight, &PageSettings::marginTop,   &PageSettings::marginBottom};

// More columns than a page can show are read as this many.
constexpr int32_t kMostColumns = 45;

// A toggle word is on when it has no parameter or a non-zero one: titlepg and titlepg1 turn it on,
// titlepg0 turns it off.
bool isOn(const Token& t) {
    return !t.hasParam || t.param != 0;
}

// What a section says for itself, before the document's values fill in the rest.
struct SectionState {
    Section section;
    // Only the page values the section's own words set. pageOf lays them over the document's.
    PageSettings own;
    // Unset until lndscpsxn is read, so the document's landscape word can show through.
    std::optional<bool> landscape;
};

// Reads the words and header and footer groups of kept section formatting into `state`, and
// the document's own page words into `document` (these appear only in the document's format).
void readSection(const QByteArray& rtf, SectionState& state, PageSettings& document,
                 std::optional<bool>& documentLandscape, int32_t& documentStart) {
    Section& s = state.section;
    int32_t column = -1; // the column \colw and \colsr describe, from \colno
    BufferSource source(rtf);
    Tokenizer tokens(source);
    Token t;
    int depth = 0;
    // Where the open top-level group begins. It goes back to -1 once the group's naming word is
    // read, so later words at depth one are not taken as its name.
    qsizetype groupStart = -1;
    while (tokens.next(t)) {
        if (t.kind == Token::Open) {
            if (depth == 0)
                groupStart = qsizetype(tokens.offset()) - 1;
            ++depth;
            continue;
        }
        if (t.kind == Token::Close) {
            // A stray closing brace does not drive the depth below zero, so what follows is still
            // read as top level.
            depth = std::max(0, depth - 1);
            continue;
        }
        if (t.kind != Token::Word)
            continue;
        const std::string_view w = t.word;
        if (depth == 1 && groupStart >= 0) {
            // The first word of a top-level group names it.
            const qsizetype end = groupEnd(rtf, groupStart);
            const QByteArray group = rtf.mid(groupStart, end - groupStart);
            QByteArray* band = nullptr;
            if (w == "header" || w == "headerr")
                band = &s.headers[Section::Both];
            else if (w == "headerl")
                band = &s.headers[Section::Left];
            else if (w == "headerf")
                band = &s.headers[Section::First];
            else if (w == "footer" || w == "footerr")
                band = &s.footers[Section::Both];
            else if (w == "footerl")
                band = &s.footers[Section::Left];
            else if (w == "footerf")
                band = &s.footers[Section::First];
            if (band)
                *band = group;
            // A \* only marks the group as optional, so the start is kept and the word after it
            // names the group.
            if (w != "*")
                groupStart = -1;
            continue;
        }
        // Words inside any other group are not section formatting and are skipped.
        if (depth > 0)
            continue;
        bool paper = false;
        for (size_t i = 0; i < std::size(kPaperWords); ++i) {
            const bool doc = w == kPaperWords[i];
            if (!doc && w != kSectionPaperWords[i])
                continue;
            paper = true;
            const bool size = i < 2;
            // A missing or out-of-range parameter leaves the earlier value: sizes must be
            // positive, while margins may be zero.
            if (!t.hasParam || (size ? t.param <= 0 : t.param < 0))
                break;
            // Document words go to the caller's document settings even while a section break is
            // read. Section words go to the section's own.
            PageSettings& target = doc ? document : state.own;
            std::optional<int32_t>& value = target.*(kPaperMembers[i]);
            value = t.param;
            break;
        }
        if (paper)
            continue;
        // The document word and the section word are stored apart, so pageOf can let the section's
        // win.
        if (w == "landscape") {
            documentLandscape = isOn(t);
        } else if (w == "lndscpsxn") {
            state.landscape = isOn(t);
        } else if (w == "pgnstart" && t.hasParam) {
            documentStart = t.param;
        } else if (w == "sectd") {
            // Back to the defaults; the headers and footers stay those of the section before.
            Section fresh;
            fresh.start = s.start;
            fresh.headers = s.headers;
            fresh.footers = s.footers;
            s = fresh;
            // The column cursor and the section's own page and orientation go too, so words after
            // sectd start from the document's page.
            column = -1;
            state.own = {};
            state.landscape.reset();
        } else if (w == "sbknone") {
            s.breakKind = Section::Continuous;
        } else if (w == "sbkcol") {
            s.breakKind = Section::NewColumn;
        } else if (w == "sbkpage") {
            s.breakKind = Section::NewPage;
        } else if (w == "sbkodd") {
            s.breakKind = Section::OddPage;
        } else if (w == "sbkeven") {
            s.breakKind = Section::EvenPage;
        } else if (w == "headery" && t.hasParam && t.param >= 0) {
            // Negative distances are ignored and larger ones are capped at 31680 twips. The same
            // cap bounds column spacing, widths and spaces.
            s.headerY = std::min(t.param, 31680);
        } else if (w == "footery" && t.hasParam && t.param >= 0) {
            s.footerY = std::min(t.param, 31680);
        } else if (w == "cols" && t.hasParam) {
            // cols0 reads as one column and cols100 as 45.
            s.columns = std::clamp(t.param, 1, kMostColumns);
        } else if (w == "colsx" && t.hasParam && t.param >= 0) {
            s.columnSpace = std::min(t.param, 31680);
        } else if (w == "colno" && t.hasParam) {
            // colno is one-based in the file and becomes an index here. The width list grows to
            // reach it, so the colw and colsr that follow have a slot. colno3 on an empty list
            // gives three entries, the first two of them zero-width.
            column = std::clamp(t.param, 1, kMostColumns) - 1;
            if (s.columnWidths.size() <= size_t(column))
                s.columnWidths.resize(size_t(column) + 1);
        } else if (w == "colw" && t.hasParam && column >= 0) {
            // Reached only after a colno, since column stays -1 before one, so the index is inside
            // the list that colno grew.
            s.columnWidths[size_t(column)].width = std::clamp(t.param, 0, 31680);
        } else if (w == "colsr" && t.hasParam && column >= 0) {
            s.columnWidths[size_t(column)].spaceAfter = std::clamp(t.param, 0, 31680);
        } else if (w == "linebetcol") {
            s.lineBetween = isOn(t);
        } else if (w == "rtlsect") {
            s.rightToLeft = true;
        } else if (w == "ltrsect") {
            s.rightToLeft = false;
        } else if (w == "titlepg") {
            s.titlePage = isOn(t);
        } else if (w == "pgnrestart") {
            s.restartNumbers = true;
        } else if (w == "pgncont") {
            s.restartNumbers = false;
        } else if (w == "pgnstarts" && t.hasParam) {
            s.pageStart = t.param;
        } else if (w == "pgndec") {
            s.numberFormat = 0;
        } else if (w == "pgnucrm") {
            s.numberFormat = model::ListFormat::UpperRoman;
        } else if (w == "pgnlcrm") {
            s.numberFormat = model::ListFormat::LowerRoman;
        } else if (w == "pgnucltr") {
            s.numberFormat = model::ListFormat::UpperLetter;
        } else if (w == "pgnlcltr") {
            s.numberFormat = model::ListFormat::LowerLetter;
        }
    }
}

// The section's page: the document's values with the section's own over them.
PageSettings pageOf(const SectionState& state, const PageSettings& document,
                    std::optional<bool> documentLandscape) {
    // Only members the section set replace the document's. Unset ones keep the document's value,
    // which may itself be unset.
    PageSettings out = document;
    for (auto member : kPaperMembers)
        if (state.own.*member)
            out.*member = state.own.*member;
    // Orientation falls back from the section to the document, and then to not landscape.
    out.landscape = state.landscape.value_or(documentLandscape.value_or(false));
    return out;
}

// The text of a field instruction: its words without the control words and braces.
QString instructionText(const QByteArray& group) {
    // Removes each control word with its optional signed number and one space after it, every \*
    // and every brace, leaving the words. {\*\fldinst {PAGE }} becomes PAGE.
    static const QRegularExpression words(QStringLiteral(R"(\\[a-zA-Z]+-?\d* ?|\\\*|[{}])"));
    return QString::fromLatin1(group).remove(words).trimmed();
}

QString fieldValue(const QString& instruction, const PageFields& f) {
    // Only the first word chooses the field, compared without case. The switches after it matter
    // only for the date kinds.
    const QStringList parts = instruction.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString name = parts.front().toUpper();
    if (name == u"PAGE")
        return model::listNumberText(f.numberFormat, f.page);
    if (name == u"NUMPAGES")
        return QString::number(f.pages);
    if (name == u"SECTIONPAGES")
        return QString::number(f.sectionPages);
    if (name == u"DATE" || name == u"PRINTDATE" || name == u"SAVEDATE" || name == u"CREATEDATE") {
        // A \@ "pattern" switch gives the QLocale date pattern, so DATE \@ "dd.MM" formats with
        // dd.MM. Without one, the locale's short format is used.
        static const QRegularExpression picture(QStringLiteral(R"(\\@\s*"([^"]*)\")"));
        const QRegularExpressionMatch m = picture.match(instruction);
        if (m.hasMatch())
            return QLocale().toString(f.date, m.captured(1));
        return QLocale().toString(f.date, QLocale::ShortFormat);
    }
    // Any other field gives an empty value, and evaluateFields then leaves that field as it
    // stands.
    return {};
}

// The group's fields whose value depends on the page, replaced by the value in the format of
// their result.
QByteArray evaluateFields(const QByteArray& rtf, const PageFields& f) {
    // out collects the text between fields unchanged, plus each evaluated field as a plain group.
    // at marks how far rtf has been copied.
    QByteArray out;
    qsizetype at = 0;
    while (true) {
        // The search starts after the previous field's group, so a field nested in one already
        // handled is not visited again.
        const qsizetype field = rtf.indexOf("{\\field", at);
        if (field < 0)
            break;
        const qsizetype end = groupEnd(rtf, field);
        const QByteArray whole = rtf.mid(field, end - field);
        // Both are looked for only inside this field's group, so they cannot come from a later
        // field.
        const qsizetype inst = whole.indexOf("\\fldinst");
        const qsizetype result = whole.indexOf("{\\fldrslt");
        QString value;
        if (inst >= 0) {
            // The instruction's group begins at the last '{' before fldinst, which takes in a \*
            // that precedes the word.
            const qsizetype instOpen = whole.lastIndexOf('{', inst);
            const qsizetype instEnd = groupEnd(whole, instOpen);
            value = fieldValue(instructionText(whole.mid(instOpen, instEnd - instOpen)), f);
        }
        // A field with no instruction, or with an unrecognised one, is copied through whole,
        // result included.
        if (value.isEmpty()) {
            out.append(rtf.mid(at, end - at));
            at = end;
            continue;
        }
        // The result's character formatting stays.
        QByteArray words;
        // Adding 9 skips the nine characters of {\fldrslt. Every lowercase control word in the
        // result is collected in order, nested groups included, so {\fldrslt {\b\fs20 3}} keeps
        // \b\fs20.
        if (result >= 0) {
            static const QRegularExpression formatWords(QStringLiteral(R"(\\[a-z]+-?\d*)"));
            const QString r =
                QString::fromLatin1(whole.mid(result + 9, groupEnd(whole, result) - result - 9));
            for (const QRegularExpressionMatch& m : formatWords.globalMatch(r))
                words.append(m.captured(0).toLatin1());
        }
        // The field becomes one group: the result's formatting words, a space ending the last of
        // them, then the value through rtfText. PAGE on page 4 with \b kept becomes a group of \b,
        // a space and the text for 4.
        out.append(rtf.mid(at, field - at));
        out.append('{').append(words);
        if (!words.isEmpty())
            out.append(' ');
        out.append(rtfText(value)).append('}');
        at = end;
    }
    out.append(rtf.mid(at));
    // The older chpgn and chdate words are replaced by the same values in braces. The lookahead
    // stops a longer word that merely starts with chpgn from matching, and an optional number and
    // one space after the word go with it.
    static const QRegularExpression chpgn(QStringLiteral(R"(\\chpgn(?![a-zA-Z])-?\d* ?)"));
    static const QRegularExpression chdate(QStringLiteral(R"(\\chdate(?![a-zA-Z])-?\d* ?)"));
    // Latin-1 both ways maps each byte to one character and back, so bytes outside the
    // replacements come out as they went in.
    QString text = QString::fromLatin1(out);
    text.replace(chpgn,
                 QLatin1Char('{') +
                     QString::fromLatin1(rtfText(model::listNumberText(f.numberFormat, f.page))) +
                     QLatin1Char('}'));
    text.replace(
        chdate, QLatin1Char('{') +
                    QString::fromLatin1(rtfText(QLocale().toString(f.date, QLocale::ShortFormat))) +
                    QLatin1Char('}'));
    return text.toLatin1();
}

} // namespace

std::vector<Section> documentSections(const model::Document& doc) {
    PageSettings document;
    std::optional<bool> documentLandscape;
    // Numbering starts at 1 unless the document format gives pgnstart.
    int32_t documentStart = 1;
    SectionState state;
    readSection(doc.kept().format.rtf, state, document, documentLandscape, documentStart);
    // A first section that does not restart numbering itself takes the document's start number.
    // The flag is then forced, so counting begins at pageStart with this section.
    if (!state.section.restartNumbers)
        state.section.pageStart = documentStart;
    state.section.restartNumbers = true; // the first section starts the numbering
    std::vector<Section> out;
    state.section.page = pageOf(state, document, documentLandscape);
    out.push_back(state.section);
    const int32_t count = doc.paragraphCount();
    // The last paragraph is not looked at: a break kept there would have no next paragraph to
    // start a section at.
    for (int32_t p = 0; p + 1 < count; ++p) {
        const model::Paragraph& para = doc.paragraph(model::ParaIndex(p));
        for (const model::KeptAt& k : para.kept) {
            if (k.item->kind != model::KeptItem::SectionBreak)
                continue;
            // The next section starts as this one stands, with the words after \sect over it.
            state.section.start = doc.paragraphStart(model::ParaIndex(p + 1));
            // Each break first sets a page break and continued numbering, then its own words are
            // read over them. Columns, headers, footers and the rest carry over from the section
            // before.
            state.section.breakKind = Section::NewPage;
            state.section.restartNumbers = false;
            // Document-level words in a break's formatting go into throwaway values, so only the
            // document format sets the document's page, orientation and start number.
            PageSettings ignored;
            std::optional<bool> ignoredLandscape;
            int32_t ignoredStart = 1;
            readSection(k.item->content.rtf, state, ignored, ignoredLandscape, ignoredStart);
            state.section.page = pageOf(state, document, documentLandscape);
            out.push_back(state.section);
            // Only the first section break kept in a paragraph is used.
            break;
        }
    }
    return out;
}

std::vector<ColumnBox> sectionColumns(const Section& s, int32_t width) {
    // A zero or negative body width is treated as one twip, and the column count as at least one.
    width = std::max(width, 1);
    const int32_t n = std::max(s.columns, 1);
    std::vector<ColumnBox> out;
    // Widths of their own apply when every column has one and they fit the body.
    int64_t given = 0;
    // The section must give at least n widths. Entries past the first n are ignored.
    bool own = s.columnWidths.size() >= size_t(n);
    for (int32_t i = 0; own && i < n; ++i) {
        const Section::Column& c = s.columnWidths[size_t(i)];
        own = c.width > 0;
        // The space after the last column is not counted: widths 3000 and 4000 with 500 after the
        // first need 7500 twips.
        given += c.width + (i + 1 < n ? c.spaceAfter : 0);
    }
    if (own && given <= width) {
        int32_t x = 0;
        for (int32_t i = 0; i < n; ++i) {
            const Section::Column& c = s.columnWidths[size_t(i)];
            out.push_back({x, c.width});
            x += c.width + c.spaceAfter;
        }
    } else {
        // Even columns; a space too wide for the body shrinks so that each keeps some width.
        const int32_t space = n > 1 ? std::min(s.columnSpace, width / (2 * (n - 1))) : 0;
        const int32_t each = std::max(1, (width - space * (n - 1)) / n);
        for (int32_t i = 0; i < n; ++i)
            out.push_back({i * (each + space), each});
    }
    // Mirroring keeps fill order: in a 9000 body, the box at x 0 and 2520 wide moves to x 6480,
    // the right edge.
    if (s.rightToLeft)
        for (ColumnBox& c : out)
            c.x = width - c.x - c.width;
    return out;
}

bool facingPages(const model::Document& doc) {
    BufferSource source(doc.kept().format.rtf);
    Tokenizer tokens(source);
    Token t;
    int depth = 0;
    bool facing = false;
    // Only top-level facingp counts, and the last one read wins.
    while (tokens.next(t)) {
        if (t.kind == Token::Open)
            ++depth;
        else if (t.kind == Token::Close)
            depth = std::max(0, depth - 1);
        else if (t.kind == Token::Word && depth == 0 && t.word == "facingp")
            facing = isOn(t);
    }
    return facing;
}

const QByteArray& pageBand(const Section& s, bool footer, bool first, bool even, bool facing) {
    // The reference points into `s`, so it is valid only while `s` is.
    const auto& bands = footer ? s.footers : s.headers;
    // A title page takes the first-page band even when that band is empty, so a section with
    // titlepg and no first-page header shows none on its first page.
    if (first && s.titlePage)
        return bands[Section::First];
    // The left band is used only on even pages of a facing-pages document, and only when the
    // section has one. Otherwise the every-page band is used.
    if (facing && even && !bands[Section::Left].isEmpty())
        return bands[Section::Left];
    return bands[Section::Both];
}

QByteArray bandDocument(const QByteArray& group, const model::KeptSource* source,
                        const PageFields& fields) {
    QByteArray out = "{\\rtf1\\ansi";
    if (source) {
        if (!source->fonts.isEmpty()) {
            // Fonts are written in ascending number, each with its charset and its face through
            // rtfText.
            QList<int> numbers = source->fonts.keys();
            std::sort(numbers.begin(), numbers.end());
            out.append("{\\fonttbl");
            for (int n : numbers) {
                const model::KeptFont& f = source->fonts[n];
                out.append("{\\f").append(QByteArray::number(n));
                out.append("\\fcharset").append(QByteArray::number(f.charSet)).append(' ');
                out.append(rtfText(f.face)).append(";}");
            }
            out.append('}');
        }
        if (!source->colors.empty()) {
            out.append("{\\colortbl");
            // An automatic entry is written as a bare ';' so later entries keep their numbers. The
            // others take red from the low byte of c, green from the next and blue from the third,
            // so 0x0000FF gives red 255.
            for (const auto& [automatic, c] : source->colors) {
                if (!automatic)
                    out.append("\\red")
                        .append(QByteArray::number(c & 0xFF))
                        .append("\\green")
                        .append(QByteArray::number((c >> 8) & 0xFF))
                        .append("\\blue")
                        .append(QByteArray::number((c >> 16) & 0xFF));
                out.append(';');
            }
            out.append('}');
        }
    }
    // The group's content without its braces and its first word.
    QByteArray inner = group;
    if (inner.startsWith('{') && inner.endsWith('}'))
        inner = inner.mid(1, inner.size() - 2);
    // The naming word may follow a \*. With the space after it removed, {\header \pard Text}
    // leaves \pard Text.
    static const QRegularExpression firstWord(QStringLiteral(R"(^\s*(\\\*\s*)?\\[a-z]+ ?)"));
    inner = QString::fromLatin1(inner).remove(firstWord).toLatin1();
    // Fields are filled in after the naming word is gone, so that word never reaches
    // evaluateFields.
    inner = evaluateFields(inner, fields);
    if (!inner.startsWith('\\') && !inner.startsWith('{'))
        out.append(' '); // ends the word before: the text starts at once
    out.append(inner).append('}');
    return out;
}

} // namespace richedit::rtf
