// Rows and columns added and deleted through the engine: Tab past the last cell, the insert and
// delete commands, their row definitions, vertical merges, nested tables, undo, and the result
// written and read back.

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

// Feeds the RTF to the engine through the stream callback, in as many pieces as the engine asks
// for. Each call copies min(cb, bytes left) and moves `at` on by that much. Once the buffer is
// used up the callback reports zero bytes, which by the EDITSTREAM convention ends the read. For
// example, 300 bytes read with cb 4096 take one call of 300 bytes, then one of 0. The caret is
// then put at 0, so every test starts from the same selection.
void load(RichEditEngine& e, const QByteArray& rtf) {
    qsizetype at = 0;
    EDITSTREAM es;
    es.pfnCallback = [&](uintptr_t, uint8_t* buf, int32_t cb, int32_t& pcb) -> uint32_t {
        pcb = int32_t(std::min<qsizetype>(cb, rtf.size() - at));
        std::memcpy(buf, rtf.constData() + at, size_t(pcb));
        at += pcb;
        return 0;
    };
    // A positive count means some text was read. A zero would leave an empty document, and every
    // shape check after it would fail for an unclear reason.
    ASSERT_GT(e.EM_STREAMIN(SF_RTF, es), 0);
    e.EM_EXSETSEL({0, 0});
}

QByteArray save(RichEditEngine& e) {
    QByteArray out;
    EDITSTREAM es;
    // Takes every buffer whole and reports all cb bytes as used. The return value 0 lets the
    // engine go on writing. Without a selection flag, the result is the whole document as RTF.
    es.pfnCallback = [&](uintptr_t, uint8_t* buf, int32_t cb, int32_t& pcb) -> uint32_t {
        out.append(reinterpret_cast<const char*>(buf), cb);
        pcb = cb;
        return 0;
    };
    e.EM_STREAMOUT(SF_RTF, es);
    return out;
}

// Looks up paragraph p's format id in the document's paragraph format table. The reference points
// into that table, not into a copy.
const model::ParaFormat& formatOf(const RichEditEngine& e, int p) {
    const model::Document& d = e.document();
    return d.paraFormats()[d.paraFormatId(ParaIndex(p))];
}

// The document as its paragraphs: a cell ends with "|", a row with "/" (then the row's cell
// edges), other paragraphs with "¶"; nested paragraphs are in brackets with their level.
QString shape(const RichEditEngine& e) {
    const model::Document& d = e.document();
    QString out;
    for (int p = 0; p < d.paragraphCount(); ++p) {
        const model::ParaFormat& f = formatOf(e, p);
        QString text = d.paragraph(ParaIndex(p)).text;
        // Drops the mark that ends each paragraph, so only the visible text and the symbols added
        // below make up the shape.
        text.chop(1);
        // Only nested paragraphs are bracketed. Level 0 and level 1 paragraphs are written bare,
        // so a plain two-by-two table reads "a1|b1|/2000,4000 ".
        if (f.tableLevel > 1)
            out += QString::number(f.tableLevel) + u'[';
        out += text;
        switch (f.tableMark) {
        case TableMark::Cell:
            out += u'|';
            break;
        // A row end paragraph lists its row's right cell edges, in the units the RTF \cellx values
        // gave. The trailing space separates it from the next paragraph's text.
        case TableMark::RowEnd: {
            out += u'/';
            QStringList edges;
            for (const model::TableCell& c : f.row->cells)
                edges += QString::number(c.right);
            out += edges.join(u',') + u' ';
            break;
        }
        case TableMark::None:
            // The last paragraph gets no "¶", so kTable reads "Before¶a1|b1|/2000,4000
            // a2|b2|/2000,4000 After".
            if (p + 1 < d.paragraphCount())
                out += u"¶";
            break;
        }
        if (f.tableLevel > 1)
            out += u']';
    }
    return out;
}

// Copies every paragraph and the format table, runs completeTables on the copies, and requires
// that it adds or removes no paragraph and changes no format. The edit therefore left a structure
// that completeTables takes as it is. Working on copies leaves the engine's document untouched.
void expectComplete(const RichEditEngine& e) {
    const model::Document& d = e.document();
    std::vector<std::unique_ptr<model::Paragraph>> paras;
    for (int p = 0; p < d.paragraphCount(); ++p)
        paras.push_back(std::make_unique<model::Paragraph>(d.paragraph(ParaIndex(p))));
    model::FormatTable<model::ParaFormat> formats = d.paraFormats();
    // The copies are what completeTables may change. The comparison below reads the engine's own
    // formats as the reference.
    completeTables(paras, formats);
    ASSERT_EQ(int(paras.size()), d.paragraphCount());
    for (int p = 0; p < d.paragraphCount(); ++p)
        EXPECT_TRUE(formats[paras[size_t(p)]->format] == formatOf(e, p)) << "paragraph " << p;
}

// Gives the first occurrence of the text, or -1 if it is absent, so the tests use text that is
// unique in the document.
int position(const RichEditEngine& e, const QString& text) {
    return int(e.WM_GETTEXT().indexOf(text));
}

// Each end of the selection is anchored on a piece of text plus an offset. For example, ("a2", 1)
// is one character into a2.
void select(RichEditEngine& e, const char16_t* from, int fromOffset, const char16_t* to,
            int toOffset) {
    e.EM_EXSETSEL({position(e, QString::fromUtf16(from)) + fromOffset,
                   position(e, QString::fromUtf16(to)) + toOffset});
}

} // namespace

TEST(EngineTableEdits, TabInTheLastCellAddsARow) {
    RichEditEngine e;
    // The table has a cell gap, a shaded second cell and centred cell paragraphs, so the test can
    // check what the added row copies.
    load(e, "{\\rtf1 \\trowd\\trgaph108\\cellx2000\\clcbpat2\\cellx4000\\pard\\intbl\\qc a1\\cell "
            "b1\\cell\\row\\pard After}");
    const QString before = shape(e);
    const int b1 = position(e, u"b1"_qs);
    e.EM_EXSETSEL({b1, b1});
    // Tab with the caret in b1, the last cell of the last row, so the engine adds a row rather
    // than moving.
    ASSERT_TRUE(e.MoveToCell(false));
    EXPECT_EQ(shape(e), u"a1|b1|/2000,4000 ||/2000,4000 After"_qs);
    expectComplete(e);
    CHARRANGE r;
    e.EM_EXGETSEL(r);
    // b1 is at 3. Its text and cell mark take 3..5, and the row end mark takes 6. The new row's
    // first cell therefore starts at 7, which is b1 + 4.
    EXPECT_EQ(r.cpMin, b1 + 4);
    EXPECT_EQ(r.cpMax, b1 + 4) << "the caret in the new row's first cell";
    // The new row has the last one's definition and its cells' paragraph formats.
    const model::Document& d = e.document();
    // Paragraphs 2 and 5 are the row end paragraphs of the old row and the new row.
    EXPECT_TRUE(formatOf(e, 2).row == formatOf(e, 5).row);
    // Paragraph 3 is the new row's first cell. Paragraph 0 is a1, whose centred alignment it must
    // take over.
    EXPECT_EQ(formatOf(e, 3).alignment, formatOf(e, 0).alignment);
    ASSERT_TRUE(e.TypeText(u"a2"_qs));
    EXPECT_EQ(shape(e), u"a1|b1|/2000,4000 a2||/2000,4000 After"_qs);
    ASSERT_TRUE(e.MoveToCell(false));
    // Seven paragraphs: three per row (two cells and a row end), plus "After".
    EXPECT_EQ(d.paragraphCount(), 7) << "Tab into the new row's second cell adds nothing";
    // The row and the typing undo in two steps.
    ASSERT_TRUE(e.WM_UNDO());
    ASSERT_TRUE(e.WM_UNDO());
    // Two undo steps lead back to the shape as loaded, and loading itself left nothing to undo.
    EXPECT_EQ(shape(e), before);
    EXPECT_FALSE(e.EM_CANUNDO());
    ASSERT_TRUE(e.EM_REDO());
    EXPECT_EQ(shape(e), u"a1|b1|/2000,4000 ||/2000,4000 After"_qs);

    // Shift+Tab in the first cell and Tab in a read-only document add nothing.
    e.EM_EXSETSEL({0, 0});
    // Position 0 is inside a1, the first cell, so Shift+Tab has no cell to go back to.
    EXPECT_FALSE(e.MoveToCell(true));
    e.EM_EXSETSEL({b1, b1});
    e.EM_SETREADONLY(true);
    // Moving between cells that already exist is not an edit, so a read-only document still allows
    // it.
    ASSERT_TRUE(e.MoveToCell(false)) << "to the next cell";
    // In the redone document, After starts at 10, so After - 2 is 8: the empty last cell of the
    // added row. Tab there would need a new row, which read-only refuses.
    e.EM_EXSETSEL({position(e, u"After"_qs) - 2, position(e, u"After"_qs) - 2});
    EXPECT_FALSE(e.MoveToCell(false));
}

TEST(EngineTableEdits, RowsAndColumnsAddedAndDeleted) {
    using Edit = bool (RichEditEngine::*)(bool);
    struct Case {
        const char* name;
        const char16_t* from;
        int fromOffset;
        const char16_t* to;
        int toOffset;
        std::function<bool(RichEditEngine&)> run;
        const char16_t* shape;
    };
    // Binds a member command and its bool argument into a closure. This lets the case table hold
    // insert commands and delete lambdas side by side.
    const auto call = [](Edit f, bool arg) {
        return [f, arg](RichEditEngine& e) { return (e.*f)(arg); };
    };
    // No wrap width is set here, so an added column widens the table by 2000 to the right rather
    // than narrowing the others. A selection over two rows, as in "two rows above two", adds two
    // rows.
    const Case cases[] = {
        {"row above", u"a2", 1, u"a2", 1, call(&RichEditEngine::InsertTableRows, false),
         u"Before¶a1|b1|/2000,4000 ||/2000,4000 a2|b2|/2000,4000 After"},
        {"row below", u"a1", 0, u"a1", 0, call(&RichEditEngine::InsertTableRows, true),
         u"Before¶a1|b1|/2000,4000 ||/2000,4000 a2|b2|/2000,4000 After"},
        {"two rows above two", u"a1", 1, u"b2", 1, call(&RichEditEngine::InsertTableRows, false),
         u"Before¶||/2000,4000 ||/2000,4000 a1|b1|/2000,4000 a2|b2|/2000,4000 After"},
        {"column left", u"b1", 1, u"b1", 1, call(&RichEditEngine::InsertTableColumn, false),
         u"Before¶a1||b1|/2000,4000,6000 a2||b2|/2000,4000,6000 After"},
        {"column right", u"b2", 0, u"b2", 0, call(&RichEditEngine::InsertTableColumn, true),
         u"Before¶a1|b1||/2000,4000,6000 a2|b2||/2000,4000,6000 After"},
        {"column left of the first", u"a1", 0, u"a1", 0,
         call(&RichEditEngine::InsertTableColumn, false),
         u"Before¶|a1|b1|/2000,4000,6000 |a2|b2|/2000,4000,6000 After"},
        {"delete a row", u"b1", 1, u"b1", 1, [](RichEditEngine& e) { return e.DeleteTableRows(); },
         u"Before¶a2|b2|/2000,4000 After"},
        {"delete every row", u"b1", 1, u"a2", 1,
         [](RichEditEngine& e) { return e.DeleteTableRows(); }, u"Before¶After"},
        {"delete rows from before the table", u"Before", 2, u"a1", 1,
         [](RichEditEngine& e) { return e.DeleteTableRows(); }, u"Before¶a2|b2|/2000,4000 After"},
        {"delete a column", u"a2", 1, u"a2", 1,
         [](RichEditEngine& e) { return e.DeleteTableColumns(); },
         u"Before¶b1|/2000 b2|/2000 After"},
        {"delete the last column", u"b1", 1, u"b1", 1,
         [](RichEditEngine& e) { return e.DeleteTableColumns(); },
         u"Before¶a1|/2000 a2|/2000 After"},
        {"delete every column", u"a1", 0, u"b1", 1,
         [](RichEditEngine& e) { return e.DeleteTableColumns(); }, u"Before¶After"},
    };
    // Each case runs on a fresh engine, so the undo check below sees only that case's step.
    for (const Case& c : cases) {
        RichEditEngine e;
        load(e, kTable);
        const QString original = shape(e);
        select(e, c.from, c.fromOffset, c.to, c.toOffset);
        // Recorded before the edit, to show that an inserted row or column leaves the selected
        // text the same.
        const QString selectedText = e.EM_GETSELTEXT();
        ASSERT_TRUE(c.run(e)) << c.name;
        EXPECT_EQ(shape(e), QString::fromUtf16(c.shape)) << c.name;
        expectComplete(e);
        // Deletes are left out of the check because their selected text is gone.
        if (!QByteArray(c.name).startsWith("delete")) {
            EXPECT_EQ(e.EM_GETSELTEXT(), selectedText) << "the selection stays on " << c.name;
        }
        // Written and read back: the same table.
        RichEditEngine again;
        // Saving and loading again must give the same shape, including the row definitions of
        // added or deleted cells.
        load(again, save(e));
        EXPECT_EQ(shape(again), shape(e)) << c.name;
        // One undo step.
        ASSERT_TRUE(e.WM_UNDO()) << c.name;
        EXPECT_EQ(shape(e), original) << c.name;
        // The edit is one undo step, and loading added none, so nothing remains to undo.
        EXPECT_FALSE(e.EM_CANUNDO()) << c.name;
    }
}

TEST(EngineTableEdits, OutsideTablesAndReadOnlyNothingChanges) {
    RichEditEngine e;
    load(e, kTable);
    // After load the caret is at 0, in "Before", outside the table, so every table command
    // refuses.
    EXPECT_FALSE(e.SelectionInTable());
    EXPECT_FALSE(e.InsertTableRows(true));
    EXPECT_FALSE(e.InsertTableColumn(true));
    EXPECT_FALSE(e.DeleteTableRows());
    EXPECT_FALSE(e.DeleteTableColumns());
    select(e, u"a1", 0, u"a1", 0);
    EXPECT_TRUE(e.SelectionInTable());
    e.EM_SETREADONLY(true);
    EXPECT_FALSE(e.InsertTableRows(true));
    EXPECT_FALSE(e.DeleteTableColumns());
    // The refused commands in the read-only document recorded no undo step.
    EXPECT_FALSE(e.EM_CANUNDO());
}

TEST(EngineTableEdits, MergedCellsStayMerged) {
    // a spans two rows (b1, b2 beside it); c spans two columns below them.
    const QByteArray rtf =
        "{\\rtf1 "
        "\\trowd\\clvmgf\\cellx2000\\cellx4000\\pard\\intbl a\\cell b1\\cell\\row"
        "\\trowd\\clvmrg\\cellx2000\\cellx4000\\pard\\intbl \\cell b2\\cell\\row"
        "\\trowd\\clmgf\\cellx2000\\clmrg\\cellx4000\\pard\\intbl c\\cell\\cell\\row"
        "\\pard}";
    // Finds the row-th row end paragraph and returns its cell c. A row that does not exist gives a
    // default TableCell. The post-increment compares the count before adding 1, so row 0 is the
    // first row end.
    const auto cell = [](const RichEditEngine& e, int row, int c) {
        int seen = 0;
        for (int p = 0; p < e.document().paragraphCount(); ++p)
            if (formatOf(e, p).tableMark == TableMark::RowEnd && seen++ == row)
                return formatOf(e, p).row->cells[size_t(c)];
        return model::TableCell{};
    };
    {
        // A row put inside the vertical merge joins it.
        RichEditEngine e;
        load(e, rtf);
        select(e, u"b1", 0, u"b1", 0);
        // The row goes below row 0, between the first and the continuing cell of a's vertical
        // merge. It becomes row 1 and is merged, while the old row 1 becomes row 2.
        ASSERT_TRUE(e.InsertTableRows(true));
        EXPECT_TRUE(cell(e, 0, 0).vMergeFirst);
        EXPECT_TRUE(cell(e, 1, 0).vMerged);
        EXPECT_TRUE(cell(e, 2, 0).vMerged);
        EXPECT_FALSE(cell(e, 3, 0).vMerged);
    }
    {
        // A row below the merge does not.
        RichEditEngine e;
        load(e, rtf);
        select(e, u"b2", 0, u"b2", 0);
        ASSERT_TRUE(e.InsertTableRows(true));
        // b2's row is the merge's last, so the new row 2 is outside the merge.
        EXPECT_FALSE(cell(e, 2, 0).vMerged);
        EXPECT_FALSE(cell(e, 2, 0).vMergeFirst);
    }
    {
        // Deleting the merge's first row starts it in the row after.
        RichEditEngine e;
        load(e, rtf);
        select(e, u"b1", 0, u"b1", 0);
        // Row 1 moves up to row 0, and its cell changes from a continued cell to the merge's
        // first.
        ASSERT_TRUE(e.DeleteTableRows());
        EXPECT_TRUE(cell(e, 0, 0).vMergeFirst);
        EXPECT_FALSE(cell(e, 0, 0).vMerged);
        expectComplete(e);
    }
    {
        // A column put inside the horizontal merge joins it; deleting the merge's first column
        // starts it in the next.
        RichEditEngine e;
        load(e, rtf);
        select(e, u"b1", 0, u"b1", 0);
        // The new column goes at index 1, inside c's horizontal merge, so row 2's cells 0 to 2 all
        // belong to it.
        ASSERT_TRUE(e.InsertTableColumn(false));
        EXPECT_TRUE(cell(e, 2, 0).mergeFirst);
        EXPECT_TRUE(cell(e, 2, 1).merged);
        EXPECT_TRUE(cell(e, 2, 2).merged);
        ASSERT_TRUE(e.WM_UNDO());
        select(e, u"a", 0, u"a", 0);
        ASSERT_TRUE(e.DeleteTableColumns());
        // With the first column gone, the next cell's right edge moves left from 4000 to 2000.
        EXPECT_EQ(cell(e, 2, 0).right, 2000);
        EXPECT_TRUE(cell(e, 2, 0).mergeFirst);
        EXPECT_FALSE(cell(e, 2, 0).merged);
        expectComplete(e);
    }
}

TEST(EngineTableEdits, ANestedTableIsEditedOnItsOwn) {
    RichEditEngine e;
    load(e, "{\\rtf1 \\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap1 "
            "{\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd"
            "\\cellx1000\\cellx2000\\nestrow}}"
            "\\intbl\\itap1\\cell o\\cell\\row\\pard After}");
    // x and y are the nested cells, and their level 2 row end lists 1000,2000. The empty outer
    // cell paragraph follows, marked "|".
    ASSERT_EQ(shape(e), u"2[x|]2[y|]2[/1000,2000 ]|o|/3000,6000 After"_qs);
    select(e, u"y", 0, u"y", 0);
    ASSERT_TRUE(e.InsertTableRows(true));
    // The nested row is added after y's row, at level 2, inside the outer cell. The outer table is
    // unchanged.
    EXPECT_EQ(shape(e), u"2[x|]2[y|]2[/1000,2000 ]2[|]2[|]2[/1000,2000 ]|o|/3000,6000 After"_qs);
    expectComplete(e);
    ASSERT_TRUE(e.WM_UNDO());
    // Tab in the nested table's last cell adds a nested row.
    select(e, u"y", 0, u"y", 0);
    // y is the nested table's last cell, so Tab adds a nested row, the same one as the insert
    // command above.
    ASSERT_TRUE(e.MoveToCell(false));
    EXPECT_EQ(shape(e), u"2[x|]2[y|]2[/1000,2000 ]2[|]2[|]2[/1000,2000 ]|o|/3000,6000 After"_qs);
    ASSERT_TRUE(e.WM_UNDO());
    // Deleting the nested table's only row leaves the outer cell.
    select(e, u"x", 0, u"x", 0);
    ASSERT_TRUE(e.DeleteTableRows());
    // All three nested paragraphs go, which leaves the outer first cell empty.
    EXPECT_EQ(shape(e), u"|o|/3000,6000 After"_qs);
    expectComplete(e);
    // From the outer cell, the outer table.
    select(e, u"o", 0, u"o", 0);
    ASSERT_TRUE(e.InsertTableColumn(true));
    // "o" is at level 1, so the command acts on the outer table, whose edges grow by 3000.
    EXPECT_EQ(shape(e), u"|o||/3000,6000,9000 After"_qs);
}

