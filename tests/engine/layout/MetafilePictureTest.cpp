#include "engine/layout/MetafilePicture.h"

#include <QColor>
#include <QtEndian>

#include <gtest/gtest.h>

using richedit::layout::looksLikeEmf;
using richedit::layout::renderEmf;

namespace {

void put(QByteArray& out, std::initializer_list<quint32> words) {
    for (quint32 w : words) {
        char b[4];
        qToLittleEndian<quint32>(w, b);
        out.append(b, 4);
    }
}

// A 100 x 100 metafile with a black square from 10 to 90.
QByteArray blackSquare() {
    QByteArray records;
    put(records, {37, 12, 0x80000004});     // select the stock black brush
    put(records, {43, 24, 10, 10, 90, 90}); // a rectangle
    put(records, {14, 20, 0, 16, 20});      // end of file
    QByteArray emf;
    const quint32 total = 88 + quint32(records.size());
    put(emf, {1, 88, 0, 0, 99, 99, 0, 0, 2645, 2645, 0x464D4520, 0x10000, total, 4});
    put(emf, {1});       // one handle, no reserved bits
    put(emf, {0, 0, 0}); // no description, no palette
    put(emf, {1024, 768, 320, 240});
    return emf + records;
}

} // namespace

TEST(MetafilePicture, OnlyWellFormedMetafilesReachTheConverter) {
    const QByteArray good = blackSquare();
    EXPECT_TRUE(looksLikeEmf(good));
    QByteArray badSignature = good;
    badSignature[40] = 'X';
    QByteArray tooLong = good;
    tooLong[48] = char(0xFF); // claims more bytes than there are
    tooLong[49] = char(0xFF);
    for (const QByteArray& bad : {good.left(87), good.left(100), badSignature, tooLong,
                                  QByteArray(200, '\0'), QByteArray("not a metafile")}) {
        EXPECT_FALSE(looksLikeEmf(bad)) << bad.size();
        EXPECT_TRUE(renderEmf(bad, {50, 50}).isNull()) << "never handed to the converter";
    }
}

TEST(MetafilePicture, AMetafileIsDrawnAsThePictureItIs) {
#ifndef QUILLEX_HAVE_EMF2SVG
    GTEST_SKIP() << "built without the metafile converter";
#else
    const QImage image = renderEmf(blackSquare(), {200, 200});
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), image.height()) << "square stays square";
    const QColor middle = image.pixelColor(image.width() / 2, image.height() / 2);
    EXPECT_LT(middle.lightness(), 60) << "the black square is there";
    EXPECT_GT(middle.alpha(), 200);
#endif
}
