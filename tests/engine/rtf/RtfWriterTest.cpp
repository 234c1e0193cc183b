#include "engine/rtf/RtfWriter.h"
#include "engine/model/Document.h"
#include "engine/model/PictureObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace richedit;
using namespace richedit::model;
using richedit::rtf::BufferSink;
using richedit::rtf::WriteOptions;
using richedit::rtf::writeRtf;

namespace {

// A document built front to back, with helpers for its formats.
struct Doc {
    Document doc;
    // Declared after doc, so doc is constructed before the builder that refers to it; members are
    // initialised in declaration order.
    DocumentBuilder b{doc};

    // Interns f in the document's character format table and returns its id. The default argument
    // stands for the default format, which every unformatted run and paragraph mark here uses.
    CharFormatId cf(const CharFormat& f = {}) { return doc.charFormats().intern(f); }
    ParaFormatId pf(const ParaFormat& f = {}) { return doc.paraFormats().intern(f); }

    // Appends a run of s in format f and returns the Doc, so that calls chain left to right in
    // document order.
    Doc& text(const QString& s, CharFormatId f) {
        b.text(s, f);
        return *this;
    }
    Doc& text(const QString& s) { return text(s, cf()); }
    // Ends the current paragraph with format p and gives its mark the default character format.
    Doc& para(ParaFormatId p) {
        b.endParagraph(p, cf());
        return *this;
    }
    Doc& para() { return para(pf()); }
    // Adds the final paragraph mark, in format p with the default character format, and returns
    // the document itself so that a chain ends in a Document&.
    Document& finish(ParaFormatId p) {
        b.finish(p, cf());
        return doc;
    }
    Document& finish() { return finish(pf()); }
};

// Writes the half-open range [from, to) into a fresh buffer. A false result from writeRtf is
// recorded as a non-fatal failure, and the bytes written so far are still returned.
QByteArray rtfOf(const Document& doc, CharPos from, CharPos to, const WriteOptions& o = {}) {
    BufferSink sink;
    EXPECT_TRUE(writeRtf(doc, from, to, sink, o));
    return sink.bytes;
}

// The whole document: from 0 to doc.end(), so the final paragraph mark is included.
QByteArray rtfOf(const Document& doc, const WriteOptions& o = {}) {
    return rtfOf(doc, CharPos(0), doc.end(), o);
}

// What follows the header and the tables.
QByteArray bodyOf(const QByteArray& rtf) {
    // The marker the writer puts after the font, colour, style and info tables; the body begins
    // right after it.
    const QByteArray start = "\\viewkind4\\uc1\r\n";
    const qsizetype at = rtf.indexOf(start);
    EXPECT_GE(at, 0) << rtf.constData();
    // The length drops everything up to the marker's end plus the 3 closing bytes "}\r\n". For a
    // 100-byte output with the 16-byte marker at 40, the body is bytes 56 to 96.
    return rtf.mid(at + start.size(), rtf.size() - at - start.size() - 3); // "}\r\n"
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `word` (like "\b" or "\fs28") occurs as a whole control word.
bool hasWord(const QByteArray& rtf, const QByteArray& word) {
    // Tries every occurrence, because an earlier one may only be the start of a longer word, as \b
    // is of \blue.
    for (qsizetype at = rtf.indexOf(word); at >= 0; at = rtf.indexOf(word, at + 1)) {
        const qsizetype next = at + word.size();
        // The end of the output counts as a delimiter.
        const char c = next < rtf.size() ? rtf[next] : ' ';
        const bool endsInDigit = isDigit(word.back());
        // A digit after the match would change the word's parameter, so a digit always rejects the
        // match. A letter or '-' rejects only when the word ends in a letter, since there it would
        // extend the word or begin its parameter. So \fs28 does not match \fs280, and \b matches
        // neither \blue nor \b0.
        if (!isDigit(c) && !(isLetter(c) && !endsInDigit) && !(c == '-' && !endsInDigit))
            return true;
    }
    return false;
}

// Bytes as a string, so that failures show the RTF as text.
std::string str(const QByteArray& bytes) {
    return bytes.toStdString();
}

qsizetype countOf(const QByteArray& rtf, const QByteArray& what) {
    return rtf.count(what);
}

// Whether the braces that are not escaped pair up and the outermost group closes last.
bool bracesBalanced(const QByteArray& rtf) {
    int depth = 0;
    for (qsizetype i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
            continue;
        }
        if (rtf[i] == '{')
            ++depth;
        // Returning to depth 0 while another '{' still follows means a second top-level group, as
        // in "{a}{b}", and that fails.
        if (rtf[i] == '}' && --depth == 0 && rtf.indexOf('{', i) >= 0)
            return false;
        // A '}' that closes no open group.
        if (depth < 0)
            return false;
    }
    // Every group must be closed at the end. Text after the last brace, such as the trailing CRLF,
    // is ignored.
    return depth == 0;
}

// A sink that counts its pieces and fails from the n-th on.
class CountingSink : public rtf::ByteSink {
public:
    // The default of -1 never equals the call count, which starts at 1, so such a sink never
    // fails.
    explicit CountingSink(int failAt = -1) : failAt_(failAt) {}
    // Counts every call, the failing one included, and tracks the largest piece; the failing
    // call's bytes are not kept.
    bool write(const char* data, int64_t size) override {
        ++calls;
        largest = std::max(largest, size);
        // Only the failAt-th call fails, and a later call would succeed again. That is why the
        // failure test checks the call count.
        if (calls == failAt_)
            return false;
        bytes.append(data, qsizetype(size));
        return true;
    }
    int calls = 0;
    int64_t largest = 0;
    QByteArray bytes;

private:
    int failAt_;
};

// Each paragraph is a plain run, a bold run with non-ASCII letters and a plain run; finish then
// adds the final mark. So 3000 paragraphs give 3001 paragraph marks.
Document& largeDocument(Doc& d, int paragraphs) {
    CharFormat bold;
    bold.effects |= CFE_BOLD;
    const CharFormatId plain = d.cf();
    const CharFormatId b = d.cf(bold);
    for (int i = 0; i < paragraphs; ++i) {
        d.text(QStringLiteral("Paragraph %1 has some text, ").arg(i), plain);
        d.text(QStringLiteral("bold words \u00e9\u20ac"), b);
        d.text(QStringLiteral(" and an end."), plain);
        d.para();
    }
    return d.finish();
}

} // namespace

TEST(RtfWriter, HeaderListsFontsAndColoursInFirstUseOrder) {
    Doc d;
    CharFormat arialRed;
    arialRed.face = QStringLiteral("Arial");
    // The test expects 0x22 to be written as \fswiss\fprq2, and 0x12 below as \froman\fprq2.
    arialRed.pitchAndFamily = 0x22;
    arialRed.charSet = 0;
    arialRed.lcid = 1033;
    // Setting the effects to CFE_AUTOBACKCOLOR alone leaves the text colour explicit, so red
    // enters the colour table, while the background stays out of it.
    arialRed.effects = CFE_AUTOBACKCOLOR;
    arialRed.textColor = RGB(255, 0, 0);
    CharFormat times;
    times.face = QStringLiteral("Times New Roman");
    times.pitchAndFamily = 0x12;
    times.charSet = 0;
    // The height is in twips and is written in half-points as \fs24; the default height gives
    // \fs20.
    times.height = 240;
    times.effects = 0;
    times.textColor = RGB(0, 0, 255);
    times.backColor = RGB(255, 255, 0);
    CharFormat arialRedItalic = arialRed;
    arialRedItalic.effects |= CFE_ITALIC;
    // This format differs from arialRed only in its effects, so it reuses font 0 and colour 1
    // rather than adding table entries.
    Document& doc = d.text(u"one "_qs, d.cf(arialRed))
                        .text(u"two "_qs, d.cf(times))
                        .text(u"three"_qs, d.cf(arialRedItalic))
                        .finish();

    const QByteArray rtf = rtfOf(doc);
    // Fonts and colours are numbered by first use: Arial is f0, Times f1 and the final mark's font
    // f2. The colour table opens with an empty entry, so red, blue and yellow are 1 to 3.
    EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
                               "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
                               "{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}"
                               "{\\f2\\fnil\\fcharset1 Arial;}}\r\n"
                               "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;"
                               "\\red255\\green255\\blue0;}\r\n"
                               "\\viewkind4\\uc1\r\n"))
        << rtf.constData();
    EXPECT_TRUE(rtf.endsWith("}\r\n"));
    EXPECT_TRUE(bracesBalanced(rtf));
    const QByteArray body = bodyOf(rtf);
    EXPECT_TRUE(body.contains("\\plain\\f0\\fs20\\cf1\\lang1033 one "));
    EXPECT_TRUE(body.contains("\\plain\\f1\\fs24\\cf2\\highlight3 two "));
    EXPECT_TRUE(body.contains("\\plain\\f0\\fs20\\cf1\\i\\lang1033 three"));
    // The final mark is in the default format: Arial with the default character set.
    EXPECT_TRUE(body.endsWith("\\plain\\f2\\fs20\\par\r\n")) << body.constData();

    WriteOptions plain;
    plain.plainRtf = true;
    const QByteArray basic = rtfOf(doc, plain);
    EXPECT_TRUE(basic.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl"));
    for (const char* word : {"\\nouicompat", "\\deflang1033", "\\lang1033"})
        EXPECT_FALSE(hasWord(basic, word)) << word;
}

TEST(RtfWriter, CharacterFormatsBecomeControlWords) {
    struct Case {
        const char* name;
        std::function<void(CharFormat&)> change;
        // Control words that must each appear whole somewhere in the output.
        std::vector<QByteArray> words;
    };
    std::vector<Case> cases = {
        {"bold", [](CharFormat& f) { f.effects |= CFE_BOLD; }, {"\\b"}},
        {"heavy weight", [](CharFormat& f) { f.weight = 700; }, {"\\b"}},
        {"italic", [](CharFormat& f) { f.effects |= CFE_ITALIC; }, {"\\i"}},
        {"underline", [](CharFormat& f) { f.effects |= CFE_UNDERLINE; }, {"\\ul"}},
        {"strikeout", [](CharFormat& f) { f.effects |= CFE_STRIKEOUT; }, {"\\strike"}},
        {"protected", [](CharFormat& f) { f.effects |= CFE_PROTECTED; }, {"\\protect"}},
        {"small caps", [](CharFormat& f) { f.effects |= CFE_SMALLCAPS; }, {"\\scaps"}},
        {"all caps", [](CharFormat& f) { f.effects |= CFE_ALLCAPS; }, {"\\caps"}},
        {"hidden", [](CharFormat& f) { f.effects |= CFE_HIDDEN; }, {"\\v"}},
        {"outline", [](CharFormat& f) { f.effects |= CFE_OUTLINE; }, {"\\outl"}},
        {"shadow", [](CharFormat& f) { f.effects |= CFE_SHADOW; }, {"\\shad"}},
        {"emboss", [](CharFormat& f) { f.effects |= CFE_EMBOSS; }, {"\\embo"}},
        {"imprint", [](CharFormat& f) { f.effects |= CFE_IMPRINT; }, {"\\impr"}},
        {"disabled", [](CharFormat& f) { f.effects |= CFE_DISABLED; }, {"\\disabled"}},
        {"revised",
         [](CharFormat& f) {
             f.effects |= CFE_REVISED;
             f.revAuthor = 3;
         },
         {"\\revised", "\\revauth3"}},
        {"subscript", [](CharFormat& f) { f.effects |= CFE_SUBSCRIPT; }, {"\\sub"}},
        {"superscript", [](CharFormat& f) { f.effects |= CFE_SUPERSCRIPT; }, {"\\super"}},
        {"raised", [](CharFormat& f) { f.offset = 60; }, {"\\up6"}},
        {"lowered", [](CharFormat& f) { f.offset = -40; }, {"\\dn4"}},
        {"size", [](CharFormat& f) { f.height = 280; }, {"\\fs28"}},
        {"spacing", [](CharFormat& f) { f.spacing = -20; }, {"\\expndtw-20"}},
        {"kerning", [](CharFormat& f) { f.kerning = 240; }, {"\\kerning24"}},
        {"scaling", [](CharFormat& f) { f.charScaleX = 150; }, {"\\charscalex150"}},
        {"language", [](CharFormat& f) { f.lcid = 1036; }, {"\\lang1036"}},
        {"text colour",
         [](CharFormat& f) {
             // Clearing the auto flag makes the colour explicit. As the document's only colour, it
             // becomes table entry 1, after the empty first entry.
             f.effects &= ~CFE_AUTOCOLOR;
             f.textColor = RGB(1, 2, 3);
         },
         {"\\cf1", "\\red1\\green2\\blue3"}},
        {"back colour",
         [](CharFormat& f) {
             f.effects &= ~CFE_AUTOBACKCOLOR;
             f.backColor = RGB(4, 5, 6);
         },
         {"\\highlight1", "\\red4\\green5\\blue6"}},
    };
    const char* underlines[] = {"\\ul",         "\\ulw",      "\\uldb",   "\\uld",  "\\uldash",
                                "\\uldashd",    "\\uldashdd", "\\ulwave", "\\ulth", "\\ulhair",
                                "\\ululdbwave", "\\ulhwave",  "\\ulldash"};
    for (int type = 1; type <= 13; ++type)
        cases.push_back({underlines[type - 1],
                         [type](CharFormat& f) {
                             f.effects |= CFE_UNDERLINE;
                             f.underlineType = uint8_t(type);
                         },
                         {underlines[type - 1]}});

    for (const Case& c : cases) {
        Doc d;
        CharFormat f;
        c.change(f);
        const QByteArray rtf = rtfOf(d.text(u"x"_qs, d.cf(f)).finish());
        const QByteArray body = bodyOf(rtf);
        // Searched in the whole output, because colour words such as \red1\green2\blue3 sit in the
        // header's table.
        for (const QByteArray& w : c.words)
            EXPECT_TRUE(hasWord(rtf, w)) << c.name << ": " << w.constData() << "\n"
                                         << rtf.constData();
        // Every format's words follow \plain\f0, so the reset and the font come first.
        EXPECT_TRUE(body.startsWith("\\pard\\plain\\f0")) << c.name;
    }

    Doc plain;
    const QByteArray body = bodyOf(rtfOf(plain.text(u"x"_qs).finish()));
    // A space ends the last control word before text that starts with a letter.
    EXPECT_EQ(str(body), str("\\pard\\plain\\f0\\fs20 x\\par\r\n"));

    // Raised text is ended explicitly before the next format.
    Doc raised;
    CharFormat super;
    super.effects |= CFE_SUPERSCRIPT;
    raised.text(u"E=mc"_qs).text(u"2"_qs, raised.cf(super)).text(u"."_qs);
    // \nosupersub ends the superscript before the next \plain. No space is needed before '.',
    // which cannot continue a control word.
    EXPECT_EQ(str(bodyOf(rtfOf(raised.finish()))),
              str("\\pard\\plain\\f0\\fs20 E=mc\\plain\\f0\\fs20\\super 2"
                  "\\nosupersub\\plain\\f0\\fs20.\\par\r\n"));
}

TEST(RtfWriter, ParagraphFormatsBecomeControlWords) {
    // Packs a tab stop as the writer reads it: position in the low 24 bits, alignment from bit 24
    // and leader from bit 28. For example, tab(1440, 1, 1) is 1440 | 1<<24 | 1<<28.
    const auto tab = [](int32_t pos, int align, int leader) {
        return int32_t(uint32_t(pos) | uint32_t(align) << 24 | uint32_t(leader) << 28);
    };
    struct Case {
        const char* name;
        std::function<void(ParaFormat&)> change;
        QByteArray words; // in the order written
    };
    // \li is startIndent plus offset and \fi is minus offset, so 360 and 360 give \fi-360\li720,
    // while 720 and -720 give \fi720 with no \li, as it is 0. Rules 1 and 2 are 1.5 and 2 lines of
    // 240 twips with \slmult1. Rule 5 counts twentieths, so 30 is 1.5 lines, \sl360. "At least"
    // gives a positive \sl and "exactly" a negative one, both with \slmult0.
    const std::vector<Case> cases = {
        {"right", [](ParaFormat& f) { f.alignment = PFA_RIGHT; }, "\\qr"},
        {"centre", [](ParaFormat& f) { f.alignment = PFA_CENTER; }, "\\qc"},
        {"justify", [](ParaFormat& f) { f.alignment = PFA_JUSTIFY; }, "\\qj"},
        {"hanging indent",
         [](ParaFormat& f) {
             f.startIndent = 360;
             f.offset = 360;
         },
         "\\fi-360\\li720"},
        {"first line indent",
         [](ParaFormat& f) {
             f.startIndent = 720;
             f.offset = -720;
         },
         "\\fi720"},
        {"right indent", [](ParaFormat& f) { f.rightIndent = 500; }, "\\ri500"},
        {"spacing",
         [](ParaFormat& f) {
             f.spaceBefore = 120;
             f.spaceAfter = 240;
         },
         "\\sb120\\sa240"},
        {"one and a half", [](ParaFormat& f) { f.lineSpacingRule = 1; }, "\\sl360\\slmult1"},
        {"double", [](ParaFormat& f) { f.lineSpacingRule = 2; }, "\\sl480\\slmult1"},
        {"at least",
         [](ParaFormat& f) {
             f.lineSpacingRule = 3;
             f.lineSpacing = 300;
         },
         "\\sl300\\slmult0"},
        {"exactly",
         [](ParaFormat& f) {
             f.lineSpacingRule = 4;
             f.lineSpacing = 300;
         },
         "\\sl-300\\slmult0"},
        {"multiple",
         [](ParaFormat& f) {
             f.lineSpacingRule = 5;
             f.lineSpacing = 30;
         },
         "\\sl360\\slmult1"},
        {"keep", [](ParaFormat& f) { f.effects |= PFE_KEEP; }, "\\keep"},
        {"keep next", [](ParaFormat& f) { f.effects |= PFE_KEEPNEXT; }, "\\keepn"},
        {"page break", [](ParaFormat& f) { f.effects |= PFE_PAGEBREAKBEFORE; }, "\\pagebb"},
        {"right to left", [](ParaFormat& f) { f.effects |= PFE_RTLPARA; }, "\\rtlpar"},
        {"tabs",
         [&](ParaFormat& f) {
             // Alignment 0 is left and writes nothing; 1 is \tqc, 2 \tqr, 3 \tqdec, and 4 is a bar
             // tab, \tb in place of \tx. Leaders 1 to 5 are \tldot, \tlhyph, \tlul, \tlth and
             // \tleq. Leader and alignment words come before the position.
             f.tabCount = 5;
             f.tabs[0] = tab(720, 0, 0);
             f.tabs[1] = tab(1440, 1, 1);
             f.tabs[2] = tab(2000, 3, 2);
             f.tabs[3] = tab(3000, 4, 0);
             f.tabs[4] = tab(4000, 2, 5);
         },
         "\\tx720\\tldot\\tqc\\tx1440\\tlhyph\\tqdec\\tx2000\\tb3000\\tleq\\tqr\\tx4000"},
        {"tab leaders",
         [&](ParaFormat& f) {
             f.tabCount = 2;
             f.tabs[0] = tab(100, 0, 3);
             f.tabs[1] = tab(200, 0, 4);
         },
         "\\tlul\\tx100\\tlth\\tx200"},
        {"heading",
         [](ParaFormat& f) {
             // Style -3 is written as \s2: the style number is minus the style minus one, as -2
             // and -4 give \s1 and \s3 in the stylesheet test.
             f.style = -3;
             f.outlineLevel = 1;
         },
         "\\s2\\outlinelevel1"},
    };
    for (const Case& c : cases) {
        Doc d;
        ParaFormat f;
        c.change(f);
        // The format goes on the final mark, the only paragraph, so its words sit between \pard
        // and \plain.
        const QByteArray body = bodyOf(rtfOf(d.text(u"x"_qs).finish(d.pf(f))));
        EXPECT_TRUE(body.startsWith("\\pard" + c.words + "\\plain")) << c.name << "\n"
                                                                     << body.constData();
    }
}

TEST(RtfWriter, ParagraphPropertiesAreWrittenWhenTheyChange) {
    Doc d;
    ParaFormat centred;
    centred.alignment = PFA_CENTER;
    CharFormat big;
    big.height = 400;
    const ParaFormatId c = d.pf(centred);
    // a and b share the centred format, so b's paragraph repeats no \pard. c's paragraph has the
    // default format and gets a bare \pard, then a space before its text.
    d.text(u"a"_qs).para(c).text(u"b"_qs).para(c).text(u"c"_qs);
    // The mark's own size is written just before its \par, and the final mark, back in the default
    // format, restores \fs20.
    d.b.endParagraph(d.pf(), d.cf(big)); // a mark in its own format
    const QByteArray body = bodyOf(rtfOf(d.finish()));
    EXPECT_EQ(str(body), str("\\pard\\qc\\plain\\f0\\fs20 a\\par\r\n"
                             "b\\par\r\n"
                             "\\pard c\\plain\\f0\\fs40\\par\r\n"
                             "\\plain\\f0\\fs20\\par\r\n"));
}

TEST(RtfWriter, SpecialCharactersAreEscaped) {
    struct Case {
        QString text;
        QByteArray written;
    };
    // A leading space is expected only where the text starts with a character that could extend
    // the previous control word: a letter, a digit, a space or '-'. So \tab is followed by a space
    // before ' ', '2' and '-' but not before '.', and a backslash needs none.
    const std::vector<Case> cases = {
        {u"a\\b{c}"_qs, " a\\\\b\\{c\\}"},
        {u"\\x"_qs, "\\\\x"},
        {u"x\ty\vz"_qs, " x\\tab y\\line z"},
        {u"\t \t2\t-\t."_qs, "\\tab  \\tab 2\\tab -\\tab."},
        {u"n\u00A0s\u00ADh\u2011d"_qs, " n\\~s\\-h\\_d"},
        // The default font's character set is the reader's choice: \uN first, the
        // Windows-1252 byte as the fallback.
        {u"caf\u00e9 \u20ac5 \u201cq\u201d"_qs,
         " caf\\u233\\'e9 \\u8364\\'805 \\u8220\\'93q\\u8221\\'94"},
        {u"\u0416\u4e2d"_qs, "\\u1046?\\u20013?"},
        {u"\U0001F600!"_qs, "\\u-10179?\\u-8704?!"},
        {u"\uF020 1"_qs, "\\u-4064? 1"},
        {u"a\uFFFCb"_qs, " ab"}, // an object character without an object
        {u"\u0001"_qs, "\\u1?"},
    };
    for (const Case& c : cases) {
        Doc d;
        const QByteArray body = bodyOf(rtfOf(d.text(c.text).finish()));
        // Each text is the document's only run, so it follows the default \plain\f0\fs20 and comes
        // before the final \par.
        EXPECT_EQ(str(body), str("\\pard\\plain\\f0\\fs20" + c.written + "\\par\r\n"))
            << c.text.toStdString();
    }

    // A font of another character set reads \'hh in its own code page: use \u there.
    Doc d;
    CharFormat cyrillic;
    cyrillic.charSet = 204;
    const QByteArray rtf = rtfOf(d.text(u"\u00e9"_qs, d.cf(cyrillic)).finish());
    EXPECT_TRUE(rtf.contains("\\fcharset204 Arial;"));
    EXPECT_TRUE(bodyOf(rtf).startsWith("\\pard\\plain\\f0\\fs20\\u233?")) << rtf.constData();

    // An ANSI font reads \'hh as Windows-1252 everywhere.
    Doc w;
    CharFormat western;
    western.charSet = 0;
    const QByteArray ansi = rtfOf(w.text(u"caf\u00e9"_qs, w.cf(western)).finish());
    EXPECT_TRUE(ansi.contains("\\fcharset0 Arial;"));
    EXPECT_TRUE(bodyOf(ansi).startsWith("\\pard\\plain\\f0\\fs20 caf\\'e9\\plain"))
        << ansi.constData();
}

TEST(RtfWriter, LinksBecomeHyperlinkFields) {
    Doc d;
    CharFormat link;
    link.effects |= CFE_LINK;
    // The target holds a quote and a backslash. Each is backslash-escaped in the field
    // instruction, and every backslash is then escaped again for RTF, so a"b\c is written
    // a\\"b\\\\c.
    link.linkTarget = u"http://x.org/a\"b\\c"_qs;
    CharFormat boldLink = link;
    boldLink.effects |= CFE_BOLD;
    // A link with no target uses its own text as the target.
    CharFormat bare;
    bare.effects |= CFE_LINK;
    // Adjacent runs with the same target become one field even though their formats differ; each
    // keeps its own \plain words in the result.
    Document& doc = d.text(u"see "_qs)
                        .text(u"the "_qs, d.cf(link))
                        .text(u"site"_qs, d.cf(boldLink))
                        .text(u" or "_qs)
                        .text(u"www.q.com"_qs, d.cf(bare))
                        .finish();
    const QByteArray body = bodyOf(rtfOf(doc));
    EXPECT_EQ(countOf(body, "\\field"), 2);
    EXPECT_TRUE(body.contains("see {\\field{\\*\\fldinst{HYPERLINK "
                              "\"http://x.org/a\\\\\"b\\\\\\\\c\"}}"
                              "{\\fldrslt{\\plain\\f0\\fs20 the \\plain\\f0\\fs20\\b site}}}"
                              " or "))
        << body.constData();
    EXPECT_TRUE(body.contains("{\\field{\\*\\fldinst{HYPERLINK \"www.q.com\"}}"
                              "{\\fldrslt{\\plain\\f0\\fs20 www.q.com}}}"))
        << body.constData();
    EXPECT_TRUE(bracesBalanced(rtfOf(doc)));
}

TEST(RtfWriter, LinksToBookmarksUseTheBookmarkSwitch) {
    Doc d;
    CharFormat inside;
    inside.effects |= CFE_LINK;
    // A target that starts with '#' is written with the \l switch and without the '#'; the \l
    // appears as \\l in the RTF.
    inside.linkTarget = u"#Far away"_qs;
    CharFormat hash;
    hash.effects |= CFE_LINK;
    // A lone '#' names no bookmark and stays a plain target.
    hash.linkTarget = u"#"_qs;
    Document& doc = d.text(u"go "_qs)
                        .text(u"there"_qs, d.cf(inside))
                        .text(u" "_qs)
                        .text(u"x"_qs, d.cf(hash))
                        .finish();
    const QByteArray body = bodyOf(rtfOf(doc));
    EXPECT_TRUE(body.contains("{\\field{\\*\\fldinst{HYPERLINK \\\\l \"Far away\"}}"))
        << body.constData();
    EXPECT_TRUE(body.contains("{\\field{\\*\\fldinst{HYPERLINK \"#\"}}")) << body.constData();
}

TEST(RtfWriter, PicturesAreWrittenAsHex) {
    QByteArray data;
    for (int i = 0; i < 100; ++i)
        data.append(char(i));
    const QByteArray hex = data.toHex();
    // 100 bytes give 200 hex digits, wrapped with a CRLF after the first 128.
    const QByteArray lines = hex.left(128) + "\r\n" + hex.mid(128);

    struct Case {
        PictureFormat format;
        QByteArray header;
    };
    // Each format has its own header words. A device bitmap also writes its bits per pixel, planes
    // and width in bytes.
    const std::vector<Case> cases = {
        {PictureFormat::Png, "\\pngblip"},
        {PictureFormat::Jpeg, "\\jpegblip"},
        {PictureFormat::Emf, "\\emfblip"},
        {PictureFormat::Wmf, "\\wmetafile8"},
        {PictureFormat::Dib, "\\dibitmap0"},
        {PictureFormat::DeviceBitmap, "\\wbitmap0\\wbmbitspixel1\\wbmplanes1\\wbmwidthbytes4"},
    };
    for (const Case& c : cases) {
        auto pic = std::make_shared<PictureObject>();
        pic->format = c.format;
        pic->data = data;
        pic->width = 10;
        pic->height = 20;
        pic->goalWidth = 300;
        pic->goalHeight = 400;
        pic->bitsPerPixel = 1;
        pic->planes = 1;
        pic->widthBytes = 4;
        Doc d;
        d.text(u"a"_qs);
        // The picture sits between two runs of the same format, so its group is written inline
        // with no format change around it.
        d.b.object(pic, d.cf());
        const QByteArray body = bodyOf(rtfOf(d.text(u"b"_qs).finish()));
        EXPECT_EQ(str(body),
                  str("\\pard\\plain\\f0\\fs20 a{\\pict" + c.header +
                      "\\picw10\\pich20\\picwgoal300\\pichgoal400 " + lines + "}b\\par\r\n"));
    }

    // Goal sizes of 0 and scales of 100 are left out; other scales are written.
    auto scaled = std::make_shared<PictureObject>();
    scaled->format = PictureFormat::Png;
    scaled->data = "\x01\xff";
    scaled->width = 1;
    scaled->height = 1;
    scaled->scaleX = 50;
    Doc s;
    s.b.object(scaled, s.cf());
    EXPECT_TRUE(rtfOf(s.finish()).contains("{\\pict\\pngblip\\picw1\\pich1\\picscalex50 01ff}"));

    // Unknown pictures, and every picture when objects are left out, write nothing.
    auto unknown = std::make_shared<PictureObject>();
    unknown->data = data;
    Doc u;
    u.b.object(unknown, u.cf());
    EXPECT_FALSE(rtfOf(u.finish()).contains("\\pict"));
    WriteOptions noObjects;
    noObjects.objects = false;
    // s's only content is the picture, so without objects only the final mark remains.
    EXPECT_EQ(str(bodyOf(rtfOf(s.doc, noObjects))), str("\\pard\\plain\\f0\\fs20\\par\r\n"));
}

TEST(RtfWriter, ObjectsKeepClassNameDataAndResult) {
    auto ole = std::make_shared<OleObjectData>();
    ole->kind = "objemb";
    ole->className = "Paint.Picture";
    // An empty name writes no \objname.
    ole->name = "";
    ole->data = "\x01\x02\xab";
    ole->width = 1440;
    ole->height = 720;
    ole->result = std::make_shared<PictureObject>();
    ole->result->format = PictureFormat::Wmf;
    // The mapping 8 is written as \wmetafile8 on the result picture.
    ole->result->metafileMapping = 8;
    ole->result->width = 2540;
    ole->result->height = 1270;
    ole->result->data = "\xcd";
    Doc d;
    d.b.object(ole, d.cf());
    const QByteArray rtf = rtfOf(d.finish());
    // Kind, size, class and hex data come first, and the result picture is nested in \result.
    EXPECT_TRUE(rtf.contains("{\\object\\objemb\\objw1440\\objh720{\\*\\objclass Paint.Picture}"
                             "{\\*\\objdata 0102ab}"
                             "{\\result {\\pict\\wmetafile8\\picw2540\\pich1270 cd}}}"))
        << rtf.constData();
    EXPECT_FALSE(rtf.contains("\\objname"));

    WriteOptions noObjects;
    noObjects.objects = false;
    EXPECT_FALSE(rtfOf(d.doc, noObjects).contains("\\object"));
}

TEST(RtfWriter, TableRowsWriteCellsWithTheirEdges) {
    Doc d;
    ParaFormat cell;
    cell.effects |= PFE_TABLE;
    cell.tableLevel = 1;
    // A Cell mark ends a cell with \cell, a None mark ends a paragraph inside a cell with \par,
    // and a RowEnd mark ends the row with \row.
    cell.tableMark = TableMark::Cell;
    ParaFormat inCell = cell;
    inCell.tableMark = TableMark::None;
    ParaFormat end = cell;
    end.tableMark = TableMark::RowEnd;
    auto row = std::make_shared<TableRow>();
    row->gap = 108;
    row->cells.resize(2);
    row->cells[0].right = 2000;
    row->cells[1].right = 4000;
    // Only the row end holds the row definition: the gap and the right edge of each cell.
    end.row = RowRef{row};
    const ParaFormatId c = d.pf(cell), p = d.pf(inCell), e = d.pf(end);
    // Positions: a1 is at 0-1, its mark at 2, a2 at 3-4, a cell mark at 5, b at 6, a cell mark at
    // 7 and the row end at 8, followed by after.
    Document& doc = d.text(u"a1"_qs)
                        .para(p)
                        .text(u"a2"_qs)
                        .para(c)
                        .text(u"b"_qs)
                        .para(c)
                        .para(e)
                        .text(u"after"_qs)
                        .finish();
    const QByteArray body = bodyOf(rtfOf(doc));
    // The row's definition before its cells and again before its end.
    EXPECT_EQ(str(body),
              str("\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx4000\r\n"
                  "\\pard\\intbl\\plain\\f0\\fs20 a1\\par\r\n"
                  "\\pard\\intbl a2\\cell\r\nb\\cell\r\n"
                  "\\pard\\intbl\\trowd\\trgaph108\\trleft0\\cellx2000\\cellx4000\\row\r\n"
                  "\\pard after\\par\r\n"));

    // A part of a row is written as paragraphs.
    EXPECT_EQ(str(bodyOf(rtfOf(doc, CharPos(3), CharPos(7)))),
              str("\\pard\\plain\\f0\\fs20 a2\\par\r\nb"));
}

TEST(RtfWriter, NumberedParagraphsCarryTheirNumbers) {
    // Every case shares tab 360 and a start indent and offset of 360, so each list writes
    // \pnindent360 and \fi-360\li720.
    const auto numbering = [](uint16_t kind, uint16_t style, uint16_t start) {
        ParaFormat f;
        f.numbering = kind;
        f.numberingStyle = style;
        f.numberingStart = start;
        f.numberingTab = 360;
        f.startIndent = 360;
        f.offset = 360;
        return f;
    };
    struct Case {
        const char* name;
        ParaFormat format;
        std::vector<QByteArray> numbers; // of three paragraphs in a row
        QByteArray group;
    };
    // Period style adds {\pntxta .}, a single paren {\pntxta )}, plain no text group, and parens
    // \pntxtb ( with \pntxta ). A start of 0 is written as \pnstart1 and counts from 1. Letters
    // past z double, so 26, 27 and 28 give z, aa and bb.
    const std::vector<Case> cases = {
        {"arabic",
         numbering(PFN_ARABIC, PFNS_PERIOD, 0),
         {"1.", "2.", "3."},
         "{\\*\\pn\\pnlvlbody\\pndec\\pnstart1\\pnindent360{\\pntxta .}}"},
        {"lower roman",
         numbering(PFN_LCROMAN, PFNS_PAREN, 4),
         {"iv)", "v)", "vi)"},
         "{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart4\\pnindent360{\\pntxta )}}"},
        {"upper roman",
         numbering(PFN_UCROMAN, PFNS_PLAIN, 1999),
         {"MCMXCIX", "MM", "MMI"},
         "{\\*\\pn\\pnlvlbody\\pnucrm\\pnstart1999\\pnindent360}"},
        {"upper letter",
         numbering(PFN_UCLETTER, PFNS_PARENS, 1),
         {"(A)", "(B)", "(C)"},
         "{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart1\\pnindent360{\\pntxtb (}{\\pntxta )}}"},
        {"lower letter",
         numbering(PFN_LCLETTER, PFNS_PERIOD, 26),
         {"z.", "aa.", "bb."},
         "{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart26\\pnindent360{\\pntxta .}}"},
    };
    for (const Case& c : cases) {
        Doc d;
        const ParaFormatId n = d.pf(c.format);
        // Three numbered paragraphs, then a plain one, then one more numbered paragraph, then the
        // final mark.
        d.text(u"one"_qs).para(n).text(u"two"_qs).para(n).text(u"three"_qs).para(n);
        d.text(u"plain"_qs).para().text(u"again"_qs).para(n);
        const Document& doc = d.finish();
        const QByteArray body = bodyOf(rtfOf(doc));
        // Each run of the numbering is written as a list of its own, too.
        EXPECT_TRUE(body.startsWith("\\pard{\\pntext " + c.numbers[0] + "\\tab}" + c.group +
                                    "\\fi-360\\li720\\ls1\\plain\\f0\\fs20 one\\par\r\n"))
            << c.name << "\n"
            << body.constData();
        EXPECT_TRUE(body.contains("{\\pntext " + c.numbers[1] + "\\tab}two")) << c.name;
        EXPECT_TRUE(body.contains("{\\pntext " + c.numbers[2] + "\\tab}three")) << c.name;
        // A plain paragraph ends the list; the next list starts anew.
        EXPECT_TRUE(body.contains("{\\pntext " + c.numbers[0] + "\\tab}" + c.group +
                                  "\\fi-360\\li720\\ls2 again"))
            << c.name;
        // A range that starts inside the list counts from the list's start.
        const QByteArray part = bodyOf(rtfOf(doc, CharPos(8), doc.end()));
        EXPECT_TRUE(part.startsWith("\\pard{\\pntext " + c.numbers[2] + "\\tab}")) << c.name;
    }
}

TEST(RtfWriter, BulletsUseTheSymbolFont) {
    Doc d;
    ParaFormat bullet;
    bullet.numbering = PFN_BULLET;
    // numberingTab 0 gives \pnindent0, and with zero indents no \fi or \li is written.
    bullet.numberingTab = 0;
    const ParaFormatId b = d.pf(bullet);
    const QByteArray rtf = rtfOf(d.text(u"x"_qs).para(b).text(u"y"_qs).para(b).finish());
    // The bullet adds Symbol with character set 2 after the default Arial; \pnf1 and the \pntext's
    // \f1 refer to it.
    EXPECT_TRUE(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset1 Arial;}"
                             "{\\f1\\fnil\\fcharset2 Symbol;}}"))
        << rtf.constData();
    // The final mark has the default paragraph format, so it gets a bare \pard.
    EXPECT_EQ(str(bodyOf(rtf)), str("\\pard{\\pntext\\f1 \\'b7\\tab}"
                                    "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                                    "\\ls1\\plain\\f0\\fs20 x\\par\r\n"
                                    "{\\pntext\\f1 \\'b7\\tab}y\\par\r\n"
                                    "\\pard\\par\r\n"));
}

TEST(RtfWriter, HeadingsGetAStylesheet) {
    Doc d;
    ParaFormat h1;
    // Style -2 is heading 1 and -4 is heading 3. The stylesheet lists Normal and only the heading
    // styles in use, in style-number order, although heading 3 is used first.
    h1.style = -2;
    ParaFormat h3;
    h3.style = -4;
    h3.outlineLevel = 2;
    ParaFormat body;
    body.outlineLevel = 5; // an outline level is kept on any paragraph
    const QByteArray rtf = rtfOf(d.text(u"Title"_qs)
                                     .para(d.pf(h3))
                                     .text(u"Top"_qs)
                                     .para(d.pf(h1))
                                     .text(u"text"_qs)
                                     .finish(d.pf(body)));
    // The stylesheet sits between the colour table and \viewkind4.
    EXPECT_TRUE(rtf.contains("}\r\n{\\stylesheet{\\s0 Normal;}{\\s1 heading 1;}"
                             "{\\s3 heading 3;}}\r\n\\viewkind4"))
        << rtf.constData();
    const QByteArray written = bodyOf(rtf);
    EXPECT_TRUE(written.startsWith("\\pard\\s3\\outlinelevel2\\plain"));
    EXPECT_TRUE(written.contains("\\pard\\s1\\plain\\f0\\fs20 Top"));
    EXPECT_TRUE(hasWord(written, "\\outlinelevel5"));

    Doc plain;
    EXPECT_FALSE(rtfOf(plain.text(u"x"_qs).finish()).contains("\\stylesheet"));
}

TEST(RtfWriter, DocumentInformationIsWrittenAfterTheTables) {
    Doc d;
    Document& doc = d.text(u"x"_qs).finish();
    // The info group is stored as raw RTF and written unchanged, \'e9 escape included, after the
    // tables.
    doc.setInfoGroup("{\\info{\\title The \\'e9 title}{\\author Someone}}");
    const QByteArray rtf = rtfOf(doc);
    EXPECT_TRUE(rtf.contains(";}\r\n{\\info{\\title The \\'e9 title}{\\author Someone}}\r\n"
                             "\\viewkind4\\uc1\r\n"))
        << rtf.constData();
}

TEST(RtfWriter, RangesWriteTheirShareOfTheText) {
    Doc d;
    // Positions: Hello world is at 0-10, a mark at 11, Second at 12-17, a mark at 18, Third from
    // 19, then the final mark.
    Document& doc =
        d.text(u"Hello world"_qs).para().text(u"Second"_qs).para().text(u"Third"_qs).finish();
    struct Case {
        int32_t from;
        int32_t to;
        QByteArray body;
    };
    const QByteArray start = "\\pard\\plain\\f0\\fs20 ";
    // Ranges are half-open, so 2 to 7 is "llo w". An end past doc.end() is cut to it, and an empty
    // or reversed range writes the header and an empty body.
    const std::vector<Case> cases = {
        {2, 7, start + "llo w"},
        {0, 11, start + "Hello world"},
        {6, 14, start + "world\\par\r\nSe"},
        {12, 19, start + "Second\\par\r\n"},
        // Reaching the end of the text takes the final mark along.
        {14, doc.end().v, start + "cond\\par\r\nThird\\par\r\n"},
        {0, doc.end().v + 10, start + "Hello world\\par\r\nSecond\\par\r\nThird\\par\r\n"},
        {3, 3, ""},
        {7, 3, ""},
    };
    for (const Case& c : cases) {
        const QByteArray rtf = rtfOf(doc, CharPos(c.from), CharPos(c.to));
        EXPECT_EQ(str(bodyOf(rtf)), str(c.body)) << c.from << ".." << c.to;
        EXPECT_TRUE(bracesBalanced(rtf));
    }

    // A document with no text still has its final mark.
    Document empty;
    EXPECT_EQ(str(bodyOf(rtfOf(empty))), str("\\pard\\plain\\f0\\fs20\\par\r\n"));
}

TEST(RtfWriter, SameDocumentSameBytesInSmallPieces) {
    Doc d;
    // 3000 paragraphs make the output far larger than one piece.
    const Document& doc = largeDocument(d, 3000);
    CountingSink first;
    CountingSink second;
    ASSERT_TRUE(writeRtf(doc, CharPos(0), doc.end(), first));
    ASSERT_TRUE(writeRtf(doc, CharPos(0), doc.end(), second));
    EXPECT_EQ(first.bytes, second.bytes);
    EXPECT_GT(first.calls, 10) << "written in pieces";
    // No single piece may exceed 8192 bytes.
    EXPECT_LE(first.largest, 8192);
    EXPECT_TRUE(bracesBalanced(first.bytes));
    // 3000 paragraph marks plus the final one.
    EXPECT_EQ(countOf(first.bytes, "\\par\r\n"), 3001);
    // The first paragraph writes three \plain (plain, bold, plain). Each of the 2999 after it
    // writes two, since it starts in the format the previous one ended in: 3 + 2 × 2999 = 6001.
    // The marks share the plain format and add none.
    EXPECT_EQ(countOf(first.bytes, "\\plain"), 3000 * 2 + 1);
}

TEST(RtfWriter, FailingSinkStopsTheWriter) {
    Doc d;
    const Document& doc = largeDocument(d, 2000);
    // Fails on the first write, the second and a later one. Each time writeRtf must return false
    // and make no write after the failed one.
    for (int failAt : {1, 2, 7}) {
        CountingSink sink(failAt);
        EXPECT_FALSE(writeRtf(doc, CharPos(0), doc.end(), sink));
        EXPECT_EQ(sink.calls, failAt) << "nothing is written after the failure";
    }
}
