// Tables read from and written to Rich Text Format: cells holding paragraphs, row and cell
// properties, nested tables, and damaged tables that still come out whole.

#include "engine/model/TableStructure.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfWriter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::model;

namespace {

// Parses the bytes into a new heap Document. A status other than Ok is recorded as a test failure,
// but the document is still returned, so later checks run on whatever was read.
std::unique_ptr<Document> read(const QByteArray& bytes) {
    auto doc = std::make_unique<Document>();
    rtf::BufferSource src(bytes);
    EXPECT_EQ(rtf::readRtf(src, *doc).status, rtf::ReadResult::Ok);
    return doc;
}

// Writes the whole document, from position 0 to its end, into memory. A failed write is recorded,
// and whatever bytes the sink holds are still returned.
QByteArray write(const Document& doc) {
    rtf::BufferSink sink;
    EXPECT_TRUE(rtf::writeRtf(doc, CharPos(0), doc.end(), sink));
    return sink.bytes;
}

// Loads a file from the tests' documents folder under the source directory. If the file will not
// open, its name goes into the failure message and the empty read leads the parser's checks to
// fail too.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(QUILLEX_SOURCE_DIR "/tests/engine/rtf/documents/") +
            QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Looks up paragraph p's format through its format id in the document's shared format table, so p
// must be a valid paragraph index.
const ParaFormat& paraOf(const Document& d, int p) {
    return d.paraFormats()[d.paraFormatId(ParaIndex(p))];
}

// Paragraph formats of two documents compare their lists by what the lists define.
bool sameFormat(const ParaFormat& a, const ParaFormat& b) {
    ParaFormat x = a, y = b;
    // Lists match when both pointers are equal, including both null, or when both are set and
    // define the same levels. A document read again may hold different list objects, so comparing
    // pointers alone could fail where the lists agree.
    const bool lists = x.list == y.list || (x.list && y.list && x.list->sameLevels(*y.list));
    // The pointers are cleared only on the copies, so that operator== then compares every other
    // field.
    x.list = y.list = nullptr;
    return lists && x == y;
}

// Returns the first paragraph whose text starts with the given prefix, or -1 if none does.
int paraWith(const Document& d, const QString& text) {
    for (int p = 0; p < d.paragraphCount(); ++p)
        if (d.paragraph(ParaIndex(p)).text.startsWith(text))
            return p;
    return -1;
}

// The row end after paragraph p at its level.
const ParaFormat& rowEndAfter(const Document& d, int p) {
    // The level comes from the starting paragraph, so a search that starts in a nested cell at
    // level 2 stops at the nested row's end and not the outer one. Paragraph p itself is checked
    // first. If no row end follows, the search stops at the last paragraph and returns its format,
    // which may have no row, so callers check row before using it.
    const int level = paraOf(d, p).tableLevel;
    while (p + 1 < d.paragraphCount() &&
           !(paraOf(d, p).tableLevel == level && paraOf(d, p).tableMark == TableMark::RowEnd))
        ++p;
    return paraOf(d, p);
}

// A document whose table structure is complete: completing it again changes nothing.
void expectComplete(const Document& d, const char* name) {
    // Copies every paragraph and the format table, then completes the tables in the copies. A
    // document whose reader already completed its tables should come through unchanged: the same
    // paragraph count and the same format for each paragraph.
    std::vector<std::unique_ptr<Paragraph>> paras;
    for (int p = 0; p < d.paragraphCount(); ++p)
        paras.push_back(std::make_unique<Paragraph>(d.paragraph(ParaIndex(p))));
    FormatTable<ParaFormat> formats = d.paraFormats();
    completeTables(paras, formats);
    // The count is asserted so that the loop below never indexes past the end of paras.
    ASSERT_EQ(int(paras.size()), d.paragraphCount()) << name;
    for (int p = 0; p < d.paragraphCount(); ++p)
        EXPECT_TRUE(formats[paras[size_t(p)]->format] == paraOf(d, p))
            << name << " paragraph " << p;
}

} // namespace

TEST(RtfTables, FormReadsMergesPaddingBordersAndNesting) {
    const auto d = read(fixture("tables-form.rtf"));
    expectComplete(*d, "form");

    const int title = paraWith(*d, u"Application"_qs);
    ASSERT_GE(title, 0);
    // The title's row is the first row of the outer table, so its row end carries the row
    // definition being checked.
    const ParaFormat& first = rowEndAfter(*d, title);
    ASSERT_TRUE(first.row);
    const TableRow& r1 = *first.row;
    EXPECT_EQ(r1.alignment, 1);
    EXPECT_TRUE(r1.keep);
    EXPECT_EQ(r1.left, -70);
    EXPECT_EQ(r1.gap, 70);
    EXPECT_EQ(r1.padding[SideLeft], 70);
    EXPECT_EQ(r1.padding[SideRight], 70);
    ASSERT_EQ(r1.cells.size(), 2u);
    EXPECT_TRUE(r1.cells[0].mergeFirst);
    EXPECT_TRUE(r1.cells[1].merged);
    EXPECT_EQ(r1.cells[1].borders[SideLeft].kind, TableBorder::None);
    EXPECT_EQ(r1.cells[1].borders[SideRight].kind, TableBorder::Single);
    EXPECT_EQ(r1.cells[1].borders[SideRight].width, 10);

    // The name row: a shaded label merged with the cell below, and a nested table.
    const int name = paraWith(*d, u"Name"_qs);
    const ParaFormat& second = rowEndAfter(*d, name);
    ASSERT_TRUE(second.row);
    const TableCell& label = second.row->cells[0];
    EXPECT_TRUE(label.vMergeFirst);
    EXPECT_EQ(label.vertAlign, 1);
    EXPECT_EQ(label.borders[SideLeft].kind, TableBorder::Dotted);
    EXPECT_FALSE(label.autoShade);
    EXPECT_EQ(label.shadeColor, 0xF2F2F2u);
    EXPECT_EQ(label.shading, 1000);
    const TableCell& field = second.row->cells[1];
    EXPECT_EQ(field.borders[SideRight].kind, TableBorder::Dashed);
    EXPECT_EQ(field.padding[SideTop], 100) << "\\clpadl is the top padding";
    EXPECT_EQ(field.padding[SideLeft], 200) << "\\clpadt is the left padding";

    const int firstName = paraWith(*d, u"First"_qs);
    EXPECT_EQ(paraOf(*d, firstName).tableLevel, 2);
    EXPECT_EQ(paraOf(*d, firstName).tableMark, TableMark::Cell);
    // The search starts at level 2, so it returns the nested table's row end rather than the outer
    // name row's.
    const ParaFormat& nested = rowEndAfter(*d, firstName);
    EXPECT_EQ(nested.tableLevel, 2);
    ASSERT_TRUE(nested.row);
    ASSERT_EQ(nested.row->cells.size(), 2u);
    EXPECT_EQ(nested.row->cells[1].right, 5500);
    EXPECT_EQ(nested.row->cells[0].borders[SideBottom].kind, TableBorder::Thick);
    const int after = paraWith(*d, u"(as on"_qs);
    EXPECT_EQ(paraOf(*d, after).tableLevel, 1);
    EXPECT_EQ(paraOf(*d, after).tableMark, TableMark::Cell);
    // The nested row's definition did not replace the outer row's.
    EXPECT_EQ(second.row->cells.size(), 2u);
    EXPECT_EQ(second.row->cells[1].right, 8000);

    const int merged = paraWith(*d, u"Second line"_qs);
    EXPECT_TRUE(rowEndAfter(*d, merged).row->cells[0].vMerged);
    const int address = paraWith(*d, u"Example Society"_qs);
    // A negative row height is kept as read, not made positive.
    EXPECT_EQ(rowEndAfter(*d, address).row->height, -600);
    EXPECT_FALSE(rowEndAfter(*d, address).row->cells[0].borders[SideTop].visible());
}

TEST(RtfTables, BorderColoursAndShadingFollowTheColourTableWritten) {
    const auto d = read(fixture("tables-data-sheet.rtf"));
    // The trailing paragraph mark makes the search match a paragraph whose whole text is "Part",
    // not one that merely begins with it.
    const ParaFormat& header = rowEndAfter(*d, paraWith(*d, u"Part\r"_qs));
    ASSERT_TRUE(header.row);
    EXPECT_TRUE(header.row->header);
    EXPECT_EQ(header.row->height, 400);
    EXPECT_EQ(header.row->borders[SideTop].color, 0x7D491Fu);
    EXPECT_EQ(header.row->cells[0].borders[SideBottom].kind, TableBorder::Double);
    EXPECT_EQ(header.row->cells[0].shadeColor, 0xF3E2D9u);
    EXPECT_EQ(header.row->cells[0].shading, 0);

    // Two paragraphs in one cell, each with its own format.
    const int bracket = paraWith(*d, u"Bracket"_qs);
    // In a cell with two paragraphs, only the last one carries the cell mark; the first has none.
    EXPECT_EQ(paraOf(*d, bracket).tableMark, TableMark::None);
    EXPECT_EQ(paraOf(*d, bracket + 1).tableMark, TableMark::Cell);
    EXPECT_EQ(paraOf(*d, bracket + 2).alignment, PFA_RIGHT);

    const QByteArray written = write(*d);
    const auto again = read(written);
    // The row definition must survive a write and a second read unchanged. On failure the written
    // RTF is printed.
    EXPECT_TRUE(rowEndAfter(*again, paraWith(*again, u"Part\r"_qs)) == header)
        << written.constData();
}

TEST(RtfTables, DamagedTablesComeOutWholeAndWriteBackTheSame) {
    struct Case {
        const char* name;
        QByteArray rtf;
        const char16_t* text;
    };
    // Each text is the expected letters once paragraph marks are removed, so completing a table
    // may add marks but never letters. For example, "a\cell b\cell" must still read as "ab".
    const Case cases[] = {
        {"cells without a row", "{\\rtf1 a\\cell b\\cell}", u"ab"},
        {"a row without cells", "{\\rtf1 \\row\\row x}", u"x"},
        {"row end without \\trowd", "{\\rtf1\\pard\\intbl a\\cell\\row b\\par}", u"ab"},
        {"text after the last cell", "{\\rtf1\\trowd\\cellx100\\intbl a\\cell b\\row}", u"ab"},
        {"edges out of order and negative",
         "{\\rtf1\\trowd\\cellx5000\\cellx-300\\cellx100\\intbl a\\cell b\\cell c\\cell\\row}",
         u"abc"},
        {"more cells than edges", "{\\rtf1\\trowd\\cellx1000\\intbl a\\cell b\\cell\\row}", u"ab"},
        {"huge nesting", "{\\rtf1\\intbl\\itap99999 deep\\nestcell\\par after}", u"deepafter"},
        {"nested row never ended", "{\\rtf1\\intbl\\itap2 in\\nestcell\\pard tail}", u"intail"},
        {"table at the very end", "{\\rtf1\\trowd\\cellx1000\\intbl last\\cell}", u"last"},
        {"border words with no side to describe",
         "{\\rtf1{\\colortbl;\\red1\\green2\\blue3;}\\trowd\\trbrdrv\\brdrs\\brdrw5\\cellx100"
         "\\brdrcf1\\intbl a\\cell\\row}",
         u"a"},
        {"a row that ends inside a nested row",
         "{\\rtf1\\trowd\\cellx8000\\intbl Name\\cell\\itap2 First\\nestcell{\\*"
         "\\nesttableprops\\trowd\\row}\\itap1 tail\\cell\\row}",
         u"NameFirsttail"},
        {"empty cells", "{\\rtf1\\trowd\\cellx100\\cellx200\\intbl\\cell\\cell\\row}", u""},
    };
    for (const Case& c : cases) {
        const auto d = read(c.rtf);
        expectComplete(*d, c.name);
        // Nothing is lost: the text is all there, with the marks that complete the table.
        QString letters = d->text(CharPos(0), d->end());
        letters.remove(u'\r');
        EXPECT_EQ(letters, QString::fromUtf16(c.text)) << c.name;
        const QByteArray written = write(*d);
        const auto again = read(written);
        // Asserted rather than expected, because equal text with its paragraph marks means equal
        // paragraph counts, and the loop below indexes the second document by the first one's
        // count.
        ASSERT_EQ(again->text(CharPos(0), again->end()), d->text(CharPos(0), d->end()))
            << c.name << "\n"
            << written.constData();
        for (int p = 0; p < d->paragraphCount(); ++p)
            EXPECT_TRUE(sameFormat(paraOf(*again, p), paraOf(*d, p)))
                << c.name << " paragraph " << p;
    }
}

TEST(RtfTables, CellParagraphsKeepTheirListsAndAlignmentThroughWriteAndRead) {
    // The first cell holds three paragraphs: a centred title, a bulleted item and a decimal item
    // numbered from 3. The second cell holds one right-aligned paragraph.
    const auto d =
        read("{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\qc Title\\par"
             "{\\*\\pn\\pnlvlblt\\pnindent360{\\pntxtb\\'b7}}\\fi-360\\li360 item\\par"
             "{\\*\\pn\\pnlvlbody\\pndec\\pnstart3\\pnindent360}\\fi-360\\li360 three\\cell"
             "\\pard\\intbl\\qr right\\cell\\row\\pard after}");
    const int item = paraWith(*d, u"item"_qs);
    EXPECT_EQ(paraOf(*d, paraWith(*d, u"Title"_qs)).alignment, PFA_CENTER);
    EXPECT_EQ(paraOf(*d, item).numbering, PFN_BULLET);
    // The paragraph after "item" is "three", the numbered one.
    EXPECT_EQ(paraOf(*d, item + 1).numbering, PFN_ARABIC);
    EXPECT_EQ(paraOf(*d, item + 1).numberingStart, 3);
    const QByteArray written = write(*d);
    const auto again = read(written);
    // Asserted so that the loop below can index both documents by the same paragraph numbers.
    ASSERT_EQ(again->paragraphCount(), d->paragraphCount());
    for (int p = 0; p < d->paragraphCount(); ++p)
        EXPECT_TRUE(sameFormat(paraOf(*again, p), paraOf(*d, p))) << "paragraph " << p << "\n"
                                                                  << written.constData();
}
