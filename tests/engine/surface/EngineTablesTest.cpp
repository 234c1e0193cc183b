// Editing in tables through the engine: Tab from cell to cell, Enter inside a cell, deleting
// across cells, undo, paragraph format requests, and copying rows through RTF.

#include "engine/model/TableStructure.h"
#include "engine/surface/RichEditEngine.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace richedit;
using model::CharPos;
using model::ParaIndex;
using model::TableMark;

namespace {

// "Before", a table of two rows of two cells, "After".
const QByteArray kTable = "{\\rtf1 Before\\par"
                          "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a1\\cell b1\\cell\\row"
                          "\\trowd\\cellx2000\\cellx4000\\pard\\intbl a2\\cell b2\\cell\\row"
                          "\\pard After}";

// Loads a document: no undo step.
void load(RichEditEngine& e, const QByteArray& rtf) {
    qsizetype at = 0;
    EDITSTREAM es;
    // Copies at most cb bytes per call. A call made after the end copies nothing, which ends the
    // read.
    es.pfnCallback = [&](uintptr_t, uint8_t* buf, int32_t cb, int32_t& pcb) -> uint32_t {
        pcb = int32_t(std::min<qsizetype>(cb, rtf.size() - at));
        std::memcpy(buf, rtf.constData() + at, size_t(pcb));
        at += pcb;
        return 0;
    };
    ASSERT_GT(e.EM_STREAMIN(SF_RTF, es), 0);
    ASSERT_FALSE(e.EM_CANUNDO());
    e.EM_EXSETSEL({0, 0});
}

int position(const RichEditEngine& e, const QString& text) {
    return int(e.WM_GETTEXT().indexOf(text));
}

// Gives the format of the paragraph that holds character position pos.
const model::ParaFormat& paraAt(const RichEditEngine& e, int pos) {
    const model::Document& d = e.document();
    return d.paraFormats()[d.paraFormatId(d.paragraphAt(CharPos(pos)))];
}

// The table structure needs no completing.
void expectComplete(const RichEditEngine& e) {
    const model::Document& d = e.document();
    // completeTables works on copies of the paragraphs and formats, so the engine's document stays
    // as the edit left it.
    std::vector<std::unique_ptr<model::Paragraph>> paras;
    for (int p = 0; p < d.paragraphCount(); ++p)
        paras.push_back(std::make_unique<model::Paragraph>(d.paragraph(ParaIndex(p))));
    model::FormatTable<model::ParaFormat> formats = d.paraFormats();
    completeTables(paras, formats);
    ASSERT_EQ(int(paras.size()), d.paragraphCount());
    for (int p = 0; p < d.paragraphCount(); ++p)
        EXPECT_TRUE(formats[paras[size_t(p)]->format] ==
                    d.paraFormats()[d.paraFormatId(ParaIndex(p))])
            << "paragraph " << p;
}

QString selected(const RichEditEngine& e) {
    return e.EM_GETSELTEXT();
}

} // namespace

TEST(EngineTables, TabAndShiftTabGoFromCellToCell) {
    RichEditEngine e;
    load(e, kTable);
    // The caret is at 0, in "Before", so Tab is not taken as a move between cells.
    EXPECT_FALSE(e.MoveToCell(false)) << "outside tables Tab types";
    e.EM_EXSETSEL({position(e, u"a1"_qs) + 1, position(e, u"a1"_qs) + 1});
    const char16_t* forward[] = {u"b1", u"a2", u"b2"};
    for (const char16_t* cell : forward) {
        // Each Tab selects the next cell's whole text, so the selected text names the cell
        // reached.
        ASSERT_TRUE(e.MoveToCell(false));
        EXPECT_EQ(selected(e), QString::fromUtf16(cell));
    }
    ASSERT_TRUE(e.MoveToCell(false)) << "past the last cell: a new row";
    // Tab from b2 added a row of two empty cells and its row end. That gives three marks before
    // the old row end is followed by "After".
    EXPECT_EQ(e.WM_GETTEXT(), u"Before\ra1\rb1\r\ra2\rb2\r\r\r\r\rAfter"_qs);
    ASSERT_TRUE(e.WM_UNDO());
    // After undo, Shift+Tab and Tab must still find b2 from wherever the caret was left.
    ASSERT_TRUE(e.MoveToCell(true)) << "back from the undone row's place";
    ASSERT_TRUE(e.MoveToCell(false));
    EXPECT_EQ(selected(e), u"b2"_qs);
    const char16_t* backward[] = {u"a2", u"b1", u"a1"};
    for (const char16_t* cell : backward) {
        ASSERT_TRUE(e.MoveToCell(true));
        EXPECT_EQ(selected(e), QString::fromUtf16(cell));
    }
    EXPECT_FALSE(e.MoveToCell(true)) << "before the first cell";
}

TEST(EngineTables, EnterMakesAParagraphInsideTheCell) {
    RichEditEngine e;
    load(e, kTable);
    // a1 starts at 7, so 9 is just after "a1", before its cell mark.
    const int end = position(e, u"a1"_qs) + 2;
    e.EM_EXSETSEL({end, end});
    ASSERT_TRUE(e.InsertParagraph());
    ASSERT_TRUE(e.TypeText(u"more"_qs));
    EXPECT_EQ(e.WM_GETTEXT(), u"Before\ra1\rmore\rb1\r\ra2\rb2\r\rAfter"_qs);
    // Enter gave a1 a plain paragraph mark. The paragraph stays at table level 1, inside the cell.
    EXPECT_EQ(paraAt(e, position(e, u"a1"_qs)).tableMark, TableMark::None);
    EXPECT_EQ(paraAt(e, position(e, u"a1"_qs)).tableLevel, 1);
    // The cell mark moved to the paragraph Enter made, so the cell ends with its last paragraph.
    EXPECT_EQ(paraAt(e, position(e, u"more"_qs)).tableMark, TableMark::Cell);
    expectComplete(e);
    // Typing and Enter undo in their steps, back to the table as it was.
    while (e.EM_CANUNDO())
        e.WM_UNDO();
    EXPECT_EQ(e.WM_GETTEXT(), u"Before\ra1\rb1\r\ra2\rb2\r\rAfter"_qs);
    expectComplete(e);
}

TEST(EngineTables, DeletingAcrossCellsEmptiesThemAndKeepsTheGrid) {
    struct Case {
        const char* name;
        const char16_t* from;
        int fromOffset;
        const char16_t* to;
        int toOffset;
        const char16_t* text;
    };
    // The selected text goes, and every cell, row end and paragraph mark in the range stays. In
    // "within a row", "1" is cut from a1 and "b" from b1, leaving "a" and "1" in their cells. In
    // "into the table", "ore" and "a" go, but the mark ending "Bef" stays.
    const Case cases[] = {
        {"within a row", u"a1", 1, u"b1", 1, u"Before\ra\r1\r\ra2\rb2\r\rAfter"},
        {"across rows", u"b1", 0, u"a2", 2, u"Before\ra1\r\r\r\rb2\r\rAfter"},
        {"into the table", u"Before", 3, u"a1", 1, u"Bef\r1\rb1\r\ra2\rb2\r\rAfter"},
        {"the whole table", u"a1", 0, u"After", 0, u"Before\r\r\r\r\r\r\rAfter"},
    };
    for (const Case& c : cases) {
        RichEditEngine e;
        load(e, kTable);
        const int from = position(e, QString::fromUtf16(c.from)) + c.fromOffset;
        const int to = position(e, QString::fromUtf16(c.to)) + c.toOffset;
        e.EM_EXSETSEL({from, to});
        // With a selection, Backspace deletes the selection rather than one character.
        ASSERT_TRUE(e.DeleteBackward()) << c.name;
        EXPECT_EQ(e.WM_GETTEXT(), QString::fromUtf16(c.text)) << c.name;
        expectComplete(e);
        ASSERT_TRUE(e.WM_UNDO()) << c.name;
        EXPECT_EQ(e.WM_GETTEXT(), u"Before\ra1\rb1\r\ra2\rb2\r\rAfter"_qs)
            << "one step: " << c.name;
        EXPECT_FALSE(e.EM_CANUNDO()) << c.name;
    }
    // Backspace at a cell's start and Delete at its end do not join cells.
    RichEditEngine e;
    load(e, kTable);
    const int b1 = position(e, u"b1"_qs);
    e.EM_EXSETSEL({b1, b1});
    // b1 is at the start of its cell, so Backspace would join it with a1's cell.
    EXPECT_FALSE(e.DeleteBackward());
    e.EM_EXSETSEL({b1 + 2, b1 + 2});
    // b1 + 2 is the end of b1's text, so Delete would remove its cell mark.
    EXPECT_FALSE(e.DeleteForward());
    EXPECT_EQ(e.WM_GETTEXT(), u"Before\ra1\rb1\r\ra2\rb2\r\rAfter"_qs);
}

TEST(EngineTables, ParagraphRequestsAnswerTableAndLeaveTheStructure) {
    RichEditEngine e;
    load(e, kTable);
    const int a1 = position(e, u"a1"_qs);
    e.EM_EXSETSEL({a1, a1});
    PARAFORMAT2 pf;
    e.EM_GETPARAFORMAT(pf);
    EXPECT_TRUE(pf.wEffects & PFE_TABLE);
    PARAFORMAT2 change;
    change.dwMask = PFM_ALIGNMENT;
    change.wAlignment = PFA_CENTER;
    // A request that changes only the alignment keeps the paragraph a table cell.
    ASSERT_TRUE(e.EM_SETPARAFORMAT(change));
    e.EM_GETPARAFORMAT(pf);
    EXPECT_TRUE(pf.wEffects & PFE_TABLE);
    EXPECT_EQ(pf.wAlignment, PFA_CENTER);
    // The table bits a request sets are the paragraph's answer; the cell stays a cell.
    change.dwMask = PFM_TABLE;
    change.wEffects = 0;
    ASSERT_TRUE(e.EM_SETPARAFORMAT(change));
    EXPECT_EQ(paraAt(e, a1).tableMark, TableMark::Cell);
    EXPECT_EQ(paraAt(e, a1).tableLevel, 1);
    e.EM_EXSETSEL({0, 0});
    e.EM_GETPARAFORMAT(pf);
    // Position 0 is in "Before", outside the table, so no table flag is reported there.
    EXPECT_FALSE(pf.wEffects & PFE_TABLE);
}

TEST(EngineTables, RowsCopiedAsRtfPasteAsRows) {
    RichEditEngine e;
    load(e, kTable);
    const int first = position(e, u"a1"_qs);
    const int after = position(e, u"After"_qs);
    // The selection runs to After's start, so it takes both rows whole, including the second row
    // end.
    e.EM_EXSETSEL({first, after});
    const QByteArray rtf = e.SelectionAsRtf();
    EXPECT_TRUE(rtf.contains("\\row")) << rtf.constData();
    e.EM_EXSETSEL({int(e.WM_GETTEXT().size()), int(e.WM_GETTEXT().size())});
    // Paste goes into a new empty paragraph after "After", so the pasted rows stand on their own
    // after it.
    ASSERT_TRUE(e.InsertParagraph());
    ASSERT_TRUE(e.PasteRtf(rtf));
    int rows = 0;
    const model::Document& d = e.document();
    for (int p = 0; p < d.paragraphCount(); ++p)
        rows += d.paraFormats()[d.paraFormatId(ParaIndex(p))].tableMark == TableMark::RowEnd;
    // Two row ends were loaded and two were pasted.
    EXPECT_EQ(rows, 4);
    expectComplete(e);
}

TEST(EngineTables, ATablePastedIntoACellNestsInIt) {
    RichEditEngine e;
    load(e, kTable);
    // This is the end of a1's text. The pasted "text" paragraph joins a1, and the pasted table
    // goes in the cell after it.
    const int a1 = position(e, u"a1"_qs) + 2;
    e.EM_EXSETSEL({a1, a1});
    ASSERT_TRUE(e.PasteRtf("{\\rtf1 text\\par\\trowd\\cellx500\\cellx900\\pard\\intbl x\\cell "
                           "y\\cell\\row\\pard}"));
    expectComplete(e);
    // "\rx\r" finds x as a paragraph of its own, and + 1 steps past the mark before it.
    EXPECT_EQ(paraAt(e, position(e, u"\rx\r"_qs) + 1).tableLevel, 2);
    EXPECT_EQ(paraAt(e, position(e, u"\rx\r"_qs) + 1).tableMark, TableMark::Cell);
    EXPECT_EQ(paraAt(e, position(e, u"a1text"_qs)).tableLevel, 1);
    // Written and read back: the same table in a table.
    e.EM_EXSETSEL({0, -1});
    RichEditEngine again;
    load(again, e.SelectionAsRtf());
    EXPECT_EQ(again.WM_GETTEXT(), e.WM_GETTEXT());
    for (int pos = 0; pos < e.WM_GETTEXTLENGTH(); ++pos)
        EXPECT_TRUE(paraAt(again, pos).tableLevel == paraAt(e, pos).tableLevel &&
                    paraAt(again, pos).tableMark == paraAt(e, pos).tableMark)
            << pos;
}

TEST(EngineTables, ExtendingASelectionIntoAnotherCellTakesTheCellsWhole) {
    RichEditEngine e;
    load(e, kTable);
    const int a1 = position(e, u"a1"_qs);
    // Selects "1" inside a1. Extending right crosses a1's cell mark into b1.
    e.EM_EXSETSEL({a1 + 1, a1 + 2});
    e.MoveCaret(RichEditEngine::CaretMove::Right, true);
    EXPECT_EQ(selected(e), u"a1\rb1"_qs) << "from inside a1 into b1";
    e.EM_EXSETSEL({a1 + 1, a1 + 1});
    e.MoveCaret(RichEditEngine::CaretMove::Right, true);
    EXPECT_EQ(selected(e), u"1"_qs) << "inside one cell the selection is as made";
    // From the text before the table into it: whole rows.
    e.EM_EXSETSEL({3, 3});
    e.MoveCaret(RichEditEngine::CaretMove::ParagraphDown, true);
    EXPECT_EQ(selected(e), u"ore\ra1\rb1\r\r"_qs);
    // One more step right leaves the first row, and the next row is taken whole.
    e.MoveCaret(RichEditEngine::CaretMove::Right, true);
    EXPECT_EQ(selected(e), u"ore\ra1\rb1\r\ra2\rb2\r\r"_qs);
}
