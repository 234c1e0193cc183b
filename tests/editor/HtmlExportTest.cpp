// The editor's HTML export: the chunks, tags, sizes, colour names and replacements it writes,
// and that hidden text never reaches the page while links and bookmarks work in it.

#include "editor/TTovraRichEdit.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/TovraException.h"

#include <QApplication>
#include <QBuffer>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using namespace richedit;
using namespace Qt::StringLiterals;

namespace {

// Every exported page must begin with exactly this head, with CR LF line ends; body() strips it
// and fails the test when it is missing.
const QString kHead =
    QStringLiteral("<HTML><HEAD>\r\n"
                   "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"
                   "<META NAME=\"Generator\" CONTENT=\"Tovra Quillex 3.0\">\r\n"
                   "</HEAD><BODY>\r\n");
const QString kTail = QStringLiteral("</BODY></HTML>\r\n");

class HtmlExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(500, 400);
        edit = new TTovraRichEdit(&window);
        edit->resize(480, 380);
        window.show();
        QApplication::processEvents();
    }
    // Wraps the given RTF in a document whose only font is Arial at \fs20, so unstyled text
    // exports with the kArial tag.
    QString rtf(const QString& body) {
        edit->SetRTFText(u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "_s + body + u"}"_s);
        return html();
    }
    // Exports into a memory buffer and decodes the bytes as UTF-8, the charset the head declares.
    QString html() {
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        edit->SaveToStreamAsHTML(out);
        return QString::fromUtf8(out.data());
    }
    // What follows the head, without the tail.
    QString body(const QString& page) {
        EXPECT_TRUE(page.startsWith(kHead)) << page.toStdString();
        EXPECT_TRUE(page.endsWith(kTail)) << page.toStdString();
        // Keeps the text between head and tail: for a page of head, "<P></P>\r\n" and tail, the
        // result is that paragraph alone.
        return page.mid(kHead.size(), page.size() - kHead.size() - kTail.size());
    }
    // Selects [from, to) and sets numbering and numbering style through the engine directly. The
    // default style 0 leaves the number's decoration unset.
    void setNumbering(int32_t from, int32_t to, uint16_t numbering, uint16_t style = 0) {
        edit->SetSelRange(from, to - from);
        PARAFORMAT2 pf;
        pf.dwMask = PFM_NUMBERING | PFM_NUMBERINGSTYLE;
        pf.wNumbering = numbering;
        pf.wNumberingStyle = style;
        edit->Engine()->EM_SETPARAFORMAT(pf);
    }

    QWidget window;
    TTovraRichEdit* edit = nullptr;
};

// The font tag a default run opens with: the Arial face, HTML size 2 and the colour name Black.
const QString kArial = QStringLiteral("<FONT face='Arial' size=2 color=Black>");

TEST_F(HtmlExportTest, FontChangesOpenAndCloseFontTagsAcrossParagraphs) {
    // Each paragraph reopens its font. The bold second paragraph puts B between FONT and P and
    // closes it after the paragraph ends, inside FONT.
    EXPECT_EQ(body(rtf(QStringLiteral("Hello\\par \\b World"))),
              QStringLiteral("<P>") + kArial + u"Hello</P>\r\n</FONT>"_s + kArial +
                  u"<B><P>World</P>\r\n</B></FONT>"_s);
}

TEST_F(HtmlExportTest, EmptyDocumentIsOneEmptyParagraph) {
    // Clearing the editor still leaves one paragraph, so the body is a single empty P.
    edit->Clear();
    const QString page = html();
    EXPECT_EQ(body(page), QStringLiteral("<P></P>\r\n")) << page.toStdString();
}

TEST_F(HtmlExportTest, ListsAndIndentedParagraphs) {
    rtf(QStringLiteral("one\\par two\\par three\\par plain"));
    // "one", "two" and "three" with their paragraph marks run from 0 to 13, so the range 0..12
    // reaches into the third paragraph and "plain", starting at 14, stays outside the list.
    setNumbering(0, 12, PFN_BULLET);
    EXPECT_EQ(body(html()), QStringLiteral("<UL><LI>") + kArial +
                                u"one<LI>two<LI>three</UL><P>plain</P>\r\n</FONT>"_s);

    // Numbers written with a period or in parentheses are numbered lists all the same.
    setNumbering(0, 12, PFN_ARABIC, PFNS_PERIOD);
    EXPECT_EQ(body(html()), QStringLiteral("<OL><LI>") + kArial +
                                u"one<LI>two<LI>three</OL><P>plain</P>\r\n</FONT>"_s);
    setNumbering(0, 12, PFN_LCROMAN);
    // Lower-case roman numbering exports no OL: each of the four paragraphs becomes a plain P.
    EXPECT_EQ(body(html()).count(u"<P>"_s), 4);

    // \li720 indents the paragraph by 720 twips, and the export wraps it in DIR.
    rtf(QStringLiteral("\\li720 indented"));
    EXPECT_EQ(body(html()),
              QStringLiteral("<DIR><P>") + kArial + u"indented</P>\r\n</DIR></FONT>"_s);
}

TEST_F(HtmlExportTest, CharactersAreReplacedByEntitiesAndText) {
    const QString page =
        rtf(QStringLiteral("a<b & c\\tab x\\line y \\u8364?\\'a7\\'ae\\'a9\\'b6\\u8482? "
                           "\\u233?\\'22q\\'22 >"));
    EXPECT_TRUE(page.contains(u"a&lt;b &amp; c&#9;x<br>y &euro;&sect;&reg;&copy;&para;&trade; "_s
                              u"\u00e9&quot;q&quot; &gt;"_s))
        << page.toStdString();
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    edit->SaveToStreamAsHTML(out);
    EXPECT_TRUE(out.data().contains("\xc3\xa9")); // UTF-8, no byte-order mark
    EXPECT_FALSE(out.data().startsWith("\xef\xbb\xbf"));
    // A column break is a line break in a page without columns, never a control character.
    const QString columns = rtf(QStringLiteral("one\\column two"));
    EXPECT_TRUE(columns.contains(u"one<br>two"_s)) << columns.toStdString();
    EXPECT_FALSE(columns.contains(QChar(0x0E)));
}

TEST_F(HtmlExportTest, SizesColoursAndStyleChanges) {
    struct Case {
        QString rtf;
        QString font;
    };
    // Half-point sizes map to HTML sizes: \fs28 (14 pt) gives 4, \fs16 (8 pt) gives 0, \fs72 (36
    // pt) gives 14, and \fs24 (12 pt) gives 2, the same as the default 10 pt. Both 192,192,192 and
    // 128,128,128 are named Gray, and 1,0,0 is written as Black.
    const Case cases[] = {
        {QStringLiteral("\\fs28 x"), QStringLiteral("size=4 color=Black")},
        {QStringLiteral("\\fs16 x"), QStringLiteral("size=0 color=Black")},
        {QStringLiteral("\\fs72 x"), QStringLiteral("size=14 color=Black")},
        {QStringLiteral("\\fs24 x"), QStringLiteral("size=2 color=Black")},
        {QStringLiteral("{\\colortbl;\\red192\\green192\\blue192;}\\cf1 x"),
         QStringLiteral("size=2 color=Gray")},
        {QStringLiteral("{\\colortbl;\\red128\\green128\\blue128;}\\cf1 x"),
         QStringLiteral("size=2 color=Gray")},
        {QStringLiteral("{\\colortbl;\\red1\\green0\\blue0;}\\cf1 x"),
         QStringLiteral("size=2 color=Black")},
        {QStringLiteral("{\\colortbl;\\red0\\green0\\blue255;}\\cf1 x"),
         QStringLiteral("size=2 color=Blue")},
        {QStringLiteral("{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x"),
         QStringLiteral("size=2 color=Red")},
    };
    for (const Case& c : cases) {
        const QString page = rtf(c.rtf);
        EXPECT_TRUE(page.contains(u"<FONT face='Arial' "_s + c.font + u">x"_s))
            << page.toStdString();
    }
    // An underline alone closes the font and opens it again with the same attributes.
    EXPECT_EQ(body(rtf(QStringLiteral("a\\ul b\\i c"))),
              QStringLiteral("<P>") + kArial + u"a</FONT>"_s + kArial + u"b</FONT>"_s + kArial +
                  u"<I>c</P>\r\n</I></FONT>"_s);
}

TEST_F(HtmlExportTest, HiddenTextAndMarkersNeverReachThePage) {
    // A web link, an internal link and a bookmark as marker text, and text hidden otherwise.
    const QString page = rtf(QStringLiteral(
        "see {\\v \\'01HR\\'02}{\\ul home}{\\v \\'01/HR:URL=http://a.example/?x=1&y=\"2\"\\'02} "
        "and {\\v \\'01HR\\'02}{\\ul there}{\\v \\'01/HR:LNK=spot\\'02}{\\v secret}.\\par "
        "{\\v \\'01BM\\'02spot\\'01/BM\\'02}target"));
    // The markers are hidden text delimited by the characters 1 and 2. Neither delimiter, nor the
    // marker words, nor other hidden text may appear in the output, and no control character other
    // than CR and LF may appear either.
    EXPECT_FALSE(page.contains(QChar(1)));
    EXPECT_FALSE(page.contains(QChar(2)));
    EXPECT_FALSE(page.contains(u"secret"_s));
    EXPECT_FALSE(page.contains(u"HR:"_s));
    EXPECT_FALSE(page.contains(u"BM"_s));
    for (QChar c : page)
        EXPECT_TRUE(c.unicode() >= 0x20 || c == u'\r' || c == u'\n') << int(c.unicode());
    // Only the links' display texts carry the link effect after the markers are marked.
    EXPECT_TRUE(page.contains(u"see "_s));
    // The BM marker around "spot" becomes a named anchor even though its text is hidden.
    EXPECT_TRUE(page.contains(u"<A NAME=\"spot\"></A>"_s)) << page.toStdString();
}

TEST_F(HtmlExportTest, LinksBecomeAnchorsWithEscapedTargets) {
    // A HYPERLINK field whose target holds <, > and & and, through RTF escaping, quotation marks,
    // followed by a \l field that points at the bookmark Mark.
    edit->SetRTFText(QStringLiteral(
        "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 go "
        "{\\field{\\*\\fldinst{HYPERLINK \"http://a.example/?q=<b>&r=\\\\\"x\\\\\"\"}}"
        "{\\fldrslt{there}}} now\\par "
        "{\\field{\\*\\fldinst{HYPERLINK \\\\l \"Mark\"}}{\\fldrslt{inside}}}"
        "{\\*\\bkmkstart Mark}end{\\*\\bkmkend Mark}}"));
    const QString page = html();
    // Every markup character in the target is escaped inside the HREF value, and the field result
    // "there" becomes the link text.
    EXPECT_TRUE(
        page.contains(u"<A HREF=\"http://a.example/?q=&lt;b&gt;&amp;r=&quot;x&quot;\">there</A>"_s))
        << page.toStdString();
    EXPECT_TRUE(page.contains(u"<A HREF=\"#Mark\">inside</A>"_s)) << page.toStdString();
    EXPECT_TRUE(page.contains(u"<A NAME=\"Mark\"></A>end"_s)) << page.toStdString();
}

TEST_F(HtmlExportTest, FaceNamesCannotEndTheirAttribute) {
    edit->SetRTFText(QStringLiteral("{\\rtf1 x}"));
    edit->SelectAll();
    // The face name contains both quote kinds and markup; the face attribute is single-quoted, so
    // ' must appear as &#39;.
    edit->SelAttributes().SetName(QStringLiteral("A' onmouseover='alert(1)\" <b>"));
    const QString page = html();
    EXPECT_TRUE(page.contains(u"face='A&#39; onmouseover=&#39;alert(1)&quot; &lt;b&gt;'"_s))
        << page.toStdString();
}

TEST_F(HtmlExportTest, TheEditorItselfIsUntouched) {
    rtf(QStringLiteral("Hello\\par World"));
    edit->SetSelRange(2, 3);
    // Clearing the modified flag first lets the test see that exporting neither sets it nor leaves
    // anything to undo.
    edit->SetModified(false);
    const QString before = edit->Text();
    html();
    EXPECT_EQ(edit->Text(), before);
    EXPECT_EQ(edit->SelStart(), 2);
    EXPECT_EQ(edit->SelLength(), 3);
    EXPECT_FALSE(edit->Modified());
    EXPECT_FALSE(edit->Engine()->EM_CANUNDO());
}

TEST_F(HtmlExportTest, ProtectedTextAtTheStartIsWritten) {
    rtf(u"{\\protect Kept} text"_s);
    EXPECT_EQ(body(html()), u"<P>"_s + kArial + u"Kept text</P>\r\n</FONT>"_s);
}

TEST_F(HtmlExportTest, AnEditorWithoutParentCannotExport) {
    TTovraRichEdit orphan;
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // A TTovraRichEdit created without a parent widget throws ETovraError instead of writing.
    EXPECT_THROW(orphan.SaveToStreamAsHTML(out), ETovraError);
}

TEST_F(HtmlExportTest, StreamErrorsEndTheExport) {
    rtf(QStringLiteral("Hello"));
    QBuffer closed;
    // The buffer was never opened, so writing fails with ETovraError, and the export must still
    // remove any override cursor it set.
    EXPECT_THROW(edit->SaveToStreamAsHTML(closed), ETovraError);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

} // namespace

TEST_F(HtmlExportTest, TablesBecomeTablesWithTheirCellsLook) {
    const QString page =
        body(rtf(u"{\\colortbl;\\red255\\green0\\blue0;}Before\\par"
                 "\\trowd\\trgaph100\\clbrdrt\\brdrs\\brdrw20\\clbrdrb\\brdrdb\\clmgf\\clcbpat1"
                 "\\clvertalc\\cellx2000\\clmrg\\cellx4000\\cellx6000"
                 "\\pard\\intbl Head\\cell\\cell Right\\cell\\row"
                 "\\trowd\\trgaph100\\clvmgf\\cellx2000\\cellx4000\\cellx6000"
                 "\\pard\\intbl Tall\\cell b2\\par more\\cell c2\\cell\\row"
                 "\\trowd\\trgaph100\\clvmrg\\cellx2000\\cellx4000\\cellx6000"
                 "\\pard\\intbl\\cell b3\\cell "
                 "{\\pard\\intbl\\itap2 x\\nestcell y\\nestcell{\\*\\nesttableprops\\trowd"
                 "\\cellx500\\cellx1000\\nestrow}}\\pard\\intbl\\itap1\\cell\\row"
                 "\\pard After"_s));
    // The tags in their order, the text left out.
    QString tags = page;
    // Removes every tag except TABLE, TR and TD and their closing tags; the next line removes the
    // text between two tags.
    tags.remove(QRegularExpression(u"<(?!/?(TABLE|TR|TD))[^>]*>"_s));
    tags.remove(QRegularExpression(u"(?<=>)[^<]+(?=<)"_s));
    tags.remove(
        QRegularExpression(u"\\s+(CELLSPACING|CELLPADDING|VALIGN|STYLE)=(\"[^\"]*\"|\\S+)"_s));
    const qsizetype from = tags.indexOf(u"<TABLE"_s);
    // 8 is the length of "</TABLE>", so the slice ends after the outermost closing tag.
    const qsizetype to = tags.lastIndexOf(u"</TABLE>"_s) + 8;
    EXPECT_EQ(tags.mid(from, to - from),
              u"<TABLE><TR><TD COLSPAN=2></TD><TD></TD></TR>"
              "<TR><TD ROWSPAN=2></TD><TD></TD><TD></TD></TR>"
              "<TR><TD></TD><TD><TABLE><TR><TD></TD><TD></TD></TR></TABLE></TD></TR>"
              "</TABLE>"_s)
        << page.toStdString();
    // The width is 4000 twips for the two merged cells, less the 100-twip gap on each side: 3800
    // twips, which is 190 pt. That gap also gives the 5 pt padding, \brdrw20 gives the 1 pt top
    // border, and \clcbpat1 gives the red background.
    EXPECT_TRUE(page.contains(u"<TD COLSPAN=2 VALIGN=middle STYLE=\"width:190pt; border-top:1pt "
                              "solid #000000; border-left:none; border-bottom:2.3pt double "
                              "#000000; border-right:none; padding:0pt 5pt 0pt 5pt; "
                              "background:#FF0000\">"_s))
        << page.toStdString();
    // The text of each cell is in it, the covered cells' nowhere.
    for (const QString& text : {u"Head"_s, u"Right"_s, u"Tall"_s, u"b2"_s, u"more"_s, u"x"_s})
        EXPECT_EQ(page.count(text), 1) << text.toStdString();
    // Fonts do not reach across the cells' tags.
    QRegularExpression crossing(u"<FONT[^>]*>[^/]*<T[DR]"_s);
    // A FONT opened before a cell or row tag with no closing tag in between would span table tags,
    // and this pattern catches that.
    EXPECT_FALSE(crossing.match(page).hasMatch()) << page.toStdString();
}
