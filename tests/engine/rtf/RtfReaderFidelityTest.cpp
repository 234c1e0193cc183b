// Patterns found in documents of other programs that the reader once got wrong: each case is the
// smallest document that shows one, with the text Word and LibreOffice show for it.

#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfWriter.h"

#include <gtest/gtest.h>

using namespace richedit;
using namespace richedit::model;

namespace {

struct Loaded {
    Document doc;
    QString text() const { return doc.text(CharPos(0), doc.end()); }
    const ParaFormat& para(int index) const {
        return doc.paraFormats()[doc.paraFormatId(ParaIndex(index))];
    }
};

std::unique_ptr<Loaded> load(const QByteArray& rtf) {
    auto l = std::make_unique<Loaded>();
    rtf::BufferSource src(rtf);
    rtf::readRtf(src, l->doc);
    return l;
}

struct TextCase {
    const char* name;
    const char* rtf;
    const char16_t* text; // paragraphs end with \r (the last one's mark is the document's own)
};

} // namespace

TEST(RtfReaderFidelity, TextAsOtherProgramsShowIt) {
    const TextCase cases[] = {
        {"line ends as bytes and as characters end paragraphs",
         "{\\rtf1\\ansi one\\'0dtwo\\'0athree\\'0d\\'0afour\\u13 -five\\u10 -six\\par}",
         u"one\rtwo\rthree\rfour\rfive\rsix"},
        {"a line end inside a Unicode fallback is skipped with it",
         "{\\rtf1\\ansi\\uc1 a\\u8212\\'0db\\par}", u"a\u2014b"},
        {"an unknown destination's text is no text",
         "{\\rtf1\\ansi{\\wgrffmtfilter 2450}Body\\par \\pard\\sp\\ql Kept\\par}", u"Body\rKept"},
        {"a destination word in the middle of a group is passed over",
         "{\\rtf1\\ansi A{\\b\\fonttbl B}C\\par}", u"ABC"},
        {"text an object group holds outside its parts is body text",
         "{\\rtf1\\ansi before {\\object\\objemb stray {\\b words} {\\*\\objclass Package}"
         "{\\*\\objdata 0102}{\\result {\\pict\\pngblip 00}}} after\\par}",
         u"before stray words\ufffc after"},
        {"form field names stay out of the text",
         "{\\rtf1\\ansi{\\field{\\*\\fldinst FORMTEXT {\\*\\formfield{\\fftype0{\\*\\ffname Text1}"
         "}}}{\\fldrslt entry}}\\par}",
         u"entry"},
        {"a character set above 255 takes the document's code page",
         "{\\rtf1\\mac\\ansicpg10000{\\fonttbl{\\f0\\fnil\\fcharset256 Times;}"
         "{\\f1\\fnil\\fcharset2 Symbol;}}\\f0 caf\\'8e {\\f1 \\'c5}\\par}",
         u"caf\u00e9 \u2295"},
        {"symbol fonts' bytes and private-use characters are their symbols",
         "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Wingdings;}{\\f2\\fcharset2 Symbol;}"
         "{\\f3 Symbol;}{\\f4\\fcharset2 Webdings;}}\\f0 "
         "{\\f1 \\'fc\\u61548 x}{\\f2 \\'61\\u61623 x}{\\f3 \\u61623 x\\'b7}{\\f4 \\'41}\\par}",
         u"\u2714\u25cf\u03b1\u2022\u2022\u00b7\uf041"},
        {"buttons show their display text with the results of fields inside it",
         "{\\rtf1\\ansi A{\\field{\\*\\fldinst GOTOBUTTON Mark Click {\\field{\\*\\fldinst SYMBOL "
         "97 "
         "\\\\f \"Symbol\"}{\\fldrslt a}} here}}B{\\field{\\*\\fldinst MACROBUTTON Go Run "
         "it}}\\par}",
         u"AClick a hereBRun it"},
        {"equations show their text",
         "{\\rtf1\\ansi {\\field{\\*\\fldinst EQ \\\\* jc2 \\\\* \"Font:Mincho\" "
         "\\\\o\\\\ad(\\\\s\\\\up 9(ruby),base)}{\\fldrslt }}|"
         "{\\field{\\*\\fldinst EQ x\\\\s\\\\up 8(2)+\\\\f(1,y)\\\\d\\\\fo5()}}\\par}",
         u"base|x2+1y"},
        {"symbols stored without a result are evaluated",
         "{\\rtf1\\ansi {\\field{\\*\\fldinst SYMBOL 97 \\\\f \"Symbol\" \\\\s 12}{\\fldrslt }}"
         "{\\field{\\*\\fldinst SYMBOL 0xF0FC \\\\f Wingdings}}{\\field{\\*\\fldinst SYMBOL 8364 "
         "\\\\u}}"
         "{\\field{\\*\\fldinst SYMBOL 0}}\\par}",
         u"\u03b1\u2714\u20ac"},
        {"a footnote without a reference mark is numbered at its place",
         "{\\rtf1\\ansi\\pard x{\\footnote\\pard\\plain note}y{\\super\\chftn}"
         "{\\footnote\\pard\\plain{\\super\\chftn} two}z{\\footnote\\ftnalt\\pard end}\\par}",
         u"x1y2z"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(load(c.rtf)->text().toStdString(), QString::fromUtf16(c.text).toStdString());
    }
}

// A style reference sets the paragraph's style without undoing what the paragraph states
// before it, nor, inside a run's group, what the paragraph around it states.
TEST(RtfReaderFidelity, StyleReferencesKeepTheParagraphsOwnFormat) {
    auto l = load("{\\rtf1\\ansi{\\stylesheet{\\s0 Normal;}{\\s20\\qj\\li1440\\sb120 List;}}"
                  "\\pard\\qc\\fi-431\\li720\\s20 centred\\par"
                  "\\pard\\s20 from the style\\par"
                  "\\pard\\qr right {\\s20 run} text\\par}");
    ASSERT_EQ(l->doc.paragraphCount(), 3);
    const ParaFormat& first = l->para(0);
    EXPECT_EQ(first.alignment, PFA_CENTER);
    EXPECT_EQ(first.startIndent + first.offset, 720) << "left indent";
    EXPECT_EQ(first.offset, 431) << "first-line indent";
    EXPECT_EQ(first.spaceBefore, 120) << "what the paragraph does not state comes from the style";

    const ParaFormat& second = l->para(1);
    EXPECT_EQ(second.alignment, PFA_JUSTIFY);
    EXPECT_EQ(second.startIndent, 1440);

    EXPECT_EQ(l->para(2).alignment, PFA_RIGHT);
}

// The document's distance between default tab stops reaches the layout; it is still written
// back as it was read.
TEST(RtfReaderFidelity, TheDocumentsDefaultTabWidthIsRead) {
    EXPECT_EQ(load("{\\rtf1\\ansi\\deftab567 a\\tb\\par}")->doc.kept().defaultTabWidth, 567);
    EXPECT_EQ(load("{\\rtf1\\ansi a\\tb\\par}")->doc.kept().defaultTabWidth, 720);
    EXPECT_EQ(load("{\\rtf1\\ansi\\deftab0 a\\par}")->doc.kept().defaultTabWidth, 720);
}

// A document names a stand-in for a font that may be missing (\falt) and fonts for the
// characters of other scripts (associated fonts and size): the stand-in is the run's and is
// written back in the font table, the associated words stay with the run.
TEST(RtfReaderFidelity, FontStandInsAndAssociatedFontsAreWrittenBack) {
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0\\froman Times Roman{\\*\\falt Liberation Serif};}"
        "{\\f1\\fnil David;}{\\f2\\fnil MS Mincho;}}"
        "\\pard\\plain\\f0\\rtlch\\af1\\afs32\\ltrch\\fs24\\loch\\af0\\hich\\af0\\dbch\\af2 text"
        "{\\plain plain}\\par}";
    auto first = load(rtf);
    rtf::BufferSink sink;
    ASSERT_TRUE(rtf::writeRtf(first->doc, CharPos(0), first->doc.end(), sink));
    const std::string written = sink.bytes.toStdString();
    EXPECT_NE(written.find("{\\*\\falt Liberation Serif}"), std::string::npos) << written;
    EXPECT_NE(written.find("David;"), std::string::npos) << written;
    EXPECT_NE(written.find("\\afs32"), std::string::npos) << written;
    auto second = load(sink.bytes);
    for (const Loaded* l : {first.get(), second.get()}) {
        const CharFormat& f = l->doc.charFormats()[l->doc.charFormatIdAt(CharPos(0))];
        EXPECT_EQ(f.face, u"Times Roman"_qs);
        EXPECT_EQ(f.faceAlternative, u"Liberation Serif"_qs);
        EXPECT_EQ(f.height, 240);
    }
}
