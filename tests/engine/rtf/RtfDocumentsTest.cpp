// Documents written by us in the manners of the common word processors: each loads with the
// right text and formats, writes back, and reads back equal.

#include "engine/api/RichEditRecords.h"
#include "engine/model/PictureObject.h"
#include "engine/rtf/RtfKept.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfWriter.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace richedit;
using namespace richedit::model;

namespace {

// Reads a fixture from the source tree's documents folder. A failure to open is recorded but does
// not stop the test, so the caller then parses whatever readAll returns, which is empty for an
// unopened file.
QByteArray fixture(const char* name) {
    QFile f(QStringLiteral(QUILLEX_SOURCE_DIR "/tests/engine/rtf/documents/") +
            QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// Parses the bytes into a new document. A status other than Ok is recorded as a failure, but the
// document is still returned so the test can go on and report more.
std::unique_ptr<Document> read(const QByteArray& bytes) {
    auto doc = std::make_unique<Document>();
    rtf::BufferSource src(bytes);
    EXPECT_EQ(rtf::readRtf(src, *doc).status, rtf::ReadResult::Ok);
    return doc;
}

// Writes the whole document, from position 0 to its end, into a memory sink. A failed write is
// recorded, and the bytes written so far are returned anyway.
QByteArray write(const Document& doc) {
    rtf::BufferSink sink;
    EXPECT_TRUE(rtf::writeRtf(doc, CharPos(0), doc.end(), sink));
    return sink.bytes;
}

// The whole text of the document, with paragraph ends as '\r'. The tests below rely on this, as in
// "Quarterly report\r".
QString textOf(const Document& d) {
    return d.text(CharPos(0), d.end());
}
// Kept content compares by what it says, not by the numbers of its document's tables.
KeptRtf spelledOut(const KeptRtf& k) {
    // The second member is null in both copies. Two kept values therefore compare equal exactly
    // when their canonical spelling agrees.
    return {rtf::canonicalKept(k), nullptr};
}
// Takes a copy, so the document's own format is left as it is. Both the kept words and the field
// content are spelled out.
CharFormat comparable(CharFormat f) {
    f.kept = spelledOut(f.kept);
    f.field = spelledOut(f.field);
    return f;
}
// Lists compare by what they define (their kept words spelled out), not by their address.
ParaFormat comparable(ParaFormat f) {
    // The row and the list are shared through pointers. Each is copied before it is edited, so the
    // document being compared is never changed.
    f.kept = spelledOut(f.kept);
    if (f.row) {
        auto row = std::make_shared<TableRow>(*f.row);
        row->kept = spelledOut(row->kept);
        for (TableCell& cell : row->cells)
            cell.kept = spelledOut(cell.kept);
        f.row = RowRef{std::move(row)};
    }
    if (f.list) {
        auto list = std::make_shared<ListDefinition>(*f.list);
        for (ListLevel& level : list->levels)
            level.kept = spelledOut(level.kept);
        // Zeroed so that two lists which differ only in their source number still compare equal.
        list->sourceNumber = 0;
        f.list = list;
    }
    return f;
}
// Equal when both point at the same definition (both null included), or when both exist and define
// the same levels.
bool sameList(const ListRef& a, const ListRef& b) {
    return a.get() == b.get() || (a && b && a->sameLevels(*b));
}
// The lists are compared on their own with sameList. They are then cleared in both copies, so that
// == decides on the remaining fields alone.
bool same(const ParaFormat& a, const ParaFormat& b) {
    ParaFormat x = a, y = b;
    const bool lists = sameList(x.list, y.list);
    x.list = y.list = nullptr;
    return lists && x == y;
}

// Looks up the format id at a character position in the document's table of character formats.
// Callers use positions from 0 up to end() inclusive.
const CharFormat& charAt(const Document& d, int pos) {
    return d.charFormats()[d.charFormatIdAt(CharPos(pos))];
}
const ParaFormat& paraOf(const Document& d, int p) {
    return d.paraFormats()[d.paraFormatId(ParaIndex(p))];
}
// Position of the first occurrence of s in the whole text, or -1 when it is absent.
int find(const Document& d, const QString& s) {
    return int(textOf(d).indexOf(s));
}

// A readable dump of a character format for failure messages. Effects and colours are printed in
// hexadecimal.
std::string describe(const CharFormat& f) {
    return QString(u"effects %1 height %2 offset %3 color %4 back %5 face '%6' charset %7 pitch %8 "
                   u"weight %9 spacing %10 lcid %11 style %12 kerning %13 ul %14 rev %15 scale %16 "
                   u"link '%17'"_qs)
        .arg(f.effects, 0, 16)
        .arg(f.height)
        .arg(f.offset)
        .arg(f.textColor, 0, 16)
        .arg(f.backColor, 0, 16)
        .arg(f.face)
        .arg(f.charSet)
        .arg(f.pitchAndFamily)
        .arg(f.weight)
        .arg(f.spacing)
        .arg(f.lcid)
        .arg(f.style)
        .arg(f.kerning)
        .arg(f.underlineType)
        .arg(f.revAuthor)
        .arg(f.charScaleX)
        .arg(f.linkTarget)
        .toStdString();
}

std::string describe(const ParaFormat& f) {
    QString tabs;
    // Tabs are printed in hexadecimal because a tab packs its position together with an alignment
    // above bit 24. For example, position 2000 with alignment 3 prints as 30007d0.
    for (int i = 0; i < f.tabCount; ++i)
        tabs += QString::number(f.tabs[size_t(i)], 16) + u' ';
    return QString(u"num %1 effects %2 start %3 right %4 offset %5 align %6 tabs [%7] before %8 "
                   u"after %9 line %10/%11 style %12 outline %13 numstart %14 numstyle %15 "
                   u"numtab %16"_qs)
               .arg(f.numbering)
               .arg(f.effects, 0, 16)
               .arg(f.startIndent)
               .arg(f.rightIndent)
               .arg(f.offset)
               .arg(f.alignment)
               .arg(tabs)
               .arg(f.spaceBefore)
               .arg(f.spaceAfter)
               .arg(f.lineSpacing)
               .arg(f.lineSpacingRule)
               .arg(f.style)
               .arg(f.outlineLevel)
               .arg(f.numberingStart)
               .arg(f.numberingStyle)
               .arg(f.numberingTab)
               .toStdString() +
           " kept " + rtf::canonicalKept(f.kept).toStdString() + " table level " +
           std::to_string(f.tableLevel) + " mark " + std::to_string(int(f.tableMark)) + " cells " +
           std::to_string(f.row ? f.row->cells.size() : 0);
}

// Two documents are equal when text, every character's format, every paragraph's format and
// every object agree.
void expectEqualDocuments(const Document& a, const Document& b, const char* name) {
    // Text and paragraph count are checked first, with ASSERT. If they differ, the index loops
    // below would step past the end of the shorter document.
    ASSERT_EQ(textOf(a), textOf(b)) << name;
    ASSERT_EQ(a.paragraphCount(), b.paragraphCount()) << name;
    // The bound is inclusive, so the format at the end position itself is compared too.
    for (int pos = 0; pos <= a.end().v; ++pos) {
        ASSERT_TRUE(comparable(charAt(a, pos)) == comparable(charAt(b, pos)))
            << name << ": format at " << pos << "\n  " << describe(charAt(a, pos)) << "\n  "
            << describe(charAt(b, pos));
    }
    for (int p = 0; p < a.paragraphCount(); ++p) {
        ASSERT_TRUE(same(comparable(paraOf(a, p)), comparable(paraOf(b, p))))
            << name << ": paragraph " << p << "\n  " << describe(paraOf(a, p)) << "\n  "
            << describe(paraOf(b, p));
        // Objects must agree in count and offset. Beyond that, only pictures are compared in
        // detail: format, data and goal width.
        const auto& oa = a.paragraph(ParaIndex(p)).objects;
        const auto& ob = b.paragraph(ParaIndex(p)).objects;
        ASSERT_EQ(oa.size(), ob.size()) << name << ": objects in paragraph " << p;
        for (size_t k = 0; k < oa.size(); ++k) {
            EXPECT_EQ(oa[k].offset, ob[k].offset);
            auto pa = std::dynamic_pointer_cast<PictureObject>(oa[k].object);
            auto pb = std::dynamic_pointer_cast<PictureObject>(ob[k].object);
            ASSERT_EQ(bool(pa), bool(pb)) << name;
            if (pa) {
                EXPECT_EQ(pa->format, pb->format) << name;
                EXPECT_EQ(pa->data, pb->data) << name;
                EXPECT_EQ(pa->goalWidth, pb->goalWidth) << name;
            }
        }
        // Kept content is compared by kind and by canonical spelling, so table numbering does not
        // make equal content differ.
        const auto& ka = a.paragraph(ParaIndex(p)).kept;
        const auto& kb = b.paragraph(ParaIndex(p)).kept;
        ASSERT_EQ(ka.size(), kb.size()) << name << ": kept content in paragraph " << p;
        for (size_t k = 0; k < ka.size(); ++k) {
            EXPECT_EQ(ka[k].offset, kb[k].offset) << name;
            EXPECT_EQ(ka[k].item->kind, kb[k].item->kind) << name;
            EXPECT_EQ(rtf::canonicalKept(ka[k].item->content),
                      rtf::canonicalKept(kb[k].item->content))
                << name << ": paragraph " << p;
        }
    }
    // The info group and the document-level kept tables and format are compared as well.
    EXPECT_EQ(a.infoGroup(), b.infoGroup()) << name;
    EXPECT_EQ(rtf::canonicalKept(a.kept().tables), rtf::canonicalKept(b.kept().tables)) << name;
    EXPECT_EQ(rtf::canonicalKept(a.kept().format), rtf::canonicalKept(b.kept().format)) << name;
}

} // namespace

TEST(RtfDocuments, WordStyle) {
    auto d = read(fixture("word-style.rtf"));
    const QString text = textOf(*d);
    EXPECT_EQ(text.left(17), u"Quarterly report\r"_qs);
    EXPECT_FALSE(text.contains(u"Page header"_qs)) << "headers are not body text";
    EXPECT_FALSE(text.contains(u"Compared with"_qs)) << "footnote bodies are not body text";
    EXPECT_TRUE(
        text.contains(u"Sales rose by 12\u00A0% this quarter1. See the full figures.\r"_qs));
    EXPECT_EQ(paraOf(*d, 0).style, -2) << "heading 1";
    EXPECT_TRUE(charAt(*d, 0).effects & CFE_BOLD);
    EXPECT_EQ(charAt(*d, 0).face, u"Arial"_qs);
    EXPECT_EQ(charAt(*d, 0).textColor, RGB(192, 0, 0));
    // The link text must carry both the target and the link effect.
    const int link = find(*d, u"the full figures"_qs);
    EXPECT_EQ(charAt(*d, link).linkTarget, u"https://example.com/q1"_qs);
    EXPECT_TRUE(charAt(*d, link).effects & CFE_LINK);
    const int north = find(*d, u"North"_qs);
    const ParaFormat& item = paraOf(*d, d->paragraphAt(CharPos(north)).v);
    EXPECT_EQ(item.numbering, PFN_ARABIC);
    EXPECT_EQ(item.numberingStyle, PFNS_PERIOD);
    EXPECT_EQ(item.startIndent, 360);
    EXPECT_EQ(item.offset, 360);
    const int bullet = find(*d, u"A bullet"_qs);
    EXPECT_EQ(paraOf(*d, d->paragraphAt(CharPos(bullet)).v).numbering, PFN_BULLET);
    // Three cell paragraphs, Region, Q1 and Q2, are followed by an empty paragraph that ends the
    // row. The row-end paragraph is therefore at rowPara + 3.
    const int row = find(*d, u"Region\rQ1\rQ2\r\r"_qs);
    ASSERT_GE(row, 0);
    const int rowPara = d->paragraphAt(CharPos(row)).v;
    for (int cell = 0; cell < 3; ++cell) {
        const ParaFormat& cellFormat = paraOf(*d, rowPara + cell);
        EXPECT_TRUE(cellFormat.effects & PFE_TABLE);
        EXPECT_EQ(cellFormat.tableLevel, 1);
        EXPECT_EQ(cellFormat.tableMark, TableMark::Cell);
    }
    const ParaFormat& rowEnd = paraOf(*d, rowPara + 3);
    EXPECT_EQ(rowEnd.tableMark, TableMark::RowEnd);
    ASSERT_TRUE(rowEnd.row);
    ASSERT_EQ(rowEnd.row->cells.size(), 3u);
    EXPECT_EQ(rowEnd.row->cells[2].right, 9242);
    EXPECT_EQ(rowEnd.row->left, -108);
    // U+FFFC stands in the text where the picture object sits, just before " Logo".
    const int logo = find(*d, u"\uFFFC Logo"_qs);
    ASSERT_GE(logo, 0);
    const Paragraph& p = d->paragraph(d->paragraphAt(CharPos(logo)));
    ASSERT_EQ(p.objects.size(), 1u) << "the alternative metafile is not a second picture";
    auto pict = std::dynamic_pointer_cast<PictureObject>(p.objects[0].object);
    ASSERT_TRUE(pict);
    EXPECT_EQ(pict->format, PictureFormat::Png);
    // PNG data begins with the bytes 0x89 'P' 'N' 'G'.
    EXPECT_TRUE(pict->data.startsWith("\x89PNG"));
    // The info group is kept as raw bytes, so the document's title is searched for in it directly.
    EXPECT_TRUE(d->infoGroup().contains("Quarterly report"));
}

TEST(RtfDocuments, WordPadStyle) {
    auto d = read(fixture("wordpad-style.rtf"));
    // The last paragraph has no '\r', so the text ends right after "Right".
    EXPECT_EQ(textOf(*d), u"Shopping list\rThings to buy, in red and green:\rbread\rmilk\r"
                          u"first\rsecond\rМолоко (milk) and underlined, struck, H2O, x2.\r"
                          u"Left\tMiddle\tRight"_qs);
    EXPECT_EQ(paraOf(*d, 0).alignment, PFA_CENTER);
    EXPECT_EQ(charAt(*d, 0).height, 280);
    EXPECT_EQ(paraOf(*d, 2).numbering, PFN_BULLET);
    EXPECT_EQ(paraOf(*d, 3).numbering, PFN_BULLET) << "the numbering carries on until \\pard";
    EXPECT_EQ(paraOf(*d, 4).numbering, PFN_ARABIC);
    EXPECT_EQ(paraOf(*d, 4).numberingStyle, PFNS_PERIOD);
    EXPECT_EQ(charAt(*d, find(*d, u"red"_qs)).textColor, RGB(255, 0, 0));
    EXPECT_TRUE(charAt(*d, find(*d, u"Молоко"_qs)).effects & CFE_ITALIC);
    EXPECT_TRUE(charAt(*d, find(*d, u"2O"_qs)).effects & CFE_SUBSCRIPT);
    // Paragraph 7 is the "Left\tMiddle\tRight" line. Its two tabs are stops, and the second must
    // keep alignment code 2.
    const ParaFormat& tabs = paraOf(*d, 7);
    ASSERT_EQ(tabs.tabCount, 2);
    EXPECT_EQ(richedit::tabAlignment(tabs.tabs[1]), 2);
}

TEST(RtfDocuments, LibreOfficeStyle) {
    auto d = read(fixture("libreoffice-style.rtf"));
    EXPECT_TRUE(textOf(*d).startsWith(u"Release notes\rThis release fixes three bugs"_qs));
    EXPECT_TRUE(textOf(*d).contains(u"Café crème, „Grüße“, αβγ."_qs));
    EXPECT_EQ(paraOf(*d, 0).style, -2);
    EXPECT_EQ(charAt(*d, 0).face, u"Liberation Sans"_qs) << "the alternative name is not the name";
    EXPECT_EQ(paraOf(*d, 2).alignment, PFA_RIGHT);
    // A shaded run has its own background colour, so the automatic background flag must not be
    // set.
    EXPECT_FALSE(charAt(*d, find(*d, u"shaded"_qs)).effects & CFE_AUTOBACKCOLOR);
    EXPECT_EQ(paraOf(*d, 3).startIndent, 567);
    EXPECT_EQ(paraOf(*d, 3).offset, 567);
    EXPECT_EQ(paraOf(*d, 3).rightIndent, 567);
}

TEST(RtfDocuments, TextEditStyle) {
    auto d = read(fixture("textedit-style.rtf"));
    EXPECT_EQ(textOf(*d),
              u"Notes from the meeting\rBold line\rCafé €5 and red\r日本語\r\rlast line"_qs);
    EXPECT_EQ(charAt(*d, 0).face, u"Helvetica"_qs);
    // A face name that already names a weight is kept as a face name of its own.
    EXPECT_EQ(charAt(*d, find(*d, u"Bold"_qs)).face, u"Helvetica-Bold"_qs);
}

// Each fixture is read, written, read again and compared field by field. A second write must then
// give the same bytes, so one round trip reaches a fixed point.
TEST(RtfDocuments, EveryFixtureWritesBackAndReadsEqual) {
    for (const char* name :
         {"word-style.rtf", "wordpad-style.rtf", "libreoffice-style.rtf", "textedit-style.rtf",
          "report-word-style.rtf", "tables-data-sheet.rtf", "tables-form.rtf", "rtl-forms.rtf"}) {
        auto first = read(fixture(name));
        const QByteArray written = write(*first);
        auto second = read(written);
        expectEqualDocuments(*first, *second, name);
        EXPECT_EQ(write(*second), written) << name << ": writing is deterministic";
    }
}

// Random documents written and read back are equal in text and formats.
TEST(RtfRoundTrip, RandomDocumentsSurvive) {
    // The alphabet mixes characters the writer must escape ({, } and \), tab, vertical tab, a
    // no-break space, letters outside Latin-1 and one character outside the Basic Multilingual
    // Plane. That last one takes two UTF-16 units.
    const QString alphabet = u"abc XYZ\t\u00E9\u20AC\u0416\u65E5{}\\\v\u00A0\U0001F600"_qs;
    // mt19937 with fixed seeds 1 to 40 makes every document reproducible. The seed is put into the
    // failure message.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 rng(seed);
        Document doc;
        std::vector<CharFormatId> cfs;
        for (int i = 0; i < 6; ++i) {
            CharFormat f;
            f.face = i % 2 ? u"DejaVu Sans"_qs : u"Liberation Serif"_qs;
            f.height = 160 + 40 * i;
            f.effects = CFE_AUTOBACKCOLOR | CFE_AUTOCOLOR;
            const uint32_t effects[] = {CFE_BOLD,      CFE_ITALIC,    CFE_STRIKEOUT, CFE_HIDDEN,
                                        CFE_PROTECTED, CFE_SMALLCAPS, CFE_ALLCAPS};
            for (uint32_t e : effects)
                if (rng() % 4 == 0)
                    f.effects |= e;
            if (f.effects & CFE_BOLD)
                f.weight = 700;
            if (rng() % 3 == 0) {
                f.effects &= ~CFE_AUTOCOLOR;
                f.textColor = RGB(uint8_t(rng()), uint8_t(rng()), uint8_t(rng()));
            }
            if (rng() % 4 == 0) {
                f.effects |= CFE_UNDERLINE;
                // An underline type from 1 to 9 is chosen only when the underline effect is set.
                f.underlineType = uint8_t(1 + rng() % 9);
            }
            if (rng() % 5 == 0)
                f.offset = 60;
            cfs.push_back(doc.charFormats().intern(f));
        }
        std::vector<ParaFormatId> pfs;
        for (int i = 0; i < 4; ++i) {
            ParaFormat p;
            // Alignment ranges over 1 to 4. The indents and spacings are small multiples of 360,
            // 180, 720, 120 and 60.
            p.alignment = uint16_t(1 + rng() % 4);
            p.startIndent = int32_t(rng() % 4) * 360;
            p.offset = int32_t(rng() % 3) * 180;
            p.rightIndent = int32_t(rng() % 2) * 720;
            p.spaceBefore = int32_t(rng() % 3) * 120;
            p.spaceAfter = int32_t(rng() % 3) * 60;
            p.lineSpacingRule = uint8_t(rng() % 3);
            p.tabCount = int16_t(rng() % 3);
            for (int t = 0; t < p.tabCount; ++t)
                p.tabs[size_t(t)] = (1000 * (t + 1)) | int32_t((rng() % 4) << 24);
            pfs.push_back(doc.paraFormats().intern(p));
        }
        // The builder appends runs. endParagraph closes every paragraph but the last, and finish
        // gives the last one its formats, so the document ends with exactly `paragraphs`
        // paragraphs.
        DocumentBuilder b(doc);
        const int paragraphs = int(rng() % 6) + 1;
        for (int p = 0; p < paragraphs; ++p) {
            // r counts down from rng() % 5 to 0, which gives one to five runs per paragraph. Each
            // run has one to eight characters.
            for (int r = int(rng() % 5); r >= 0; --r) {
                QString s;
                for (int k = int(rng() % 8) + 1; k > 0; --k)
                    s += alphabet.mid(int(rng() % unsigned(alphabet.size())), 1);
                b.text(s, cfs[rng() % cfs.size()]);
            }
            if (p + 1 < paragraphs)
                b.endParagraph(pfs[rng() % pfs.size()], cfs[rng() % cfs.size()]);
        }
        b.finish(pfs[rng() % pfs.size()], cfs[rng() % cfs.size()]);

        // The built document is written and read back, then compared with the original. The
        // builder's own formats are the reference.
        auto back = read(write(doc));
        // A lone half of a surrogate pair may come from splitting the alphabet: such texts still
        // compare equal, unit by unit.
        expectEqualDocuments(doc, *back, ("seed " + std::to_string(seed)).c_str());
    }
}
