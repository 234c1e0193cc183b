// Lists as documents define them: read, labelled, written and read again.

#include "engine/model/ListLabels.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfWriter.h"

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::model;

namespace {

// Parses the bytes into a new Document. A status other than Ok is reported with the input as a
// failed expectation, but the document is still returned, so the caller's checks still run on
// whatever was read.
std::unique_ptr<Document> read(const QByteArray& rtf) {
    auto doc = std::make_unique<Document>();
    rtf::BufferSource src(rtf);
    EXPECT_EQ(rtf::readRtf(src, *doc).status, rtf::ReadResult::Ok) << rtf.constData();
    return doc;
}

// Writes the whole document, from position 0 to end(). A failed write is reported, and the bytes
// gathered so far are still returned.
QByteArray write(const Document& doc) {
    rtf::BufferSink out;
    EXPECT_TRUE(rtf::writeRtf(doc, CharPos(0), doc.end(), out));
    return out.bytes;
}

// Each paragraph as plain text writes it: its label and what follows the label, then its text.
QStringList linesOf(const Document& doc) {
    // prefixOf gives each paragraph's label together with what follows it. The expected lines show
    // a tab, or a space for the level with \levelfollow1, as in "1.1.i c".
    ListLabels labels(doc);
    QStringList lines;
    for (ParaIndex p(0); p.v < doc.paragraphCount(); ++p) {
        QString text = doc.paragraph(p).text;
        // Drops the paragraph mark that ends every paragraph's text, so only the visible text
        // follows the label.
        text.chop(1);
        const QString line = labels.prefixOf(p) + text;
        // Only the last paragraph can be skipped, and only when it has neither label nor text. The
        // closing \par of each sample leaves such an empty final paragraph, which would otherwise
        // add a trailing "" to every expected list.
        if (p.v + 1 < doc.paragraphCount() || !line.isEmpty())
            lines << line;
    }
    // One entry per paragraph in document order, so a mismatch in the comparisons points at the
    // paragraph by its position.
    return lines;
}

// Two lists with overrides ls1 and ls2, plus a last paragraph that is numbered by an old-style \pn
// group instead of the list table. \'00 and \'01 in a level's text are the places of the level
// numbers, so "green" at \ilvl1 is labelled from both its parent's number and its own.
const char* const kSample =
    "{\\rtf1\\ansi\n"
    "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc0\\levelstartat1"
    "{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\n"
    "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'04\\'00.\\'01);}"
    "{\\levelnumbers\\'01\\'03;}}\\listid7}\n"
    "{\\list\\listtemplateid2{\\listlevel\\levelnfc30\\levelstartat1"
    "{\\leveltext\\'02\\'00\\u12289 ?;}{\\levelnumbers\\'01;}}\\listid8}}\n"
    "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid8\\listoverridecount0\\ls2}}\n"
    "\\pard\\ls1 apple\\par \\pard\\ls1\\ilvl1 green\\par \\pard\\ls1 pear\\par \\pard\\ls2 "
    "stem\\par\n"
    "\\pard{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart1{\\pntxtb Part }{\\pntxta )}}kiwi\\par}";

// A list table of two lists: an outline of three levels and a bullet list in a symbol font.
const char* const kTables =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f3\\fcharset2 Symbol;}}"
    "{\\*\\listtable{\\list\\listtemplateid1"
    "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}"
    "\\fi-360\\li720}"
    "{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext\\'04\\'00.\\'01.;}"
    "{\\levelnumbers\\'01\\'03;}\\fi-360\\li1080}"
    "{\\listlevel\\levelnfc2\\levelstartat1\\levelfollow1{\\leveltext\\'05\\'00.\\'01.\\'02;}"
    "{\\levelnumbers\\'01\\'03\\'05;}}{\\listname ;}\\listid10}"
    "{\\list\\listtemplateid2\\listsimple{\\listlevel\\levelnfc23\\levelstartat1"
    "{\\leveltext\\'01\\'b7;}{\\levelnumbers;}\\f3\\fi-360\\li720}\\listid20}}"
    "{\\*\\listoverridetable{\\listoverride\\listid10\\listoverridecount0\\ls1}"
    "{\\listoverride\\listid20\\listoverridecount0\\ls2}"
    "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverridestartat"
    "\\levelstartat5}\\ls3}"
    "{\\listoverride\\listid10\\listoverridecount1{\\lfolevel\\listoverrideformat"
    "{\\listlevel\\levelnfc1\\levelstartat2{\\leveltext\\'02\\'00);}{\\levelnumbers\\'01;}}}"
    "\\ls4}{\\listoverride\\listid10\\listoverridecount0\\ls5}}";

} // namespace

// "pear" is 2 because the level-1 item "green" does not reset or advance the level-0 count.
TEST(RtfLists, TheSampleGivesItsLabels) {
    const auto doc = read(kSample);
    EXPECT_EQ(linesOf(*doc), QStringList({u"1.\tapple"_qs, u"1.a)\tgreen"_qs, u"2.\tpear"_qs,
                                          u"甲、\tstem"_qs, u"Part A)\tkiwi"_qs}));
}

// Each body is appended to kTables, which leaves the document group open. That is why every body
// ends with the "}" that closes it.
TEST(RtfLists, LabelsOfListsAsRead) {
    struct Case {
        const char* name;
        QByteArray body;
        QStringList lines;
    };
    // In the first case a deeper level restarts under each new item of a shallower one: "c" is
    // 1.1.i, the next level-1 item "d" is 1.2., and "g" under "f" is 2.1.
    const Case cases[] = {
        {"levels count and restart",
         "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl1 b\\par\\pard\\ls1\\ilvl2 c\\par"
         "\\pard\\ls1\\ilvl1 d\\par\\pard\\ls1\\ilvl2 e\\par\\pard\\ls1 f\\par"
         "\\pard\\ls1\\ilvl1 g\\par}",
         {u"1.\ta"_qs, u"1.1.\tb"_qs, u"1.1.i c"_qs, u"1.2.\td"_qs, u"1.2.i e"_qs, u"2.\tf"_qs,
          u"2.1.\tg"_qs}},
        {"a plain paragraph or another list between items",
         "\\pard\\ls1 a\\par\\pard plain\\par\\pard\\ls2 dot\\par\\pard\\ls1 b\\par}",
         {u"1.\ta"_qs, u"plain"_qs, u"\u2022\tdot"_qs, u"2.\tb"_qs}},
        {"an override starts the level anew",
         "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls3 c\\par\\pard\\ls3 d\\par}",
         {u"1.\ta"_qs, u"2.\tb"_qs, u"5.\tc"_qs, u"6.\td"_qs}},
        {"references to one list that change nothing count on together",
         "\\pard\\ls1 a\\par\\pard\\ls5 b\\par\\pard\\ls1 c\\par}",
         {u"1.\ta"_qs, u"2.\tb"_qs, u"3.\tc"_qs}},
        {"an override's own level format",
         "\\pard\\ls4 a\\par\\pard\\ls4\\ilvl1 b\\par}",
         {u"II)\ta"_qs, u"II.1.\tb"_qs}},
        {"a style's list", "\\pard\\s5 a\\par}", {u"1.\ta"_qs}},
        {"no definition: the stored label",
         "\\pard{\\listtext\\pard\\plain 4.\\tab}\\ls9 a\\par"
         "\\pard{\\listtext\\f3 \\'b7\\tab}b\\par\\pard c\\par}",
         {u"4.\ta"_qs, u"\u2022\tb"_qs, u"c"_qs}},
        {"a stored label is read in its own font, not in the text's (Symbol: b is beta)",
         "\\pard\\f3 {\\listtext 3.\\tab}b\\par}",
         {u"3.\t\u03b2"_qs}},
        {"a style named after the numbering keeps it",
         "\\pard{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta )}}\\s6 a\\par}",
         {u"a)\ta"_qs}},
        {"a definition wins over the stored label",
         "\\pard{\\listtext 9.\\tab}\\ls1 a\\par}",
         {u"1.\ta"_qs}},
        {"empty items and items in a group",
         "\\pard\\ls1\\par{\\pard\\ls1 b\\par}}",
         {u"1.\t"_qs, u"2.\tb"_qs}},
    };
    // A style sheet is inserted in front of the list table. It gives style s5 the list ls1 at
    // level 0 and defines s6, so the style cases can name styles.
    QByteArray tables = kTables;
    tables.insert(tables.indexOf("{\\*\\listtable"),
                  "{\\stylesheet{\\s0 Normal;}{\\s5\\ls1\\ilvl0 List;}{\\s6\\qc Centred;}}");
    // Each case is read on its own, so counters never carry over from one case to the next.
    for (const Case& c : cases) {
        const auto doc = read(tables + c.body);
        EXPECT_EQ(linesOf(*doc), c.lines) << c.name;
    }
}

// Numbering stated by the old \pn groups instead of a list table.
TEST(RtfLists, OldNumberingGroups) {
    struct Case {
        const char* name;
        QByteArray body;
        QStringList lines;
    };
    // With \pnstart3, "a" is numbered from 3 (iii) and the next paragraph, which keeps the same
    // \pard state, continues at iv. A plain paragraph between items makes the numbering start over
    // at 1.
    const Case cases[] = {
        {"text around the number and a start",
         "\\pard{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart3{\\pntxtb (}{\\pntxta )}}a\\par b\\par}",
         {u"(iii)\ta"_qs, u"(iv)\tb"_qs}},
        {"a plain paragraph ends the numbering",
         "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}a\\par\\pard x\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}b\\par}",
         {u"1.\ta"_qs, u"x"_qs, u"1.\tb"_qs}},
        {"a bullet in a symbol font",
         "\\pard{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb \\'b7}}a\\par}",
         {u"\u2022\ta"_qs}},
        {"a continued item shows no label",
         "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}a\\par"
         "\\pard{\\*\\pn\\pnlvlcont\\pndec}more\\par}",
         {u"1.\ta"_qs, u"more"_qs}},
    };
    // The font table puts a symbol font at f1, so \pnf1 in the bullet case reads \'b7 as that
    // font's bullet, which the expected line shows as U+2022.
    for (const Case& c : cases) {
        const auto doc =
            read("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}" + c.body);
        EXPECT_EQ(linesOf(*doc), c.lines) << c.name;
    }
}

// Round trips: labels read back must equal the labels first read, and writing again must give the
// same bytes.
TEST(RtfLists, WrittenListsReadTheSame) {
    // The second input mixes levels, the bullet list, the overrides ls3 and ls5, and a paragraph
    // that has only a stored \listtext label.
    const QByteArray inputs[] = {
        kSample,
        QByteArray(kTables) +
            "\\pard\\ls1 a\\par\\pard\\ls1\\ilvl2 b\\par\\pard\\ls2 c\\par"
            "\\pard\\ls5 a\\par\\pard\\ls3 d\\par\\pard{\\listtext 7)\\tab}e\\par}",
    };
    for (const QByteArray& input : inputs) {
        const auto first = read(input);
        // The written RTF is printed in every failure message below, so the output can be
        // inspected.
        const QByteArray written = write(*first);
        const auto second = read(written);
        EXPECT_EQ(linesOf(*second), linesOf(*first)) << written.constData();
        EXPECT_TRUE(written.contains("{\\*\\listtable")) << written.constData();
        EXPECT_TRUE(written.contains("{\\*\\listoverridetable")) << written.constData();
        // Readers that do not number see the labels as text.
        EXPECT_TRUE(written.contains("{\\listtext ")) << written.constData();
        // Writing what was read back changes nothing.
        EXPECT_EQ(write(*second), written);
    }
}

// Builds the document directly from a fragment, with no RTF input, to show that simple numbering
// set on a paragraph format is written as a real list.
TEST(RtfLists, SimpleNumberingIsWrittenAsAList) {
    Document doc;
    ParaFormat numbered;
    numbered.numbering = PFN_UCLETTER;
    numbered.numberingStyle = PFNS_PAREN;
    // intern returns the id of the format. Both paragraph marks share this id, so both paragraphs
    // are numbered in one sequence, A) then B).
    const ParaFormatId n = doc.paraFormats().intern(numbered);
    Fragment f;
    // Two paragraphs, each ending in its mark. The 8 in runs matches the length of this text, and
    // marks holds one format id per mark.
    f.text = u"one\rtwo\r"_qs;
    f.runs = {{8, 0}};
    f.marks = {n, n};
    doc.insert(CharPos(0), f);
    EXPECT_EQ(linesOf(doc), QStringList({u"A)\tone"_qs, u"B)\ttwo"_qs}));
    const QByteArray written = write(doc);
    const auto again = read(written);
    EXPECT_EQ(linesOf(*again), linesOf(doc)) << written.constData();
    // Paragraph 1 is "two". After reading back, its format must hold a list and still report the
    // upper-letter, parenthesis numbering.
    const ParaFormat& item = again->paraFormats()[again->paraFormatId(ParaIndex(1))];
    ASSERT_TRUE(item.list) << written.constData();
    EXPECT_EQ(item.numbering, PFN_UCLETTER);
    EXPECT_EQ(item.numberingStyle, PFNS_PAREN);
}

// Definitions with no levels, out-of-range numbers or broken nesting must still read, label and
// round trip to the same lines.
TEST(RtfLists, MalformedDefinitionsAreSafe) {
    const char* const inputs[] = {
        // A list without levels, a level without text, a reference to nothing.
        "{\\rtf1{\\*\\listtable{\\list\\listid1}{\\list{\\listlevel}\\listid2}}"
        "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"
        "\\pard\\ls1 a\\par\\pard\\ls2 b\\par\\pard\\ls3\\ilvl99 c\\par}",
        // Numbers out of range, a length longer than the text, placeholders of levels that do
        // not exist and places beyond the text.
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc-5\\levelstartat2147483647"
        "{\\leveltext\\'ff\\'00\\'07\\'08;}{\\levelnumbers\\'01\\'02\\'ff\\'00;}}"
        "{\\listlevel\\levelnfc9999\\levelstartat-2147483648{\\leveltext\\'02\\'01\\'00;}}"
        "\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1"
        "{\\lfolevel\\listoverridestartat\\levelstartat-7}{\\lfolevel}{\\lfolevel}{\\lfolevel}"
        "{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}{\\lfolevel}}}"
        "\\pard\\ls1 a\\par\\pard\\ls1 b\\par\\pard\\ls1\\ilvl1 c\\par}",
        // Lists nested where they do not belong, an override of itself, unclosed groups.
        "{\\rtf1{\\*\\listtable{\\list{\\list{\\listlevel{\\listlevel}}}\\listid1}"
        "{\\listoverridetable{\\listoverride\\listid1\\ls1}}}\\pard\\ls1 x{\\listtext",
    };
    // A bullet text of 300 characters, far longer than any other label in these tests.
    QByteArray longBullet = "{\\rtf1\\pard{\\*\\pn\\pnlvlblt{\\pntxtb ";
    longBullet += QByteArray(300, 'x') + "}}a\\par}";
    // Each input must give the same lines before and after a write and read; what those lines are
    // is not checked here.
    for (const QByteArray& input :
         {QByteArray(inputs[0]), QByteArray(inputs[1]), QByteArray(inputs[2]), longBullet}) {
        const auto first = read(input);
        const QStringList lines = linesOf(*first);
        const auto second = read(write(*first));
        EXPECT_EQ(linesOf(*second), lines) << input.constData();
    }
    // The huge start counts on without overflowing.
    const auto doc = read(inputs[1]);
    const QStringList lines = linesOf(*doc);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].endsWith(u"a"_qs));
}
