// Sections, headers and footers read back from what the reader keeps of a document.

#include "engine/rtf/RtfSections.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfWriter.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace richedit;
using rtf::Section;

namespace {

// With ASSERT in a void helper, a failed read returns only from this function, and the caller's
// test goes on.
void read(const QByteArray& rtf, model::Document& doc) {
    rtf::BufferSource source(rtf);
    ASSERT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
}

// Joins the paragraphs' texts, each with its own end mark, which is why expected band texts end in
// "\r".
QString textOf(const QByteArray& rtf) {
    model::Document doc;
    read(rtf, doc);
    QString text;
    for (int32_t p = 0; p < doc.paragraphCount(); ++p)
        text += doc.paragraph(model::ParaIndex(p)).text;
    return text;
}

} // namespace

// Without `\sect`, the whole document is one section at position 0, using the document-level page
// words. A margin that is never stated stays absent. Page numbering starts at 1, and pages are not
// facing without `\facingp`.
TEST(RtfSections, ADocumentWithoutSectionsIsOneSectionOnItsPage) {
    model::Document doc;
    read("{\\rtf1\\ansi\\paperw11906\\paperh16838\\margl1000 Text\\par}", doc);
    const std::vector<Section> s = rtf::documentSections(doc);
    ASSERT_EQ(s.size(), 1u);
    EXPECT_EQ(s[0].start, model::CharPos(0));
    EXPECT_EQ(s[0].page.paperWidth, 11906);
    EXPECT_EQ(s[0].page.marginLeft, 1000);
    EXPECT_FALSE(s[0].page.marginRight);
    EXPECT_TRUE(s[0].headers[Section::Both].isEmpty());
    EXPECT_EQ(s[0].pageStart, 1);
    EXPECT_FALSE(rtf::facingPages(doc));
}

// Four sections test what carries over. `\sectd` resets the section's own words but keeps headers
// and footers, and a section without `\sectd` inherits the one before. Section 1 starts at 4:
// "One" plus its mark.
TEST(RtfSections, EachSectionTakesOverWhatTheOneBeforeSaidUnlessItStartsAgain) {
    model::Document doc;
    read("{\\rtf1\\ansi\\paperw12240\\paperh15840\\margl1440\\facingp\\pgnstart5"
         "\\sectd\\titlepg\\headery500{\\header\\pard Head\\par}{\\headerf\\pard First\\par}"
         "\\pard One"
         "\\sect\\sectd\\sbknone\\lndscpsxn\\pgwsxn15840\\pghsxn12240\\marglsxn720"
         "\\pgnrestart\\pgnstarts3\\pgnucrm{\\footerl\\pard Left\\par}"
         "\\pard Two"
         "\\sect\\sbkodd\\pard Three"
         "\\sect\\sectd\\sbkeven\\pard Four\\par}",
         doc);
    EXPECT_TRUE(rtf::facingPages(doc));
    const std::vector<Section> s = rtf::documentSections(doc);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].breakKind, Section::NewPage);
    EXPECT_TRUE(s[0].titlePage);
    EXPECT_EQ(s[0].headerY, 500);
    // The document-level `\pgnstart5` is the first section's start. The first section always
    // counts as restarting.
    EXPECT_EQ(s[0].pageStart, 5); // the document's first page number
    EXPECT_TRUE(s[0].restartNumbers);
    EXPECT_TRUE(s[0].headers[Section::Both].contains("Head"));
    EXPECT_TRUE(s[0].headers[Section::First].contains("First"));

    EXPECT_EQ(s[1].start, model::CharPos(4));
    EXPECT_EQ(s[1].breakKind, Section::Continuous);
    EXPECT_TRUE(s[1].page.landscape);
    EXPECT_EQ(s[1].page.paper(0, 0), std::make_pair(15840, 12240));
    EXPECT_EQ(s[1].page.marginLeft, 720);
    EXPECT_FALSE(s[1].titlePage); // \sectd took it back
    // After `\sectd`, the header distance falls back to 720.
    EXPECT_EQ(s[1].headerY, 720);
    EXPECT_TRUE(s[1].restartNumbers);
    EXPECT_EQ(s[1].pageStart, 3);
    EXPECT_EQ(s[1].numberFormat, model::ListFormat::UpperRoman);
    EXPECT_TRUE(s[1].headers[Section::Both].contains("Head")); // the headers go on
    EXPECT_TRUE(s[1].footers[Section::Left].contains("Left"));

    // Without \sectd the section is the one before with its own words over it.
    EXPECT_EQ(s[2].breakKind, Section::OddPage);
    EXPECT_TRUE(s[2].page.landscape);
    EXPECT_EQ(s[2].page.marginLeft, 720);
    // The `\pgnrestart` from section 1 is not inherited, although its page format `\pgnucrm` is.
    EXPECT_FALSE(s[2].restartNumbers); // each section break continues the numbering
    EXPECT_EQ(s[2].numberFormat, model::ListFormat::UpperRoman);

    EXPECT_EQ(s[3].breakKind, Section::EvenPage);
    EXPECT_FALSE(s[3].page.landscape);
    // `\sectd` drops the landscape setting and the section's `\marglsxn`, so the document's
    // `\margl1440` shows again.
    EXPECT_EQ(s[3].page.marginLeft, 1440); // the document's again
    EXPECT_EQ(s[3].numberFormat, 0);
}

// The First band is used only on the first page of a title-page section, and it wins over even.
// The Left band is used on even pages only when pages face. Every other page gets Both.
TEST(RtfSections, TheBandOfAPageByItsKind) {
    Section s;
    s.headers[Section::Both] = "both";
    s.headers[Section::Left] = "left";
    s.headers[Section::First] = "first";
    struct Case {
        bool titlePage, first, even, facing;
        const char* band;
    } cases[] = {
        {false, true, false, false, "both"}, {true, true, false, false, "first"},
        {true, false, false, false, "both"}, {false, false, true, false, "both"},
        {false, false, true, true, "left"},  {false, false, false, true, "both"},
        {true, true, true, true, "first"},
    };
    for (const Case& c : cases) {
        s.titlePage = c.titlePage;
        EXPECT_EQ(rtf::pageBand(s, false, c.first, c.even, c.facing), QByteArray(c.band))
            << c.titlePage << c.first << c.even << c.facing;
    }
}

// `bandDocument` turns a band group into a whole RTF document, replacing page-number words and
// fields with these values. PAGE and `\chpgn` become `page`, NUMPAGES becomes `pages`, and
// SECTIONPAGES becomes `sectionPages`. `numberFormat` styles the page number: 4 → "iv" or "D".
// DATE follows its picture. Comparisons are trimmed because band text may carry spaces around the
// words.
TEST(RtfSections, PageFieldsShowThePagesValues) {
    rtf::PageFields f;
    f.page = 4;
    f.pages = 12;
    f.sectionPages = 7;
    f.date = QDate(2026, 3, 9);
    struct Case {
        const char* group;
        int16_t format;
        const char* text;
    } cases[] = {
        {"{\\footer Page \\chpgn  of {\\field{\\*\\fldinst NUMPAGES}{\\fldrslt 1}}\\par}", 0,
         "Page 4 of 12\r"},
        {"{\\footer {\\field{\\*\\fldinst { PAGE \\\\* MERGEFORMAT}}{\\fldrslt {\\b 1}}}\\par}", 0,
         "4\r"},
        {"{\\header {\\field{\\*\\fldinst SECTIONPAGES}{\\fldrslt 9}}\\par}", 0, "7\r"},
        {"{\\header \\chpgn\\par}", model::ListFormat::LowerRoman, "iv\r"},
        {"{\\header \\chpgn\\par}", model::ListFormat::UpperLetter, "D\r"},
        {"{\\header {\\field{\\*\\fldinst DATE \\\\@ \"yyyy-MM-dd\"}{\\fldrslt x}}\\par}", 0,
         "2026-03-09\r"},
        // Fields of other kinds keep their result.
        {"{\\header {\\field{\\*\\fldinst AUTHOR}{\\fldrslt Ann}}\\par}", 0, "Ann\r"},
        // A group without fields is read as it is; a broken one shows nothing.
        {"{\\header Plain\\par}", 0, "Plain\r"},
        {"{\\header {\\field{\\*\\fldinst PAGE", 0, ""},
    };
    for (const Case& c : cases) {
        f.numberFormat = c.format;
        const QString text = textOf(rtf::bandDocument(c.group, nullptr, f));
        EXPECT_EQ(text.trimmed(), QString::fromLatin1(c.text).trimmed()) << c.group;
    }
}

// Passing the document's kept format source lets the band's `\f3` and `\cf1` resolve against the
// document's own font and colour tables.
TEST(RtfSections, TheBandKeepsTheDocumentsFontsAndColours) {
    model::Document doc;
    read("{\\rtf1\\ansi{\\fonttbl{\\f3\\fswiss Liberation Sans;}}{\\colortbl;\\red255\\green0"
         "\\blue0;}{\\header\\pard\\f3\\cf1 Red\\par}\\pard Body\\par}",
         doc);
    const std::vector<Section> s = rtf::documentSections(doc);
    const QByteArray band =
        rtf::bandDocument(s[0].headers[Section::Both], doc.kept().format.source.get(), {});
    model::Document header;
    read(band, header);
    ASSERT_GE(header.paragraphCount(), 1);
    const model::Paragraph& p = header.paragraph(model::ParaIndex(0));
    EXPECT_EQ(p.text.left(3), u"Red"_qs);
    const model::CharFormat& cf = header.charFormats()[p.runs.front().format];
    EXPECT_EQ(cf.face, u"Liberation Sans"_qs);
    // The colour is stored as 0x00BBGGRR, so red is 0x0000FF.
    EXPECT_EQ(cf.textColor, 0x0000FFu);
}

// Each sample document is read, written, then read again, and its section properties must match
// across both reads. The path is built from the `QUILLEX_SOURCE_DIR` prefix.
TEST(RtfSections, SectionsHeadersAndFootersSurviveWritingBack) {
    for (const char* name :
         {"letter-with-letterhead.rtf", "landscape-section.rtf", "two-column-newsletter.rtf"}) {
        SCOPED_TRACE(name);
        QFile f(QStringLiteral(QUILLEX_SOURCE_DIR "/tests/engine/layout/documents/") +
                QString::fromLatin1(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        model::Document first;
        read(f.readAll(), first);
        rtf::BufferSink sink;
        ASSERT_TRUE(rtf::writeRtf(first, model::CharPos(0), first.end(), sink));
        model::Document second;
        read(sink.bytes, second);
        const std::vector<Section> a = rtf::documentSections(first);
        const std::vector<Section> b = rtf::documentSections(second);
        ASSERT_EQ(a.size(), b.size());
        // Each sample must have more than one section or a first-page header, so the comparison
        // covers something beyond one plain section.
        EXPECT_GT(a.size() + size_t(!a[0].headers[Section::First].isEmpty()), 1u);
        for (size_t i = 0; i < a.size(); ++i) {
            EXPECT_EQ(a[i].start, b[i].start);
            EXPECT_EQ(a[i].breakKind, b[i].breakKind);
            EXPECT_EQ(a[i].page.paper(0, 0), b[i].page.paper(0, 0));
            EXPECT_EQ(a[i].page.marginLeft, b[i].page.marginLeft);
            EXPECT_EQ(a[i].titlePage, b[i].titlePage);
            EXPECT_EQ(a[i].pageStart, b[i].pageStart);
            EXPECT_EQ(a[i].numberFormat, b[i].numberFormat);
            EXPECT_EQ(a[i].columns, b[i].columns);
            EXPECT_EQ(a[i].columnSpace, b[i].columnSpace);
            EXPECT_EQ(a[i].lineBetween, b[i].lineBetween);
            for (int k = 0; k < Section::KindCount; ++k) {
                // The same text in each band (the writer may renumber fonts and colours).
                const QByteArray x = rtf::bandDocument(a[i].headers[size_t(k)],
                                                       first.kept().format.source.get(), {});
                const QByteArray y = rtf::bandDocument(b[i].headers[size_t(k)],
                                                       second.kept().format.source.get(), {});
                EXPECT_EQ(textOf(x), textOf(y));
                EXPECT_EQ(a[i].footers[size_t(k)].isEmpty(), b[i].footers[size_t(k)].isEmpty());
            }
        }
    }
}

// The two-column default leaves 720 between columns: (9360 − 720) / 2 = 4320, with the second
// column at 5040. Given widths apply only when every column has one and they fit the body. In the
// "too wide" case, the space shrinks to half the body: 4680, leaving (9360 − 4680) / 2 = 2340 per
// column.
TEST(RtfSections, ColumnsOfASection) {
    // A body 9360 twips wide.
    struct Case {
        const char* name;
        const char* words;
        std::vector<std::pair<int32_t, int32_t>> columns; // left edge and width of each
    };
    const Case cases[] = {
        {"one column by default", "", {{0, 9360}}},
        {"two even columns, half an inch between", "\\cols2", {{0, 4320}, {5040, 4320}}},
        {"three with the space given",
         "\\cols3\\colsx360",
         {{0, 2880}, {3240, 2880}, {6480, 2880}}},
        {"widths of their own",
         "\\cols3\\colno1\\colw2000\\colsr500\\colno2\\colw3000\\colsr360\\colno3\\colw3500",
         {{0, 2000}, {2500, 3000}, {5860, 3500}}},
        {"right to left: the first column at the right",
         "\\cols2\\colsx720\\rtlsect",
         {{5040, 4320}, {0, 4320}}},
        {"widths for fewer columns than asked share the body evenly",
         "\\cols2\\colno1\\colw2000",
         {{0, 4320}, {5040, 4320}}},
        {"widths wider than the body share it evenly",
         "\\cols2\\colno1\\colw9000\\colno2\\colw9000",
         {{0, 4320}, {5040, 4320}}},
        {"a space wider than the body shrinks", "\\cols2\\colsx20000", {{0, 2340}, {7020, 2340}}},
        {"no columns are one", "\\cols0", {{0, 9360}}},
        {"a section starting again has one column", "\\cols3\\sectd", {{0, 9360}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        model::Document doc;
        // The second section gets the case's words after `\sectd`. The space ends the last control
        // word before "\pard".
        read(QByteArray("{\\rtf1\\ansi\\pard A\\sect\\sectd") + k.words + " \\pard B\\par}", doc);
        const std::vector<Section> s = rtf::documentSections(doc);
        ASSERT_EQ(s.size(), 2u);
        std::vector<std::pair<int32_t, int32_t>> got;
        for (const rtf::ColumnBox& c : rtf::sectionColumns(s[1], 9360))
            got.emplace_back(c.x, c.width);
        EXPECT_EQ(got, k.columns);
    }
}

TEST(RtfSections, ColumnsAndColumnBreaksReadBackAfterWriting) {
    model::Document first;
    read("{\\rtf1\\ansi\\sectd\\cols2\\colsx567\\linebetcol\\pard One\\column Two"
         "\\sect\\sectd\\sbknone\\cols3\\colno1\\colw2000\\colsr400\\colno2\\colw3000"
         "\\colsr400\\colno3\\colw3560\\pard {\\column }Three\\par}",
         first);
    ASSERT_GE(first.paragraphCount(), 2);
    // `\column` is stored as U+000E in the paragraph text, including the one inside a group.
    EXPECT_EQ(first.paragraph(model::ParaIndex(0)).text, u"One\x0ETwo\r"_qs);
    EXPECT_EQ(first.paragraph(model::ParaIndex(1)).text, u"\x0EThree\r"_qs);
    rtf::BufferSink sink;
    ASSERT_TRUE(rtf::writeRtf(first, model::CharPos(0), first.end(), sink));
    // The writer must emit `\column` back, not another character.
    EXPECT_TRUE(sink.bytes.contains("\\column")) << sink.bytes.constData();
    model::Document second;
    read(sink.bytes, second);
    ASSERT_EQ(second.paragraphCount(), first.paragraphCount());
    for (int32_t p = 0; p < 2; ++p)
        EXPECT_EQ(second.paragraph(model::ParaIndex(p)).text,
                  first.paragraph(model::ParaIndex(p)).text);
    const std::vector<Section> a = rtf::documentSections(first);
    const std::vector<Section> b = rtf::documentSections(second);
    ASSERT_EQ(b.size(), 2u);
    ASSERT_EQ(a.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i].breakKind, a[i].breakKind);
        EXPECT_EQ(b[i].columns, a[i].columns);
        EXPECT_EQ(b[i].columnSpace, a[i].columnSpace);
        EXPECT_EQ(b[i].lineBetween, a[i].lineBetween);
        std::vector<std::pair<int32_t, int32_t>> x, y;
        for (const rtf::ColumnBox& c : rtf::sectionColumns(a[i], 9360))
            x.emplace_back(c.x, c.width);
        for (const rtf::ColumnBox& c : rtf::sectionColumns(b[i], 9360))
            y.emplace_back(c.x, c.width);
        EXPECT_EQ(x, y);
    }
    EXPECT_EQ(b[0].columns, 2);
    EXPECT_EQ(b[0].columnSpace, 567);
    EXPECT_TRUE(b[0].lineBetween);
    EXPECT_EQ(b[1].columns, 3);
    EXPECT_EQ(b[1].breakKind, Section::Continuous);
    EXPECT_FALSE(b[1].lineBetween);
}

// A `\sect` after `\par` opens the next section at the following paragraph. After a row, an extra
// empty paragraph holds the break: "a" and its cell mark, the row end, then the break's mark, so
// "b" starts at 4.
TEST(RtfSections, ASectionBreakRightAfterAParagraphMarkEndsThatParagraphsSection) {
    // LibreOffice writes "\par \sect": no empty paragraph between the sections, as it and Word
    // read it. After a table row the break still needs a paragraph of its own.
    const struct {
        const char* name;
        QByteArray rtf;
        QString text;
        int32_t secondStart;
    } cases[] = {
        {"after a mark", "{\\rtf1\\pard First\\par\\sect\\sectd\\pard Second\\par}",
         u"First\rSecond"_qs, 6},
        {"in place of a mark", "{\\rtf1\\pard First\\sect\\sectd\\pard Second\\par}",
         u"First\rSecond"_qs, 6},
        {"after a table row",
         "{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\pard\\sect\\sectd\\pard b\\par}",
         u"a\r\r\rb"_qs, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        model::Document doc;
        read(c.rtf, doc);
        EXPECT_EQ(doc.text(model::CharPos(0), doc.end()), c.text);
        const std::vector<Section> s = rtf::documentSections(doc);
        ASSERT_EQ(s.size(), 2u);
        EXPECT_EQ(s[1].start, model::CharPos(c.secondStart));
    }
}
