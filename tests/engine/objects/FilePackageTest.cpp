/*
 * Checks that files wrapped as embedded packages, or as links to a path, survive encoding,
 * decoding and a write-then-read through rich text. png makes a solid-coloured PNG of a given
 * size, objectsOf collects the OLE objects in text order, and rtfOf writes the whole document to
 * bytes. The first tests exercise the binary streams directly: round trips of label, path and
 * data, truncated prefixes, altered sizes and class names. Later ones build objects with
 * makePackage and makeLink and insert them through RichEditEngine. They then write RTF, read it
 * into a fresh Document and compare data, picture and size, and write again to require
 * byte-identical output.
 */
#include "engine/objects/FilePackage.h"
#include "engine/model/Document.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/RichEditOle.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfWriter.h"
#include "engine/surface/RichEditEngine.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

using namespace richedit;
using objects::PackageContents;

namespace {

// Returns the bytes of a PNG file holding a w×h image of one colour. It is used where a package
// needs a picture it can show as itself.
QByteArray png(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A minimal file with a PDF header and end marker. It stands for a file that has no picture of its
// own, so packages and links of it show an icon.
const QByteArray kPdf("%PDF-1.4\n1 0 obj<<>>endobj\ntrailer<<>>\n%%EOF\n");

// The objects of a document in text order.
std::vector<std::shared_ptr<model::OleObjectData>> objectsOf(const model::Document& doc) {
    std::vector<std::shared_ptr<model::OleObjectData>> out;
    // Walks the paragraphs in order and each paragraph's objects list, keeping only OleObjectData.
    // Any other object kind is skipped, so the returned indices count OLE objects only.
    for (int32_t p = 0; p < doc.paragraphCount(); ++p)
        for (const model::ObjectAt& at : doc.paragraph(model::ParaIndex(p)).objects)
            if (auto o = std::dynamic_pointer_cast<model::OleObjectData>(at.object))
                out.push_back(o);
    return out;
}

QByteArray rtfOf(const model::Document& doc) {
    rtf::BufferSink sink;
    // EXPECT rather than ASSERT, so a failed write is reported but still returns whatever the sink
    // holds.
    EXPECT_TRUE(rtf::writeRtf(doc, model::CharPos(0), doc.end(), sink));
    return sink.bytes;
}

} // namespace

TEST(OlePackage, CarriesTheFileWithItsNamesThroughTheVersionOneStream) {
    QByteArray binary(300, '\0');
    // Each byte is i*7 kept to 8 bits, so the 300 bytes include zero and high values; for example
    // i = 37 gives 259, stored as 3.
    for (int i = 0; i < binary.size(); ++i)
        binary[i] = char(i * 7);
    // The rows cover an ASCII name, a non-ASCII name and path, an empty path with empty data, and
    // arbitrary binary data.
    const PackageContents cases[] = {
        {u"notes.txt"_qs, u"/home/a/notes.txt"_qs, "plain text\n"},
        {u"Übersicht 漢字.pdf"_qs, u"/tmp/Übersicht 漢字.pdf"_qs, kPdf},
        {u"empty"_qs, QString(), QByteArray()},
        {u"data.bin"_qs, u"/x/data.bin"_qs, binary},
    };
    for (const PackageContents& c : cases) {
        const QByteArray data = objects::ole1PackageData(c);
        EXPECT_EQ(objects::ole1ClassName(data), "Package");
        // Version 1.5, embedded, class name "Package" with its terminator: what readers expect.
        EXPECT_TRUE(
            data.startsWith(QByteArray::fromHex("0105000002000000080000005061636b61676500")))
            << c.label.toStdString();
        const auto back = objects::readOle1Package(data);
        ASSERT_TRUE(back.has_value()) << c.label.toStdString();
        EXPECT_EQ(back->label, c.label);
        // An empty source path comes back as the label, so the read result always has a path.
        EXPECT_EQ(back->sourcePath, c.sourcePath.isEmpty() ? c.label : c.sourcePath);
        EXPECT_EQ(back->data, c.data);
    }
}

TEST(OlePackage, CorruptDataIsNoPackageAndIsNeverReadPastItsEnd) {
    // good is the complete stream for a five-byte file; the loop below tries every proper prefix
    // of it.
    const QByteArray good = objects::ole1PackageData({u"a.txt"_qs, u"/a.txt"_qs, "hello"});
    // Every shortened copy: either no package or (once the names are cut) the same file.
    for (qsizetype n = 0; n < good.size(); ++n) {
        // left(n) with n < size never passes the whole stream, so every call runs on cut-off data
        // and exercises the reader's length checks.
        const auto r = objects::readOle1Package(good.left(n));
        if (r) {
            EXPECT_EQ(r->data, "hello") << n;
        }
    }
    // The declared size is made far larger than the whole buffer, so accepting it would mean
    // reading past the end.
    QByteArray hugeSize = good;
    hugeSize[32] = char(0xFF); // the native data size
    hugeSize[33] = char(0xFF);
    hugeSize[34] = char(0xFF);
    hugeSize[35] = char(0x7F);
    QByteArray otherClass = good;
    // The replacement name has the same length, so the stream's layout is unchanged and only the
    // class check can reject it. ole1ClassName still reports the new name.
    otherClass.replace("Package", "Paintbr");
    // RTF text is not an OLE stream, and its class name comes back empty.
    const QByteArray notOle("{\\rtf1 no object}");
    for (const QByteArray& bad : {hugeSize, otherClass, notOle, QByteArray()})
        EXPECT_FALSE(objects::readOle1Package(bad).has_value());
    EXPECT_EQ(objects::ole1ClassName(otherClass), "Paintbr");
    EXPECT_EQ(objects::ole1ClassName(notOle), "");
}

TEST(FilePackage, PicturesShowThemselvesAndOtherFilesAnIconWithTheirName) {
    // An empty path and a PNG file: the package's result is that PNG, so its width is the image's
    // 48 pixels.
    const auto picture = objects::makePackage({u"dot.png"_qs, {}, png(48, 24, Qt::red)}, false);
    ASSERT_NE(picture->result, nullptr);
    EXPECT_EQ(picture->className, "Package");
    EXPECT_EQ(picture->kind, "objemb");
    EXPECT_EQ(picture->result->width, 48) << "the picture itself";
    // 48 px / 96 dpi = 0.5 inch, and 0.5 × 1440 = 720, so the object's size is in twips.
    EXPECT_EQ(picture->width, 720) << "48 pixels at 96 dpi";
    EXPECT_FALSE(objects::packageShowsIcon(*picture));
    // The MIME type comes from the label alone; the data here is empty.
    EXPECT_EQ(objects::packageMimeType({u"dot.png"_qs, {}, {}}).name(), u"image/png"_qs);

    const auto document = objects::makePackage({u"report.pdf"_qs, {}, kPdf}, false);
    ASSERT_NE(document->result, nullptr);
    EXPECT_TRUE(objects::packageShowsIcon(*document)) << "a PDF has no picture of its own here";
    EXPECT_GT(document->width, 0);
    EXPECT_EQ(objects::packageContents(*document)->data, kPdf);

    // withPackageAspect(…, true) gives a new object that shows an icon with the same file data.
    // Passing false turns a picture package back, but a PDF package stays an icon.
    const auto asIcon = objects::withPackageAspect(*picture, true);
    ASSERT_NE(asIcon, nullptr);
    EXPECT_TRUE(objects::packageShowsIcon(*asIcon));
    EXPECT_EQ(asIcon->data, picture->data) << "the file is the same, only its picture changes";
    EXPECT_FALSE(objects::packageShowsIcon(*objects::withPackageAspect(*asIcon, false)));
    EXPECT_TRUE(objects::packageShowsIcon(*objects::withPackageAspect(*document, false)))
        << "a file without a picture stays an icon";

    model::OleObjectData unknown;
    unknown.data = "garbage";
    // Data that is not a package stream gives no object at all.
    EXPECT_EQ(objects::withPackageAspect(unknown, true), nullptr);
    EXPECT_FALSE(objects::isPackage(unknown));
}

TEST(FilePackage, EmbeddedFilesKeepTheirDataAndPictureThroughRichText) {
    RichEditEngine engine;
    engine.WM_SETTEXT(u"A\rB"_qs);
    const auto image = objects::makePackage({u"dot.png"_qs, {}, png(30, 20, Qt::blue)}, false);
    const auto pdf = objects::makePackage({u"report.pdf"_qs, {}, kPdf}, true);
    // Inserting the image at 1 gives the text "A", object, mark, "B". So position 4 is after "B",
    // and the PDF lands in the second paragraph.
    ASSERT_TRUE(engine.InsertObject(1, image));
    ASSERT_TRUE(engine.InsertObject(4, pdf));

    const QByteArray rtf = rtfOf(engine.document());
    // The written RTF must carry an embedded object group, the Package class and a PNG result
    // picture.
    EXPECT_TRUE(rtf.contains("{\\object\\objemb")) << rtf.constData();
    EXPECT_TRUE(rtf.contains("{\\*\\objclass Package}"));
    EXPECT_TRUE(rtf.contains("{\\result {\\pict\\pngblip"));

    model::Document again;
    rtf::BufferSource source(rtf);
    ASSERT_EQ(rtf::readRtf(source, again).status, rtf::ReadResult::Ok);
    const auto read = objectsOf(again);
    ASSERT_EQ(read.size(), 2u);
    const std::shared_ptr<model::OleObjectData> written[] = {image, pdf};
    for (size_t i = 0; i < 2; ++i) {
        // Data, result picture, width and height must all match what was inserted, for both
        // objects in order.
        EXPECT_EQ(read[i]->data, written[i]->data) << "byte for byte";
        EXPECT_EQ(read[i]->className, "Package");
        ASSERT_NE(read[i]->result, nullptr);
        EXPECT_EQ(read[i]->result->data, written[i]->result->data);
        EXPECT_EQ(read[i]->width, written[i]->width);
        EXPECT_EQ(read[i]->height, written[i]->height);
    }
    EXPECT_FALSE(objects::packageShowsIcon(*read[0]));
    EXPECT_TRUE(objects::packageShowsIcon(*read[1]));
    // Writing the read document must give the same bytes, so the reader keeps everything the
    // writer emits.
    EXPECT_EQ(rtfOf(again), rtf) << "a second round changes nothing";
}

TEST(FilePackage, ObjectsOfUnknownOrCorruptDataLoadWithTheirDataAndTheRestOfTheDocument) {
    // The first object's objdata declares a size far beyond its twelve bytes. The second has no
    // class and objdata that is not valid hex. Both must still load as objects, along with the
    // text around them.
    const QByteArray rtf = "{\\rtf1\\ansi Before "
                           "{\\object\\objemb\\objw1440\\objh720{\\*\\objclass Mystery.Thing.7}"
                           "{\\*\\objdata 0105000002000000ffffff7f}}"
                           " middle "
                           "{\\object\\objemb\\objw200\\objh100{\\*\\objdata zz12g}}"
                           " after\\par}";
    model::Document doc;
    rtf::BufferSource source(rtf);
    ASSERT_EQ(rtf::readRtf(source, doc).status, rtf::ReadResult::Ok);
    const QString text = doc.text(model::CharPos(0), doc.end());
    // Each object takes one U+FFFC in the text; startsWith is used because the text ends with the
    // paragraph mark.
    EXPECT_TRUE(text.startsWith(u"Before \uFFFC middle \uFFFC after"_qs)) << text.toStdString();
    const auto read = objectsOf(doc);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->className, "Mystery.Thing.7");
    // The declared class, the hex data and the objw/objh size are kept unchanged even though the
    // data is no package.
    EXPECT_EQ(read[0]->data, QByteArray::fromHex("0105000002000000ffffff7f")) << "kept as it came";
    EXPECT_EQ(read[0]->width, 1440) << "its declared size";
    EXPECT_EQ(read[0]->height, 720);
    EXPECT_FALSE(objects::isPackage(*read[0]));
    EXPECT_TRUE(rtfOf(doc).contains("0105000002000000ffffff7f")) << "and written back";
}

TEST(FilePackage, LinksKeepThePathOfTheirFileThroughRichText) {
    const QString path = u"/home/ana/Tabellen/Übersicht €.pdf"_qs;
    const QByteArray data = objects::ole1LinkData(path);
    // The path has spaces, umlauts and a currency sign to check it is encoded without loss.
    EXPECT_EQ(objects::readOle1Link(data), path) << "any path comes back as it was";
    EXPECT_EQ(objects::ole1ClassName(data), "") << "no embedded object";
    EXPECT_FALSE(objects::readOle1Package(data).has_value());
    // Every proper prefix of the link stream either fails or gives back the full path, never a
    // shortened one.
    for (qsizetype n = 0; n < data.size(); ++n) {
        const auto r = objects::readOle1Link(data.left(n));
        if (r) {
            EXPECT_EQ(*r, path) << n;
        }
    }
    // A package stream is not read as a link.
    EXPECT_FALSE(objects::readOle1Link(objects::ole1PackageData({u"a"_qs, {}, "x"})).has_value());

    RichEditEngine engine;
    engine.WM_SETTEXT(u"AB"_qs);
    const auto link = objects::makeLink(path, kPdf, true);
    ASSERT_TRUE(engine.InsertObject(1, link));
    objects::REOBJECT record;
    record.cp = 1;
    // GetObject looks the object up by character position 1. The returned record's flags must mark
    // it as a link.
    ASSERT_EQ(engine.EM_GETOLEINTERFACE().GetObject(REO_IOB_USE_CP, record, REO_GETOBJ_POLEOBJ),
              S_OK);
    EXPECT_TRUE(record.dwFlags & REO_LINK);

    const QByteArray rtf = rtfOf(engine.document());
    EXPECT_TRUE(rtf.contains("{\\object\\objlink")) << rtf.constData();
    model::Document again;
    rtf::BufferSource source(rtf);
    ASSERT_EQ(rtf::readRtf(source, again).status, rtf::ReadResult::Ok);
    const auto read = objectsOf(again);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(objects::linkedPath(*read[0]), path);
    EXPECT_FALSE(objects::isPackage(*read[0])) << "a link carries no file";
    ASSERT_NE(read[0]->result, nullptr);
    EXPECT_EQ(read[0]->result->data, link->result->data) << "its picture as it was";
    // The user type is derived from the linked file's type, and the only verb offered is Open.
    EXPECT_EQ(objects::GetUserType(read[0].get(), objects::USERCLASSTYPE_FULL),
              u"Linked PDF document"_qs);
    EXPECT_EQ(objects::EnumVerbs(read[0].get()).size(), 1u) << "Open";
    EXPECT_TRUE(objects::packageShowsIcon(*read[0]));
    // These two links differ only in makeLink's third argument: false shows the PNG itself, true
    // shows an icon.
    EXPECT_FALSE(objects::packageShowsIcon(
        *objects::makeLink(u"/pictures/dot.png"_qs, png(30, 20, Qt::blue), false)));
    EXPECT_TRUE(objects::packageShowsIcon(
        *objects::makeLink(u"/pictures/dot.png"_qs, png(30, 20, Qt::blue), true)));
}

TEST(FilePackage, AnAutomaticLinkStaysAutomaticThroughRichTextAndSwitchesAsANewObject) {
    const QString path = u"/data/Messwerte.csv"_qs;
    const auto manual = objects::makeLink(path, "a;b\n", true);
    // The fourth argument makes the link automatic. The stream then differs from the manual one,
    // yet the path still reads the same.
    const auto automatic = objects::makeLink(path, "a;b\n", true, true);
    EXPECT_FALSE(objects::linkUpdatesAutomatically(*manual));
    EXPECT_TRUE(objects::linkUpdatesAutomatically(*automatic));
    EXPECT_NE(automatic->data, manual->data) << "the stream says how it updates";
    EXPECT_EQ(objects::readOle1Link(automatic->data), path);

    RichEditEngine engine;
    engine.WM_SETTEXT(u"AB"_qs);
    ASSERT_TRUE(engine.InsertObject(1, automatic));
    const QByteArray rtf = rtfOf(engine.document());
    // An automatic link is written with objautlink and read back as automatic with the same path.
    EXPECT_TRUE(rtf.contains("{\\object\\objautlink")) << rtf.constData();
    model::Document again;
    rtf::BufferSource source(rtf);
    ASSERT_EQ(rtf::readRtf(source, again).status, rtf::ReadResult::Ok);
    const auto read = objectsOf(again);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_TRUE(objects::linkUpdatesAutomatically(*read[0]));
    EXPECT_EQ(objects::linkedPath(*read[0]), path);

    // Switching the mode makes a new object with the same path and picture.
    const auto switched = objects::withLinkUpdate(*read[0], false);
    ASSERT_TRUE(switched);
    // withLinkUpdate returns a separate object and leaves the one it was given unchanged.
    EXPECT_NE(switched.get(), read[0].get());
    EXPECT_FALSE(objects::linkUpdatesAutomatically(*switched));
    EXPECT_TRUE(objects::linkUpdatesAutomatically(*read[0])) << "the original is untouched";
    // The switched stream equals the one makeLink writes for a manual link of the same path and
    // data.
    EXPECT_EQ(switched->data, manual->data);
    EXPECT_EQ(switched->result->data, read[0]->result->data);
    // A package is not a link, so withLinkUpdate returns nullptr.
    EXPECT_EQ(objects::withLinkUpdate(*objects::makePackage({u"a"_qs, {}, "x"}, true), true),
              nullptr)
        << "an embedded file is no link";
}
