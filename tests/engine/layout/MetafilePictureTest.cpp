#include "engine/layout/MetafilePicture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QtEndian>

#include <gtest/gtest.h>

#include <iostream>
#include <random>

using richedit::layout::drawsWmf;
using richedit::layout::looksLikeEmf;
using richedit::layout::looksLikeWmf;
using richedit::layout::renderEmf;
using richedit::layout::renderWmf;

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

void record(QByteArray& out, quint16 function, std::initializer_list<quint16> params) {
    char b[4];
    qToLittleEndian<quint32>(quint32(3 + params.size()), b);
    out.append(b, 4);
    qToLittleEndian<quint16>(function, b);
    out.append(b, 2);
    for (quint16 p : params) {
        qToLittleEndian<quint16>(p, b);
        out.append(b, 2);
    }
}

// A Windows metafile with a 2000 x 1000 window and a red rectangle from (100, 100) to
// (900, 900) in it: left of the middle, most of the height. Optionally with a placeable header,
// and with a pen created before the brush (so the brush is object 1).
QByteArray redRectangle(bool placeable, bool penFirst) {
    QByteArray records;
    record(records, 0x0103, {8});          // anisotropic mapping
    record(records, 0x020B, {0, 0});       // window origin
    record(records, 0x020C, {1000, 2000}); // window extent: height, width
    if (penFirst)
        record(records, 0x02FA, {0, 1, 0, 0, 0}); // a black pen
    record(records, 0x02FC, {0, 0x00FF, 0, 0});   // a solid red brush
    record(records, 0x012D, {quint16(penFirst ? 1 : 0)});
    record(records, 0x041B, {900, 900, 100, 100}); // bottom, right, top, left
    record(records, 0x0000, {});
    QByteArray header(18, '\0');
    auto* h = reinterpret_cast<uchar*>(header.data());
    qToLittleEndian<quint16>(1, h);
    qToLittleEndian<quint16>(9, h + 2);
    qToLittleEndian<quint16>(0x0300, h + 4);
    qToLittleEndian<quint32>(quint32((18 + records.size()) / 2), h + 6);
    qToLittleEndian<quint16>(penFirst ? 2 : 1, h + 10);
    qToLittleEndian<quint32>(8, h + 12);
    QByteArray wmf = header + records;
    if (placeable) {
        QByteArray p(22, '\0');
        auto* d = reinterpret_cast<uchar*>(p.data());
        qToLittleEndian<quint32>(0x9AC6CDD7, d);
        qToLittleEndian<quint16>(2000, d + 10);
        qToLittleEndian<quint16>(1000, d + 12);
        qToLittleEndian<quint16>(1440, d + 14);
        quint16 sum = 0;
        for (int i = 0; i < 20; i += 2)
            sum ^= qFromLittleEndian<quint16>(d + i);
        qToLittleEndian<quint16>(sum, d + 20);
        wmf = p + wmf;
    }
    return wmf;
}

bool isRed(QColor c) {
    return c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60;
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

TEST(MetafilePicture, AWindowsMetafileIsDrawnOverItsWholeWindow) {
    if (!drawsWmf())
        GTEST_SKIP() << "built without libwmf";
    for (const bool placeable : {false, true})
        for (const bool penFirst : {false, true}) {
            SCOPED_TRACE(testing::Message() << "placeable " << placeable << " pen " << penFirst);
            const QByteArray wmf = redRectangle(placeable, penFirst);
            ASSERT_TRUE(looksLikeWmf(wmf));
            QImage image = renderWmf(wmf, {400, 200});
            ASSERT_FALSE(image.isNull());
            // Shown, as the document shows it, stretched to a box of the window's proportions.
            image = image.scaled(400, 200, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            EXPECT_TRUE(isRed(image.pixelColor(100, 100))) << "inside the rectangle";
            EXPECT_FALSE(isRed(image.pixelColor(300, 100)))
                << "the right half of the window stays empty: not fitted to what is drawn";
            EXPECT_FALSE(isRed(image.pixelColor(100, 5))) << "the top margin stays empty";
        }
}

TEST(MetafilePicture, OnlyWindowsMetafilesWhoseRecordsFitReachTheLibrary) {
    const QByteArray good = redRectangle(false, false);
    auto with = [&](qsizetype at, quint16 value) {
        QByteArray bad = good;
        qToLittleEndian<quint16>(value, reinterpret_cast<uchar*>(bad.data()) + at);
        return bad;
    };
    // Records follow the 18-byte header: map mode (8 bytes), origin and extent (10 each), brush
    // (14), select (8), rectangle (14), end (6).
    const qsizetype brush = 18 + 8 + 10 + 10;
    const qsizetype rect = brush + 14 + 8;
    QByteArray polygon = good.left(rect);
    record(polygon, 0x0324, {500, 1, 1, 2, 2}); // claims 500 points, holds 2
    record(polygon, 0x0000, {});
    QByteArray text = good.left(rect);
    record(text, 0x0A32, {10, 10, 300, 0, 0x4948}); // 300 characters in 2 bytes
    record(text, 0x0000, {});
    QByteArray polygons = good.left(rect);
    record(polygons, 0x0538, {2, 1, 0x7FFF, 0, 0}); // the second polygon's points are not there
    record(polygons, 0x0000, {});
    const struct {
        const char* what;
        QByteArray data;
    } cases[] = {
        {"empty", {}},
        {"header only, cut", good.left(17)},
        {"not a metafile type", with(0, 7)},
        {"wrong header size", with(2, 12)},
        {"unknown version", with(4, 0x0200)},
        {"a record of no size", with(brush, 0)},
        {"a record longer than the data", with(brush, 0x7FFF)},
        {"cut inside a record", good.left(rect + 6)},
        {"polygon", polygon},
        {"text", text},
        {"several polygons", polygons},
        {"text", QByteArray("not a metafile at all")},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(looksLikeWmf(c.data)) << c.what;
        EXPECT_TRUE(renderWmf(c.data, {50, 50}).isNull()) << c.what;
    }
    EXPECT_TRUE(looksLikeWmf(good.left(good.size() - 6))) << "no end record: the data ends";
}

// The fuzz seeds, each cut short, with bytes changed and with record sizes and counts made
// large: refused or drawn, never a crash (the converters run under the sanitizers' eyes for
// everything this program hands them).
TEST(MetafilePicture, DamagedMetafilesAreRefusedOrDrawnNeverACrash) {
    const QDir seeds(QStringLiteral(QUILLEX_SOURCE_DIR "/fuzz/corpus/metafile"));
    const QStringList names = seeds.entryList(QDir::Files);
    ASSERT_GE(names.size(), 6);
    std::mt19937 random(16);
    int drawn = 0;
    for (const QString& name : names) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray seed = file.readAll();
        const bool isWmf = name.endsWith(u".wmf"_qs);
        // Seeds named "damaged-" are inputs the fuzzer found harmful before the checks.
        if (isWmf && drawsWmf() && !name.startsWith(u"damaged-"_qs)) {
            EXPECT_FALSE(renderWmf(seed, {64, 64}).isNull()) << name.toStdString();
        }
        for (int round = 0; round < 150; ++round) {
            QByteArray bad = seed;
            switch (round % 3) {
            case 0:
                bad.truncate(qsizetype(random() % quint32(seed.size())));
                break;
            case 1:
                for (int k = 0; k < 4; ++k)
                    bad[qsizetype(random() % quint32(bad.size()))] = char(random());
                break;
            default: // a large 16-bit count or size anywhere
                const qsizetype at = qsizetype(random() % quint32(bad.size() - 1)) & ~1;
                bad[at] = char(0xFF);
                bad[at + 1] = char(random() % 2 ? 0x7F : 0xFF);
                break;
            }
            const QImage image = isWmf ? renderWmf(bad, {64, 64}) : renderEmf(bad, {64, 64});
            EXPECT_LE(image.width(), 64);
            EXPECT_LE(image.height(), 64);
            drawn += image.isNull() ? 0 : 1;
        }
    }
    std::cout << drawn << " damaged metafiles were still drawn\n";
}
