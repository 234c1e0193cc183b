// Content the engine does not model survives reading and writing, and follows the text it is
// anchored to through edits.

#include "engine/rtf/RtfKept.h"
#include "engine/model/Document.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfWriter.h"

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::model;

namespace {

// A letter as a common word processor writes it: a style sheet and lists, page settings, a
// letterhead and a footer, a bookmark, a footnote, a comment, a page field, a shape, a bordered
// paragraph, a table row with cell borders and a second section in two columns.
const char* const kLetter =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman Times New Roman;}{\\f5\\fswiss "
    "Arial;}{\\f9\\fnil\\fcharset2 Symbol;}}"
    "{\\colortbl;\\red0\\green0\\blue0;\\red200\\green10\\blue20;\\red0\\green0\\blue255;}"
    "{\\stylesheet{\\s0 Normal;}{\\s1\\f5\\fs32 heading 1;}{\\*\\cs10 Default Paragraph Font;}}"
    "{\\*\\listtable{\\list\\listtemplateid7{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext"
    "\\'01\\u-3913 ?;}{\\levelnumbers;}\\f9\\fi-360\\li720}\\listid42}}"
    "{\\*\\listoverridetable{\\listoverride\\listid42\\listoverridecount0\\ls1}}"
    "{\\info{\\author Ann}}"
    "\\paperw11906\\paperh16838\\margl1800\\margr1800\\margt1440\\margb1440\\gutter0\\landscape"
    "\\widowctrl\\ftnbj"
    "\\sectd\\pgnstart3\\titlepg\\headery709\\footery709"
    "{\\header \\pard\\qc\\cf2\\f5 Letterhead\\par}"
    "{\\footer \\pard\\qr Page {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}\\par}"
    "\\pard\\plain\\s1\\f5\\fs32 Title\\par"
    "\\pard\\plain\\brdrb\\brdrs\\brdrw10\\brdrcf3\\brsp20 Bordered "
    "{\\*\\bkmkstart here}text{\\*\\bkmkend here}"
    "{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} The note.}"
    " and {\\*\\atnid A}{\\*\\atnauthor Ann}\\chatn{\\*\\annotation\\pard A comment.} end\\par"
    "\\pard\\ls1\\ilvl0 Item\\par"
    "\\pard Page {\\field{\\*\\fldinst { PAGE \\\\* MERGEFORMAT }}{\\fldrslt 3}} here"
    "{\\shp{\\*\\shpinst\\shpleft0\\shpright900{\\sp{\\sn shapeType}{\\sv 202}}"
    "{\\shptxt\\pard Box text\\par}}}\\par"
    "\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw15\\clcbpat2\\cellx3000\\cellx6000"
    "\\pard\\intbl A\\cell B\\cell\\row"
    "\\pard\\plain Before break\\sect\\sectd\\sbknone\\cols2\\colsx720"
    "{\\footer \\pard Second footer\\par}"
    "\\pard After break\\par}";

std::unique_ptr<Document> read(const QByteArray& bytes) {
    auto doc = std::make_unique<Document>();
    rtf::BufferSource source(bytes);
    EXPECT_EQ(rtf::readRtf(source, *doc).status, rtf::ReadResult::Ok);
    return doc;
}

QByteArray write(const Document& doc) {
    rtf::BufferSink sink;
    EXPECT_TRUE(rtf::writeRtf(doc, CharPos(0), doc.end(), sink));
    return sink.bytes;
}

QString textOf(const Document& d) {
    return d.text(CharPos(0), d.end());
}

// Every piece of kept content of a document, in order, with its references spelled out.
QList<QByteArray> keptOf(const Document& d) {
    QList<QByteArray> all = {rtf::canonicalKept(d.kept().tables),
                             rtf::canonicalKept(d.kept().format)};
    for (int p = 0; p < d.paragraphCount(); ++p) {
        const Paragraph& para = d.paragraph(ParaIndex(p));
        all.append(rtf::canonicalKept(d.paraFormats()[para.format].kept));
        if (const RowRef& row = d.paraFormats()[para.format].row) {
            all.append(rtf::canonicalKept(row->kept));
            for (const TableCell& cell : row->cells)
                all.append(rtf::canonicalKept(cell.kept));
        }
        for (const KeptAt& k : para.kept)
            all.append(QByteArray::number(k.offset) + ":" + rtf::canonicalKept(k.item->content));
        for (const Run& r : para.runs) {
            all.append(rtf::canonicalKept(d.charFormats()[r.format].kept));
            all.append(rtf::canonicalKept(d.charFormats()[r.format].field));
        }
    }
    all.removeAll(QByteArray());
    return all;
}

TEST(RtfKept, LetterKeepsEverythingThroughWriteAndRead) {
    const auto first = read(kLetter);
    EXPECT_EQ(first->unreadableGroups(), 0);
    // The text shows the footnote's number and the fields' results; the rest is kept aside.
    EXPECT_EQ(textOf(*first), u"Title\rBordered text1 and  end\rItem\rPage 3 here\rA\rB\r\r"
                              u"Before break\rAfter break"_qs);
    const QByteArray written = write(*first);
    for (const char* expected : {"\\paperw11906 ",
                                 "\\margl1800 ",
                                 "\\landscape ",
                                 "\\titlepg ",
                                 "\\pgnstart3 ",
                                 "{\\header ",
                                 "{\\footer ",
                                 "Letterhead",
                                 "{\\*\\bkmkstart here}",
                                 "{\\*\\bkmkend here}",
                                 "\\chftn{\\footnote ",
                                 "\\chatn ",
                                 "{\\*\\annotation ",
                                 "{\\shp",
                                 "Box text",
                                 "{\\field{\\*\\fldinst { PAGE \\\\* MERGEFORMAT }}{\\fldrslt",
                                 "\\brdrb ",
                                 "\\brsp20 ",
                                 "\\clbrdrt\\brdrs\\brdrw15\\clcbpat",
                                 "\\cellx3000",
                                 "\\sect \\sectd \\sbknone \\cols2 \\colsx720 ",
                                 "Second footer",
                                 "{\\*\\listtable",
                                 "{\\*\\listoverridetable",
                                 "\\ls1 ",
                                 "{\\s0 Normal;}",
                                 "\\s1 "}) {
        EXPECT_TRUE(written.contains(expected)) << expected;
    }
    EXPECT_EQ(written.count("\\sect "), 1);
    EXPECT_EQ(written.count("{\\footnote"), 1);

    const auto second = read(written);
    EXPECT_EQ(textOf(*second), textOf(*first));
    EXPECT_EQ(keptOf(*second), keptOf(*first));
    EXPECT_EQ(write(*second), written) << "writing what was read back changes nothing";
}

TEST(RtfKept, ReferencesFollowTheTablesWritten) {
    const auto doc = read(kLetter);
    const QByteArray written = write(*doc);
    // The letterhead's font and colour, and the border's colour, are entries of the tables the
    // writer wrote, whatever numbers they had in the original.
    const auto fontNumber = [&](const char* face) {
        const qsizetype at = written.indexOf(face);
        const qsizetype f = written.lastIndexOf("{\\f", at);
        return written.mid(f + 3, written.indexOf('\\', f + 1) - f - 3).toInt();
    };
    const int arial = fontNumber("Arial;");
    EXPECT_TRUE(written.contains("\\cf" + QByteArray::number(2) + " \\f" +
                                 QByteArray::number(arial) + " Letterhead") ||
                written.contains("\\f" + QByteArray::number(arial) + " "))
        << written.constData();
    const qsizetype table = written.indexOf("{\\colortbl");
    const QList<QByteArray> colours =
        written.mid(table, written.indexOf('}', table) - table).split(';');
    const auto colourIndex = [&](const QByteArray& entry) {
        for (qsizetype i = 0; i < colours.size(); ++i)
            if (colours[i].contains(entry))
                return int(i);
        return -1;
    };
    const int blue = colourIndex("\\red0\\green0\\blue255");
    const int red = colourIndex("\\red200\\green10\\blue20");
    ASSERT_GT(blue, 0);
    ASSERT_GT(red, 0);
    EXPECT_TRUE(written.contains("\\brdrcf" + QByteArray::number(blue) + " "));
    EXPECT_TRUE(written.contains("\\clcbpat" + QByteArray::number(red) + "\\"));
}

TEST(RtfKept, EditsCarryAnchoredContentWithTheirText) {
    auto doc = read(kLetter);
    const CharPos second = doc->paragraphStart(ParaIndex(1));
    const CharPos third = doc->paragraphStart(ParaIndex(2));

    // Typing before the footnote's reference keeps the footnote after its number.
    const Fragment typed = Document::plainFragment(u"New "_qs, doc->charFormatIdAt(second),
                                                   doc->paraFormatId(ParaIndex(1)));
    doc->insert(second, typed);
    QByteArray written = write(*doc);
    EXPECT_TRUE(written.contains("New Bordered")) << written.constData();
    EXPECT_EQ(written.count("{\\footnote"), 1);
    EXPECT_EQ(written.count("bkmkstart here"), 1);

    // Deleting the paragraph deletes its footnote, bookmark and comment; putting the removed
    // fragment back (as undo does) brings them back.
    const CharPos end = third + typed.length();
    const Fragment removed = doc->extract(second, end);
    doc->remove(second, end);
    written = write(*doc);
    EXPECT_FALSE(written.contains("{\\footnote"));
    EXPECT_FALSE(written.contains("bkmkstart"));
    EXPECT_FALSE(written.contains("annotation"));
    EXPECT_TRUE(written.contains("{\\header ")) << "document-level content is not anchored";
    doc->insert(second, removed);
    EXPECT_EQ(write(*doc).count("{\\footnote"), 1);

    // Deleting just the footnote's number deletes the footnote.
    const int at = int(textOf(*doc).indexOf(u"text1"_qs)) + 4;
    doc->remove(CharPos(at), CharPos(at + 1));
    EXPECT_FALSE(write(*doc).contains("{\\footnote"));

    // Joining the paragraph that ends the first section with the next deletes the break.
    const int mark = int(textOf(*doc).indexOf(u"Before break"_qs)) + 12;
    doc->remove(CharPos(mark), CharPos(mark + 1));
    EXPECT_FALSE(write(*doc).contains("\\sect "));
}

TEST(RtfKept, CopiesCarryAnchoredContentToAnotherDocument) {
    const auto source = read(kLetter);
    const CharPos from = source->paragraphStart(ParaIndex(1));
    const CharPos to = source->paragraphStart(ParaIndex(3));
    // The clipboard's RTF: the range written and read into a new document.
    rtf::BufferSink clip;
    ASSERT_TRUE(rtf::writeRtf(*source, from, to, clip));
    EXPECT_FALSE(clip.bytes.contains("{\\header ")) << "a part of a document has no headers";
    auto target = read(kLetter);
    const auto pasted = read(clip.bytes);
    const Fragment f = target->importFragment(*pasted, CharPos(0), pasted->end());
    target->insert(target->end(), f);
    const QByteArray written = write(*target);
    EXPECT_EQ(written.count("{\\footnote"), 2);
    EXPECT_EQ(written.count("bkmkstart here"), 2);
    EXPECT_EQ(written.count("\\brdrb "), 2) << written.constData();
    // The item and the list table's entry for its list.
    EXPECT_EQ(written.count("\\ls1"), 2) << "the list item keeps its list";
}

TEST(RtfKept, UnreadableGroupsAreCounted) {
    struct Case {
        const char* name;
        QByteArray rtf;
        int unreadable;
    };
    const Case cases[] = {
        {"sound", "{\\rtf1 text{\\*\\unknown kept}\\par}", 0},
        {"nested too deep", "{\\rtf1 a" + QByteArray(5000, '{') + "b" + QByteArray(5000, '}') + "}",
         1},
        {"picture of no known kind", "{\\rtf1 a{\\pict\\picw10\\pich10 0011}b}", 1},
        {"truncated inside kept content", "{\\rtf1 a{\\footnote note", 0},
    };
    for (const Case& c : cases) {
        const auto doc = read(c.rtf);
        EXPECT_EQ(doc->unreadableGroups(), c.unreadable) << c.name;
    }
    const auto truncated = read("{\\rtf1 a{\\*\\bkmkstart x}b{\\footnote note");
    EXPECT_TRUE(write(*truncated).contains("{\\footnote note}")) << "closed where it stopped";
}

} // namespace

// Malformed documents the round trip once read differently the second time: a style sheet or
// list table cut off or holding a table of its own, a style used before it is defined, text
// just before kept content, an escaped brace in a group cut off by the end of input.
TEST(RtfKeptMalformed, OurOutputReadsAsTheSameDocument) {
    const char* inputs[] = {
        "{\\rtf{\\*\\l}\n{\\stylesheet\\pard",
        "{\\rtf{\\s1\\stylesheet{\\s1heading 1",
        "{\\rtf\\par h\\0\\chftnsep",
        "{\\rtf\\b\\*\\d\\}",
        "{\\rtf{\\stylesheet\\fonttbl{\x01",
        "{\\rtf{\\listtable\\fonttbl{e",
        // A paragraph that states no outline level under a style that has one.
        "{\\rtf{\\stylesheet{\\s1\\outlinelevel5 a;}}\\s1 o\\outlinelevel\\par}",
        // A code page named inside the style sheet, which is written back before the text.
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset1 A;}}\\f0 \\'88"
        "{\\stylesheet{\\s1{\\rtf1\\ansicpg1251} n;}}\\'88}",
        // A field with a second instruction: the first one is the field's.
        "{\\rtf1{\\field{\\*\\fldinst PAGE}{\\fldrslt a}{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt "
        "y}}}",
        // The font table read inside a field where a malformed document's text begins.
        "{\\rtf1{\\fonttbl{\\f0\\fcharset128 M\xad\xe3Mincho;}}\\f0 "
        "\\'53\\'fa\\u8364?{\\pi\xe3t\\pngblip "
        "8950}{\\field{\\fonttbl-\\n0\\fcharset128 MS Mincho;}}\\f2 \\'93^'fa\\u8364ntbl "
        "a\\c\xe5ll\\row}",
        // A style sheet inside a group, then one after the text that redefines its styles.
        "{\\rtf1{{\\stylesheet{\\s0 Normal;}}}\\s0 a\\par{\\stylesheet{\\s0 heading 1;}}}",
        // A font with two family words: the last one is its family.
        "{\\rtf{\\fonttbl\\f\\fswiss\\fdecor}\\f",
        // Stand-ins for fonts, one of them with a control character and a Unicode one, and a
        // font named twice, with and without a stand-in.
        "{\\rtf1{\\fonttbl{\\f0 Liberation Serif{\\*\\falt \x04Times\\u8364?;}}"
        "{\\f1 Liberation Serif;}}\\f0 a\\f1 b\\par}",
        // Old-style bullets whose texts hold a control character or show no bullet.
        "{\\rtf1\\pard{\\*\\pn\\pnlvlblt{\\pntxtb \\'ff\\'0c95}}a\\par"
        "\\pard{\\*\\pn\\pnlvlblt{\\pntxtb .}}b\\par}",
        // An old-style number indent beyond what a list level holds.
        "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnindent99999{\\pntxta .}}a\\par}",
        // A style's symbol font reads the characters of its paragraphs, as the font itself does.
        "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}{\\f2\\fcharset204 Arial Cyr;}}"
        "{\\stylesheet{\\s1\\f1 Sym;}{\\s2\\f2 Cyr;}}\\pard\\s1 \\u61587?\\'61\\par"
        "\\pard\\s2 \\'c0\\par}",
        // A footnote without a reference mark at the start of a paragraph.
        "{\\rtf1 Title\\par\\pard{\\footnote \\pard {\\super\\chftn} Note.}. See\\par}",
        "{\\rtf1 Title\\par\\pard{\\footnote \\pard Note.}}",
        // A style sheet begun after the default font became a symbol font: text that lands in
        // the body from it is read as that font reads it.
        "{\\rtf1\\deff3{\\fonttbl{\\f3 Serif;}}{\\f3\\fcharset2 Symbol;}"
        "{\\stylesheet{\\s0 Normal;}\\\x01snext16 text;}}",
        // Letters, a space and RTF's own delimiters written as Unicode in symbol fonts, known
        // and unknown: a plain byte in such a font would read as the font's symbol.
        "{\\rtf1{\\fonttbl{\\f0\\fcharset2 Symbol;}{\\f1\\fcharset2 Marks;}}"
        "\\f0 a\\u39?\\u92?\\u123?b {\\f1 x\\u32?y}\\par}",
        // Unknown groups in a field without a result at the very start of a document.
        "{\\rtf{\\field{\\*\\e}{\\*\\t",
        // A field word that does not open its group, and a star inside a group: neither
        // marks a destination.
        "{\\rtf\\field{\\*\\l}{\\*\\e",
        "{\\rtf{\\field\\*\\e}\\*\\e",
        // A font, a cached list label and a list level's text with an object character,
        // which has no text to be written as.
        "{\\rtf{\\listtext\\u-4}",
        "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\u-4?\\'00;}"
        "{\\levelnumbers\\'02;}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1"
        "\\ls1}}\\pard\\ls1 a\\par}",
        "{\\rtf{\\fonttbl\\f\\u-4f;}\\f",
        "{\\rtf1{\\fonttbl{\\f0 A{\\*\\falt \\u-4?B};}}\\f0 x\\par}",
        // Section breaks right after paragraph marks, in the middle and at the end.
        "{\\rtf1 a\\par\\sect\\sectd\\cols2 b\\par\\sect}",
        "{\\rtf1 a\\par{\\*\\bkmkstart x}\\sect b\\par\\pard\\sect\\par}",
        // Content after a document's last section break, where no paragraph follows.
        "{\\rtf\\sect\\*\\p",
        "{\\rtf1 a\\par\\sect\\sectd\\cols2{\\*\\bkmkstart x}{\\*\\q r}}",
        // An associated font that names no font of the table.
        "{\\rtf1{\\fonttbl{\\f0 A;}}\\pard\\plain\\rtlch\\af5\\afs36 \\ltrch\\dbch\\af7 x\\par}",
        // A picture of no known format inside a field kept whole (no result): kept with it.
        "{\\rtf1\\pard{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fl{\\pict.pngblip 8rd}}}a\\par}",
        // A section break inside a table row, where no section can break.
        "{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell\\row\\trowd\\cellx1000\\sect"
        "\\sectd\\cols2 b\\cell\\row\\pard c\\par}",
        // A label with a tab and a semicolon in the text after its number.
        "{\\rtf1\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta a;b\\tab c}}x\\par}",
        // Buttons, equations and footnotes whose shown text the reader makes up.
        "{\\rtf1\\pard{\\field{\\*\\fldinst EQ \\\\s\\\\up 8(2)}}x{\\footnote\\pard note}y}",
    };
    const auto paraFormat = [](const richedit::model::Document& d, richedit::model::ParaIndex p) {
        richedit::model::ParaFormat f = d.paraFormats()[d.paraFormatId(p)];
        f.kept = {};
        f.row = {};
        return f;
    };
    for (const char* input : inputs) {
        richedit::model::Document first, second;
        richedit::rtf::BufferSource src{QByteArray(input)};
        ASSERT_EQ(richedit::rtf::readRtf(src, first).status, richedit::rtf::ReadResult::Ok);
        richedit::rtf::BufferSink out;
        ASSERT_TRUE(richedit::rtf::writeRtf(first, richedit::model::CharPos(0), first.end(), out));
        richedit::rtf::BufferSource again(out.bytes);
        ASSERT_EQ(richedit::rtf::readRtf(again, second).status, richedit::rtf::ReadResult::Ok);
        EXPECT_EQ(second.unreadableGroups(), 0) << input;
        EXPECT_EQ(first.text(richedit::model::CharPos(0), first.end()),
                  second.text(richedit::model::CharPos(0), second.end()))
            << input;
        ASSERT_EQ(first.paragraphCount(), second.paragraphCount()) << input;
        for (richedit::model::ParaIndex p(0); p.v < first.paragraphCount(); ++p) {
            const auto& a = first.paragraph(p).kept;
            const auto& b = second.paragraph(p).kept;
            ASSERT_EQ(a.size(), b.size()) << input;
            for (size_t k = 0; k < a.size(); ++k)
                EXPECT_EQ(a[k].offset, b[k].offset) << input;
            // Lists are compared by what they define (each document has its own).
            auto fa = paraFormat(first, p);
            auto fb = paraFormat(second, p);
            EXPECT_EQ(bool(fa.list), bool(fb.list)) << input;
            if (fa.list && fb.list) {
                EXPECT_TRUE(fa.list->sameLevels(*fb.list)) << input;
                EXPECT_EQ(fa.list->levels[0].text.toStdString(),
                          fb.list->levels[0].text.toStdString())
                    << input;
            }
            fa.list = fb.list = nullptr;
            EXPECT_TRUE(fa == fb) << input;
        }
        for (richedit::model::CharPos at(0); at.v <= first.end().v;
             at = richedit::model::CharPos(at.v + 1))
            EXPECT_EQ(first.charFormats()[first.charFormatIdAt(at)].face,
                      second.charFormats()[second.charFormatIdAt(at)].face)
                << input;
    }
}
