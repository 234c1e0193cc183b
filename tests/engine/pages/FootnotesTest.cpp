/*
 * Checks footnote and endnote numbering, page placement and drawing. Documents are built as RTF
 * from the lines and note helpers and read into a Document. Composed wraps a PageComposer over
 * that document with a FixedMeasurer, under which each plain line is 240 twips, and lists the
 * notes from documentNotes. expectSoundPages lays each page's body out again to check the
 * composer's plan: areas don't overlap, stay inside the margins, and each note is shown whole
 * exactly once. The tests cover mark formats and restarts, which page each mark and note land on,
 * the area's place and separator, placement options, malformed notes, per-page renumbering and a
 * section's endnote pages.
 */
#include "../layout/LayoutTestSupport.h"

#include "engine/pages/Footnotes.h"
#include "engine/pages/PageComposer.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfWriter.h"

#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>

using namespace richedit;
using namespace richedit::pages;
using layout::test::FixedMeasurer;

namespace {

PageGeometry resolve(const rtf::PageSettings& s) {
    // Unset paper defaults to 12240×15840 twips and unset margins to 1440. With the defaults the
    // text area is 9360 wide and 12960 high, the figures the tests below use.
    const auto [w, h] = s.paper(12240, 15840);
    return {w,
            h,
            s.marginLeft.value_or(1440),
            s.marginRight.value_or(1440),
            s.marginTop.value_or(1440),
            s.marginBottom.value_or(1440)};
}

// The document in `rtf`, which must be whole unless `damaged`.
std::unique_ptr<model::Document> read(const QByteArray& rtf, bool damaged = false) {
    auto doc = std::make_unique<model::Document>();
    rtf::BufferSource source(rtf);
    const auto status = rtf::readRtf(source, *doc).status;
    // Damaged input skips the status check, but the partly read document is still returned for
    // composing.
    if (!damaged) {
        EXPECT_EQ(status, rtf::ReadResult::Ok);
    }
    return doc;
}

QByteArray write(const model::Document& doc) {
    rtf::BufferSink sink;
    EXPECT_TRUE(rtf::writeRtf(doc, model::CharPos(0), doc.end(), sink));
    return sink.bytes;
}

// The text of a document without its paragraph marks.
QString textOf(const model::Document& doc) {
    return doc.text(model::CharPos(0), doc.end());
}

// n paragraphs of one line each (240 twips with the fixed measurer).
QByteArray lines(int n, const char* word) {
    QByteArray out;
    for (int i = 0; i < n; ++i)
        out += QByteArray("\\pard ") + word + QByteArray::number(i) + "\\par\n";
    return out;
}

// A footnote of n lines after its mark.
QByteArray note(int n) {
    // A raised \chftn mark in the text, then the footnote group. The group's first paragraph opens
    // with its own raised mark and " n0", and later paragraphs are n1 … n(n-1). The final brace
    // closes the group.
    QByteArray out = "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} n0";
    for (int i = 1; i < n; ++i)
        out += "\\par\\pard n" + QByteArray::number(i);
    return out + "}";
}

struct Composed {
    // doc is declared before composer so it is built first and destroyed last; the composer keeps
    // references to *doc and measurer.
    std::unique_ptr<model::Document> doc;
    FixedMeasurer measurer;
    std::unique_ptr<PageComposer> composer;
    std::vector<Note> notes;

    explicit Composed(const QByteArray& rtf, bool damaged = false) : doc(read(rtf, damaged)) {
        composer = std::make_unique<PageComposer>(*doc, measurer, resolve, QDate(2026, 1, 2));
        // Notes are indexed in document order; piece.note in the composed pages uses the same
        // indices.
        notes = documentNotes(*doc);
    }
    const std::vector<ComposedPage>& pages() { return composer->pages(); }
    // The page that shows the first part of each note.
    std::vector<int> notePages() {
        // -1 is left for a note no page shows.
        std::vector<int> out(notes.size(), -1);
        const auto& p = pages();
        for (size_t i = 0; i < p.size(); ++i)
            for (const NoteArea& a : p[i].notes)
                for (const NotePiece& piece : a.pieces)
                    if (out[size_t(piece.note)] < 0)
                        out[size_t(piece.note)] = int(i);
        return out;
    }
    // The page that holds each note's mark.
    std::vector<int> markPages() {
        std::vector<int> out;
        const auto& p = pages();
        for (const Note& n : notes) {
            int at = -1;
            for (size_t i = 0; i < p.size(); ++i)
                if (p[i].start <= n.mark && n.mark < p[i].next)
                    at = int(i);
            out.push_back(at);
        }
        return out;
    }
};

// What every page of a document with notes keeps to: the body, the footnotes and the endnotes
// do not overlap and stay between the margins, and every line of every note is shown once.
void expectSoundPages(Composed& c) {
    const auto& pages = c.pages();
    FixedMeasurer measurer;
    // A second Footnotes over the same document supplies each note's own document, used below to
    // measure its full height.
    Footnotes whole(*c.doc, measurer);
    std::map<int32_t, int32_t> shown;
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i));
        const ComposedPage& p = pages[i];
        const PageGeometry& g = p.geometry;
        // The body is formatted at the page's text width, g.width minus both side margins.
        layout::PageFormatter body(*c.doc, measurer, model::Twips(g.width - g.left - g.right));
        int32_t bodyEnd = p.bodyTop;
        if (p.next > p.start) { // not a page of notes only
            const layout::PageRange r =
                body.formatPage(p.start, model::Twips(p.bodyBottom - p.bodyTop));
            // Formatting from p.start in the planned body height must stop exactly at p.next;
            // bodyEnd is then where the text ends.
            EXPECT_EQ(r.next, p.next) << "the body is drawn as planned";
            bodyEnd += r.used.v;
        }
        // footTop starts at the bottom margin and moves up to the top of the footnote area.
        int32_t footTop = g.height - g.bottom;
        for (const NoteArea& a : p.notes) {
            int32_t pieces = 0;
            for (const NotePiece& piece : a.pieces) {
                pieces += piece.height;
                shown[piece.note] += piece.height;
            }
            EXPECT_LE(pieces, a.height);
            EXPECT_GE(a.top, p.bodyTop);
            EXPECT_LE(a.top + a.height, g.height - g.bottom);
            // An endnote area must begin below the body text. It then becomes the new bottom of
            // the text, so a footnote area must lie below it as well.
            if (a.endnotes) {
                EXPECT_GE(a.top, bodyEnd);
                bodyEnd = a.top + a.height;
            } else {
                footTop = a.top;
            }
        }
        EXPECT_LE(bodyEnd, footTop) << "nothing overlaps the footnotes";
    }
    for (size_t n = 0; n < c.notes.size(); ++n) {
        // Each note's full height: its document laid out at 9360 wide in 1 << 24 twips, room
        // enough to hold it on one page. An empty note document counts 0.
        const int32_t height = whole.noteDocument(int32_t(n)).paragraphCount() > 0
                                   ? layout::PageFormatter(whole.noteDocument(int32_t(n)), measurer,
                                                           model::Twips(9360))
                                         .formatPage(model::CharPos(0), model::Twips(1 << 24))
                                         .used.v
                                   : 0;
        // The sum of all pieces across pages must equal that height, so no line is dropped or
        // shown twice.
        EXPECT_EQ(shown[int32_t(n)], height) << "note " << n << " is shown whole, once";
    }
}

} // namespace

TEST(Footnotes, MarksAreNumberedInTheDocumentsFormat) {
    struct Case {
        const char* name;
        QByteArray rtf;
        const char16_t* text;
    };
    // The text reads a, mark, b, mark. Each mark's number replaces it in the text, and the note
    // groups add nothing to the body, which gives "a1b2".
    const QByteArray two = "a{\\super\\chftn}{\\footnote\\pard{\\super\\chftn} x}b{\\super\\chftn}"
                           "{\\footnote\\pard{\\super\\chftn} y}";
    // \ftnalt makes the note an endnote.
    const QByteArray endnote = "{\\super\\chftn}{\\footnote\\ftnalt\\pard{\\super\\chftn} e}";
    // Example: "lower roman from 4" numbers the two marks iv and v. In "endnotes count apart", the
    // endnotes read i and ii while the footnotes between them read 1 and 2.
    const Case cases[] = {
        {"arabic by default", "{\\rtf1\\ansi " + two + "\\par}", u"a1b2"},
        {"lower letters", "{\\rtf1\\ansi\\ftnnalc " + two + "\\par}", u"aabb"},
        {"upper letters", "{\\rtf1\\ansi\\ftnnauc " + two + "\\par}", u"aAbB"},
        {"lower roman from 4", "{\\rtf1\\ansi\\ftnnrlc\\ftnstart4 " + two + "\\par}", u"aivbv"},
        {"upper roman", "{\\rtf1\\ansi\\ftnnruc " + two + "\\par}", u"aIbII"},
        {"symbols", "{\\rtf1\\ansi\\ftnnchi " + two + "\\par}", u"a*b\u2020"},
        {"endnotes count apart in their own format",
         "{\\rtf1\\ansi\\ftnnar\\aftnnrlc " + endnote + two + endnote + "\\par}", u"ia1b2ii"},
        {"endnotes in lower roman by default",
         "{\\rtf1\\ansi " + endnote + two + endnote + "\\par}", u"ia1b2ii"},
        {"endnotes from their own start",
         "{\\rtf1\\ansi\\aftnnauc\\aftnstart3 " + endnote + "\\par}", u"C"},
        {"numbers start again with each section when asked",
         "{\\rtf1\\ansi\\ftnrestart " + two + "\\sect " + two + "\\par}", u"a1b2\na1b2"},
        {"numbers go on over sections by default",
         "{\\rtf1\\ansi " + two + "\\sect " + two + "\\par}", u"a1b2\na3b4"},
        {"a section's own format", "{\\rtf1\\ansi " + two + "\\sect\\sftnnauc " + two + "\\par}",
         u"a1b2\naCbD"},
        {"a note without a mark", "{\\rtf1\\ansi\\ftnnalc x{\\footnote\\pard y}\\par}", u"xa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto doc = read(c.rtf);
        // Paragraph marks become '\n' so the expected text can show the section break.
        EXPECT_EQ(textOf(*doc).replace(QChar(u'\r'), QChar(u'\n')).toStdString(),
                  QString::fromUtf16(c.text).toStdString());
        // Each note's text shows the number its mark shows.
        FixedMeasurer measurer;
        Footnotes notes(*doc, measurer);
        for (int32_t n = 0; n < int32_t(notes.notes().size()); ++n) {
            const Note& note = notes.notes()[size_t(n)];
            // Only notes whose group has its own \chftn show a number in their text; the note
            // without a mark is skipped.
            if (note.group.contains("\\chftn")) {
                EXPECT_TRUE(textOf(notes.noteDocument(n)).startsWith(note.number))
                    << textOf(notes.noteDocument(n)).toStdString() << " for "
                    << note.number.toStdString();
            }
        }
        // Written and read again, the marks are the same.
        EXPECT_EQ(textOf(*read(write(*doc))).toStdString(), textOf(*doc).toStdString());
    }
}

TEST(Footnotes, NotesSitAtTheFootOfTheirMarksPage) {
    // The page's body is 12960 twips: 54 lines of 240; the separator takes a line.
    struct Case {
        const char* name;
        QByteArray rtf;
        size_t pages;
        std::vector<int> notePages; // where each note's text starts
        std::vector<int> markPages;
        std::vector<int> continued; // pages whose footnotes go on from the page before
    };
    const Case cases[] = {
        {"a note under its page's text",
         "{\\rtf1\\ansi " + lines(3, "x") + "y" + note(2) + "\\par" + lines(3, "z") + "}",
         1,
         {0},
         {0},
         {}},
        {"notes shrink the body: the last lines go to the next page",
         "{\\rtf1\\ansi y" + note(10) + "\\par" + lines(52, "x") + "}",
         2,
         {0},
         {0},
         {}},
        {"a mark whose note no longer fits moves with its line",
         "{\\rtf1\\ansi " + lines(52, "x") + "y" + note(3) + "\\par" + lines(3, "z") + "}",
         2,
         {1},
         {1},
         {}},
        {"a long note goes on on the next page",
         "{\\rtf1\\ansi " + lines(40, "x") + "y" + note(20) + "\\par" + lines(30, "z") + "}",
         2,
         {0},
         {0},
         {1}},
        {"a note longer than a page goes on over pages",
         "{\\rtf1\\ansi " + lines(2, "x") + "y" + note(130) + "\\par" + lines(2, "z") + "}",
         3,
         {0},
         {0},
         {1, 2}},
        {"notes on both sides of a page break",
         "{\\rtf1\\ansi " + lines(30, "x") + "y" + note(2) + "\\par" + lines(30, "x") + "w" +
             note(1) + "\\par}",
         2,
         {0, 1},
         {0, 1},
         {}},
        {"a starred note group, as some writers write them",
         "{\\rtf1\\ansi x{\\super\\chftn}{\\*\\footnote\\chftn\\~\\plain\\pard{\\pard "
         "n0\\par}}\\par}",
         1,
         {0},
         {0},
         {}},
        {"endnotes follow the text",
         "{\\rtf1\\ansi " + lines(3, "x") + "y{\\super\\chftn}{\\footnote\\ftnalt\\pard e}\\par" +
             lines(3, "z") + "}",
         1,
         {0},
         {0},
         {}},
        {"endnotes at the end of each section when asked",
         "{\\rtf1\\ansi\\aendnotes x{\\super\\chftn}{\\footnote\\ftnalt\\pard e}\\par\\sect "
         "y{\\super\\chftn}{\\footnote\\ftnalt\\pard f}\\par}",
         2,
         {0, 1},
         {0, 1},
         {}},
        {"endnotes at the end of the document by default",
         "{\\rtf1\\ansi x{\\super\\chftn}{\\footnote\\ftnalt\\pard e}\\par\\sect "
         "y{\\super\\chftn}{\\footnote\\ftnalt\\pard f}\\par}",
         2,
         {1, 1},
         {0, 1},
         {}},
        {"endnotes that do not fit go on on pages of their own",
         "{\\rtf1\\ansi " + lines(50, "x") + "y{\\super\\chftn}{\\footnote\\ftnalt\\pard e" +
             lines(80, "e") + "}\\par}",
         3,
         {0},
         {0},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composed composed(c.rtf);
        const auto& pages = composed.pages();
        EXPECT_EQ(pages.size(), c.pages);
        EXPECT_EQ(composed.notePages(), c.notePages);
        EXPECT_EQ(composed.markPages(), c.markPages);
        std::vector<int> continued;
        // Only footnote areas are collected; continued endnote areas are left out.
        for (size_t i = 0; i < pages.size(); ++i)
            for (const NoteArea& a : pages[i].notes)
                if (a.continued && !a.endnotes)
                    continued.push_back(int(i));
        EXPECT_EQ(continued, c.continued);
        expectSoundPages(composed);
    }
}

TEST(Footnotes, AreaLiesAtTheFootUnderItsSeparator) {
    // Three lines of text, a note of two lines (the first 16 twips taller for its raised
    // number): the separator's line and the note's lines sit on the bottom margin, and the
    // body keeps the rest.
    Composed c("{\\rtf1\\ansi x" + note(2) + "\\par" + lines(2, "z") + "}");
    const auto& pages = c.pages();
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].notes.size(), 1u);
    const NoteArea& a = pages[0].notes[0];
    EXPECT_FALSE(a.endnotes);
    EXPECT_FALSE(a.continued);
    // The separator line plus two note lines of 240, plus 16 for the raised number.
    EXPECT_EQ(a.height, 3 * 240 + 16);
    // 15840 − 1440 − 736 = 13664: the area ends on the bottom margin.
    EXPECT_EQ(a.top, 15840 - 1440 - 3 * 240 - 16);
    EXPECT_EQ(pages[0].bodyBottom, a.top);
    // The rule is drawn in the separator's line, a short one from the left margin.
    QImage image(612, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        c.composer->drawPage(painter, 0, QPointF(0, 0), 0.05);
    }
    const auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (image.pixel(x, y) != qRgb(255, 255, 255))
                    return true;
        return false;
    };
    // 13664 / 20 = 683, the first pixel row of the separator's 12-pixel (240-twip) line.
    const int ruleTop = a.top / 20;
    EXPECT_TRUE(inked(72, 200, ruleTop, ruleTop + 12)) << "the rule";
    // No ink from 222 pixels on: the rule ends within 150 pixels of the left margin.
    EXPECT_FALSE(inked(72 + 150, 540, ruleTop, ruleTop + 12)) << "a short rule";
    EXPECT_TRUE(inked(72, 100, ruleTop + 12, ruleTop + 36)) << "the note's text";
    // A document's own separator replaces the rule.
    Composed own("{\\rtf1\\ansi{\\*\\ftnsep\\pard\\plain\\fs48 ***\\par}x" + note(1) + "\\par}");
    ASSERT_EQ(own.pages()[0].notes.size(), 1u);
    // 480 for that separator's line and 256 (240 plus 16) for the one note line.
    EXPECT_EQ(own.pages()[0].notes[0].height, 480 + 256);
}

TEST(Footnotes, PaperSurvivesSaveAndReload) {
    QFile file(QStringLiteral(QUILLEX_SOURCE_DIR
                              "/tests/engine/layout/documents/paper-with-footnotes.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray rtf = file.readAll();
    Composed first(rtf);
    // The second Composed reads what the first writes, so each note and page is compared across a
    // save and reload.
    Composed again(write(*first.doc));
    ASSERT_EQ(first.notes.size(), 8u);
    ASSERT_EQ(again.notes.size(), first.notes.size());
    int endnotes = 0;
    for (size_t i = 0; i < first.notes.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(again.notes[i].number, first.notes[i].number);
        EXPECT_EQ(again.notes[i].endnote, first.notes[i].endnote);
        EXPECT_EQ(again.notes[i].mark, first.notes[i].mark);
        // endnote is a bool, so the sum counts the endnotes.
        endnotes += first.notes[i].endnote;
    }
    EXPECT_EQ(endnotes, 2);
    EXPECT_EQ(first.notes[4].number, u"i"_qs) << "the first endnote, in lower roman";
    ASSERT_EQ(again.pages().size(), first.pages().size());
    for (size_t i = 0; i < first.pages().size(); ++i) {
        // Page starts and the number of note areas per page must match the first composition.
        EXPECT_EQ(again.pages()[i].start, first.pages()[i].start);
        EXPECT_EQ(again.pages()[i].notes.size(), first.pages()[i].notes.size());
    }
    expectSoundPages(first);
}

TEST(Footnotes, FootnotesGoWhereTheDocumentAsks) {
    // Foot means the area ends on the bottom margin; UnderText and AtEnd mean it starts where the
    // text ends.
    enum Place { Foot, UnderText, AtEnd };
    struct Case {
        const char* name;
        QByteArray words;
        Place place;
    };
    const Case cases[] = {
        {"at the foot of the page by default", "", Foot},
        {"at the foot when asked", "\\ftnbj\\aenddoc", Foot},
        {"just under the text", "\\ftntj", UnderText},
        {"at the end of the document, as older writers asked", "\\enddoc", AtEnd},
        {"at the end of the sections, as older writers asked", "\\endnotes", AtEnd},
        {"the end words name the endnotes' place in a document of endnotes", "\\fet1\\enddoc",
         Foot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Composed composed("{\\rtf1\\ansi" + c.words + " " + lines(2, "x") + "y" + note(2) +
                          "\\par" + lines(2, "z") + "}");
        const auto& pages = composed.pages();
        ASSERT_EQ(pages.size(), 1u);
        ASSERT_EQ(pages[0].notes.size(), 1u);
        const NoteArea& a = pages[0].notes[0];
        layout::PageFormatter body(*composed.doc, composed.measurer, model::Twips(9360));
        // The body fits on one page, so formatting it in the full 12960 gives the text's end.
        const int32_t textEnd =
            pages[0].bodyTop + body.formatPage(model::CharPos(0), model::Twips(12960)).used.v;
        // Only the AtEnd placements turn the note area into endnotes.
        EXPECT_EQ(a.endnotes, c.place == AtEnd);
        if (c.place == Foot)
            EXPECT_EQ(a.top + a.height, 15840 - 1440);
        else
            EXPECT_EQ(a.top, textEnd);
        expectSoundPages(composed);
    }
}

TEST(Footnotes, OddNotesNeitherStallNorLoseText) {
    QByteArray many = "{\\rtf1\\ansi y";
    // 150 one-line notes on one line, more than one page of notes can hold.
    for (int i = 0; i < 150; ++i)
        many += note(1);
    many += "\\par" + lines(3, "z") + "}";
    const struct {
        const char* name;
        QByteArray rtf;
    } cases[] = {
        {"an empty note", "{\\rtf1\\ansi x{\\super\\chftn}{\\footnote}\\par}"},
        {"a note of nothing but kept words", "{\\rtf1\\ansi x{\\super\\chftn}{\\footnote\\pard"
                                             "{\\*\\bkmkstart a}{\\*\\bkmkend a}}\\par}"},
        {"a note inside a note",
         "{\\rtf1\\ansi x" + note(2) + "{\\footnote a{\\footnote b}}\\par}"},
        {"a note left open", "{\\rtf1\\ansi x{\\super\\chftn}{\\footnote\\pard never closed"},
        {"more notes on a line than pages hold", many},
        {"a note of a table row", "{\\rtf1\\ansi x{\\super\\chftn}{\\footnote\\trowd\\cellx2000"
                                  "\\cellx4000\\pard\\intbl a\\cell b\\cell\\row}\\par}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Damaged, because some inputs leave groups unclosed.
        Composed composed(c.rtf, true);
        // A page limit that catches composition that keeps adding pages.
        EXPECT_LT(composed.pages().size(), 20u);
        expectSoundPages(composed);
    }
}

TEST(Footnotes, NumbersStartAgainOnEachPageWhenAsked) {
    // Two notes on the first page, two on the second; the second page's marks read 1 and 2
    // in the text the pages show, in their notes' texts and after a save of the pages' text.
    const QByteArray rtf = "{\\rtf1\\ansi\\ftnrstpg\\ftnnalc x" + note(1) + "y" + note(1) +
                           "\\par" + lines(60, "z") + "w" + note(1) + "v" + note(1) + "\\par}";
    Composed c(rtf);
    // \ftnnalc numbers the marks in the document's own text a, b, … through the whole document.
    EXPECT_EQ(textOf(*c.doc).left(4), u"xayb"_qs) << "the document's own text keeps its marks";
    const auto& pages = c.pages();
    ASSERT_EQ(pages.size(), 2u);
    // With \ftnrstpg the composer shows its own document, renumbered per page; it is read here
    // with documentNotes and Footnotes.
    const model::Document& shown = c.composer->document();
    std::vector<Note> notes = documentNotes(shown);
    ASSERT_EQ(notes.size(), 4u);
    std::vector<QString> numbers;
    for (const Note& n : notes)
        numbers.push_back(n.number);
    EXPECT_EQ(numbers, (std::vector<QString>{u"a"_qs, u"b"_qs, u"a"_qs, u"b"_qs}));
    // Notes 0 and 1 have marks on page 0, and notes 2 and 3 on page 1.
    EXPECT_LT(notes[1].mark, pages[0].next);
    EXPECT_GE(notes[2].mark, pages[1].start);
    FixedMeasurer measurer;
    Footnotes texts(shown, measurer);
    EXPECT_TRUE(textOf(texts.noteDocument(2)).startsWith(u"a"_qs));
    EXPECT_TRUE(textOf(texts.noteDocument(3)).startsWith(u"b"_qs));
    // Pages without the restart keep the document's numbers.
    Composed running("{\\rtf1\\ansi\\ftnnalc x" + note(1) + "\\par" + lines(60, "z") + "w" +
                     note(1) + "\\par}");
    // pages() runs composition before the composer's document is compared.
    running.pages();
    // Without the restart, the composer shows the very document it was given.
    EXPECT_EQ(&running.composer->document(), running.doc.get());
}

TEST(Footnotes, ASectionsEndnotesTakePagesOfThatSection) {
    // The first section's page is full; its endnote takes a page of its own, numbered and
    // headed as the first section's, before the second section starts.
    Composed c("{\\rtf1\\ansi\\aendnotes{\\header\\pard H\\par}" + lines(53, "x") +
               "x{\\super\\chftn}{\\footnote\\ftnalt\\pard e}\\par\\sect\\sectd\\pgnrestart"
               "{\\header\\pard K\\par}y\\par}");
    const auto& pages = c.pages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].section, 0);
    EXPECT_EQ(pages[1].number, 2);
    EXPECT_TRUE(pages[1].header.contains(" H"));
    ASSERT_EQ(pages[1].notes.size(), 1u);
    EXPECT_TRUE(pages[1].notes[0].endnotes);
    EXPECT_EQ(pages[2].section, 1);
    EXPECT_TRUE(pages[2].firstOfSection);
    EXPECT_EQ(pages[2].number, 1);
    EXPECT_EQ(c.doc->paragraph(c.doc->paragraphAt(pages[2].start)).text.left(1), u"y"_qs);
    expectSoundPages(c);
    // Drawn, the page of notes shows the note, not the next section's text.
    QImage image(612, 792, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        c.composer->drawPage(painter, 1, QPointF(0, 0), 0.05);
    }
    int inkedRows = 0;
    // Rows 72–720 and columns 72–540 are the area inside the margins. A row is counted once, at
    // its first inked pixel.
    for (int y = 72; y < 720; ++y)
        for (int x = 72; x < 540; ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                ++inkedRows;
                break;
            }
    EXPECT_GT(inkedRows, 0);
    // 30 rows are 600 twips, about two and a half lines of 240.
    EXPECT_LT(inkedRows, 30) << "a separator and one line of note";
}
