/*
 * Tests how the editor turns images and encoded graphics into embedded picture objects. The
 * fixture helpers read back the object at a character position through the OLE interface and count
 * the objects. The tests cover empty and unreadable input, placement at the selection, shrinking
 * to the wrap width, storage as PNG, keeping the bytes through an RTF round trip, and undo. The
 * last test uses the image data object directly, checking which data requests it answers before
 * and after it is given a bitmap.
 */
#include "EditorTestSupport.h"

#include "engine/model/PictureObject.h"
#include "engine/objects/RichEditOle.h"
#include "framework/TovraException.h"
#include "objects/TTovraRTFImageDataObject.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

using namespace richedit;

namespace {

// A solid single-colour image, so any pixel can be checked against the colour.
QImage filled(int w, int h, Qt::GlobalColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes the image with Qt's writer for the named format into an in-memory byte array.
QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class PictureInsertionTest : public EditorTest {
protected:
    // Returns null both when no object sits at cp and when the object there is not a
    // PictureObject.
    std::shared_ptr<model::PictureObject> pictureAt(int32_t cp) {
        objects::REOBJECT object;
        object.cp = cp;
        if (edit->RichEditOle()->GetObject(REO_IOB_USE_CP, object, REO_GETOBJ_POLEOBJ) != S_OK)
            return nullptr;
        return std::dynamic_pointer_cast<model::PictureObject>(object.poleobj);
    }
    // Counts every embedded object, not only pictures, through the OLE interface.
    int32_t objectCount() { return edit->RichEditOle()->GetObjectCount(); }
};

TEST_F(PictureInsertionTest, NothingToInsertInsertsNothing) {
    edit->SetText(u"text"_qs);
    const QImage empty;
    const QByteArray noBytes;
    // A null pointer, a null image and an empty byte array all count as nothing to insert: no
    // object is added and the text is unchanged.
    edit->InsertBitmap(nullptr);
    edit->InsertBitmap(&empty);
    edit->InsertGraphic(nullptr);
    edit->InsertGraphic(&noBytes);
    EXPECT_EQ(objectCount(), 0);
    EXPECT_EQ(edit->Text(), u"text"_qs);

    const QByteArray garbage("not a picture at all");
    // Unreadable bytes raise EConvertError instead of being skipped silently, and they still leave
    // no object behind.
    EXPECT_THROW(edit->InsertGraphic(&garbage), EConvertError);
    EXPECT_EQ(objectCount(), 0) << "an unreadable picture inserts nothing";

    // Read-only mode makes even a valid image insert nothing.
    edit->SetReadOnly(true);
    const QImage image = filled(8, 8, Qt::red);
    edit->InsertBitmap(&image);
    EXPECT_EQ(objectCount(), 0) << "a read-only editor takes no picture";
}

TEST_F(PictureInsertionTest, BitmapsBecomeIndependentStaticPicturesAtTheSelection) {
    edit->SetText(u"abcd"_qs);
    // Selects 'bc' (start 1, length 2), so the picture replaces two characters and lands at cp 1.
    edit->SetSelRange(1, 2);
    QImage image = filled(96, 48, Qt::blue); // an inch by half an inch at 96 dpi
    edit->InsertBitmap(&image);
    EXPECT_EQ(edit->Text(), u"a\uFFFCd"_qs) << "the picture replaces the selection";
    EXPECT_TRUE(edit->Modified());

    // The caret goes after 'a', the picture and 'd', so the second picture lands at cp 3.
    edit->SetSelRange(3, 0);
    edit->InsertBitmap(&image);
    image.fill(Qt::yellow); // changes neither inserted picture

    const auto first = pictureAt(1);
    const auto second = pictureAt(3);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both insertions came from the same QImage, yet each must be a separate object.
    EXPECT_NE(first, second) << "two independent objects";
    for (const auto& p : {first, second}) {
        // 96 pixels at 96 dpi is one inch, which is 1440 twips; 48 pixels is 720 twips, with the
        // scale left at 100 percent.
        EXPECT_EQ(p->goalWidth, 1440) << "its natural size";
        EXPECT_EQ(p->goalHeight, 720);
        EXPECT_EQ(p->scaleX, 100);
        QImage shown;
        // The stored data is PNG, and it still holds the blue that was there at insertion, not the
        // later yellow.
        ASSERT_TRUE(shown.loadFromData(p->data, "PNG"));
        EXPECT_EQ(shown.pixelColor(5, 5), QColor(Qt::blue));
    }
    objects::REOBJECT described;
    described.cp = 1;
    // Passing 0 instead of REO_GETOBJ_POLEOBJ fetches only the description, whose flags must
    // include REO_STATIC.
    ASSERT_EQ(edit->RichEditOle()->GetObject(REO_IOB_USE_CP, described, 0), S_OK);
    EXPECT_TRUE(described.dwFlags & REO_STATIC);

    edit->Undo();
    edit->Undo();
    EXPECT_EQ(edit->Text(), u"abcd"_qs) << "each insertion is one undo step";
}

TEST_F(PictureInsertionTest, APictureWiderThanTheTextIsShrunkToItsWidth) {
    const QImage wide = filled(3000, 1500, Qt::green);
    edit->InsertBitmap(&wide);
    const auto p = pictureAt(0);
    ASSERT_NE(p, nullptr);
    const int32_t width = engine().WrapWidthTwips();
    ASSERT_GT(width, 0);
    // The shown width is the goal width times the scale percent. For example, 3000 pixels is 45000
    // twips, and at a scale of 10 it shows as 4500 twips.
    const int64_t shownWidth = int64_t(p->goalWidth) * p->scaleX / 100;
    EXPECT_LE(shownWidth, width);
    // The shrunk picture must come out within 5 percent below the wrap width, neither wider nor
    // much narrower.
    EXPECT_GT(shownWidth, width * 95 / 100) << "it fills the text width";
    EXPECT_EQ(p->scaleX, p->scaleY) << "the aspect is kept";
    // Only the display scale changes; the stored picture keeps its 3000-pixel width.
    EXPECT_EQ(p->width, 3000) << "the picture itself keeps every pixel";
}

TEST_F(PictureInsertionTest, GraphicsInEveryReadableFormatBecomeBitmaps) {
    const QImage red = filled(20, 10, Qt::red);
    std::vector<QByteArray> graphics{encoded(red, "PNG"), encoded(red, "BMP"),
                                     encoded(red, "JPEG")};
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    // GIF, SVG and WebP are tried only when Qt reports a reader for them; PNG, BMP and JPEG are in
    // every run.
    if (formats.contains("gif")) {
        // Qt reads GIF but does not write it: a one-pixel GIF written by hand.
        graphics.push_back(
            QByteArray::fromBase64("R0lGODlhAQABAIAAAP8AAAAAACH5BAAAAAAALAAAAAABAAEAAAICRAEAOw=="));
    }
    if (formats.contains("svg"))
        graphics.push_back(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">
                              <rect width="40" height="20" fill="red"/></svg>)");
    if (formats.contains("webp"))
        graphics.push_back(encoded(red, "WEBP"));
    for (const QByteArray& g : graphics) {
        const int32_t before = objectCount();
        edit->InsertGraphic(&g);
        ASSERT_EQ(objectCount(), before + 1) << g.left(8).toHex().constData();
        // After an insertion the caret sits just after the new picture, so the picture is at
        // SelStart - 1.
        const auto p = pictureAt(edit->SelStart() - 1);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->format, model::PictureFormat::Png) << "every graphic is kept as a bitmap";
        QImage shown;
        ASSERT_TRUE(shown.loadFromData(p->data, "PNG"));
        const QColor c = shown.pixelColor(0, 0);
        // Thresholds instead of an exact red allow for the colour shifts of lossy JPEG encoding.
        EXPECT_GT(c.red(), 200) << g.left(8).toHex().constData();
        EXPECT_LT(c.green(), 60);
    }
}

TEST_F(PictureInsertionTest, InsertedPicturesKeepTheirBytesThroughRichText) {
    edit->SetText(u"x"_qs);
    edit->SetSelRange(1, 0);
    const QImage big = filled(2000, 300, Qt::darkCyan);
    edit->InsertBitmap(&big);
    const auto before = pictureAt(1);
    ASSERT_NE(before, nullptr);

    // The RTF is expected to carry the picture as PNG data under \pngblip.
    const QString rtf = edit->RTFText();
    EXPECT_TRUE(rtf.contains(u"\\pngblip"_qs));
    // Reloading the same RTF must give the same bytes and the same scale, so the 2000-pixel
    // picture, which was shrunk on insertion, is not shrunk again on load.
    edit->SetRTFText(rtf);
    const auto after = pictureAt(1);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->data, before->data) << "the picture's bytes unchanged";
    EXPECT_EQ(after->goalWidth, before->goalWidth);
    EXPECT_EQ(after->scaleX, before->scaleX) << "and the size it was shrunk to";
    EXPECT_EQ(after->scaleY, before->scaleY);
}

TEST(RTFImageDataObject, AnswersAsAStaticPictureSourceDoes) {
    using objects::FORMATETC;
    using objects::STGMEDIUM;
    // A fresh data object has no bitmap, so every listed format, including 0, answers E_HANDLE and
    // leaves tymed at TYMED_NULL.
    TTovraRTFImageDataObject data;
    const std::vector<uint16_t> formats{objects::CF_BITMAP, objects::CF_TEXT, objects::CF_DIB, 0};
    for (uint16_t cf : formats) {
        FORMATETC f;
        f.cfFormat = cf;
        STGMEDIUM medium;
        EXPECT_EQ(data.GetData(f, medium), objects::E_HANDLE) << cf;
        EXPECT_EQ(medium.tymed, objects::TYMED_NULL) << "the medium is untouched";
    }
    EXPECT_EQ(data.GetOleObject(), nullptr);
    // Both a null bitmap and an empty image are ignored, so no picture object appears.
    data.SetBitmap(nullptr);
    const QImage empty;
    data.SetBitmap(&empty);
    EXPECT_EQ(data.GetOleObject(), nullptr) << "an empty bitmap gives no picture";

    QImage image = filled(4, 4, Qt::magenta);
    data.SetBitmap(&image);
    // Repainting the source image after SetBitmap must not reach the data object, which the
    // magenta checks below confirm.
    image.fill(Qt::black);
    for (uint16_t cf : formats) {
        FORMATETC f;
        f.cfFormat = cf;
        STGMEDIUM medium;
        // Once it holds a bitmap, every listed format, text and 0 included, returns a GDI bitmap
        // with no release owner.
        ASSERT_EQ(data.GetData(f, medium), S_OK) << cf;
        EXPECT_EQ(medium.tymed, objects::TYMED_GDI);
        EXPECT_EQ(medium.pUnkForRelease, nullptr);
        EXPECT_EQ(medium.hBitmap.pixelColor(1, 1), QColor(Qt::magenta)) << "its own copy";
    }
    FORMATETC f;
    STGMEDIUM medium;
    // The remaining interface methods are unimplemented; the two enumerators also set the pointer
    // they receive to null, and a null pointer is accepted.
    uint32_t connection = 0;
    std::shared_ptr<void> out = std::make_shared<int>(1);
    EXPECT_EQ(data.QueryGetData(f), E_NOTIMPL);
    EXPECT_EQ(data.GetDataHere(f, medium), E_NOTIMPL);
    EXPECT_EQ(data.GetCanonicalFormatEtc(f, f), E_NOTIMPL);
    EXPECT_EQ(data.DAdvise(f, 0, connection), E_NOTIMPL);
    EXPECT_EQ(data.DUnadvise(connection), E_NOTIMPL);
    EXPECT_EQ(data.EnumFormatEtc(1, &out), E_NOTIMPL);
    EXPECT_EQ(out, nullptr);
    out = std::make_shared<int>(1);
    EXPECT_EQ(data.EnumDAdvise(&out), E_NOTIMPL);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(data.EnumDAdvise(nullptr), E_NOTIMPL);
    // SetData reports success, and the picture set earlier through SetBitmap is still there, 4
    // pixels wide.
    EXPECT_EQ(data.SetData(f, medium, true), S_OK);
    const auto picture = data.GetOleObject();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->width, 4);
}
