// The faster compression of PDF streams answers zlib's calls for Qt's PDF writer: every way a
// caller may drive a deflate stream must still give a zlib stream that inflates to its input,
// and streams of other callers must stay zlib's own.

#include "framework/PdfStreamDeflate.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

namespace {

std::string sampleText(std::size_t size) {
    std::string text;
    const std::string words[] = {"1440 -1654 Td <0001> Tj\n", "173 0 Td <0002> Tj\n", "q 0 0 m ",
                                 "BT /F7 240 Tf ET\n"};
    for (std::size_t i = 0; text.size() < size; ++i)
        text += words[(i * 7 + i / 3) % 4];
    text.resize(size);
    return text;
}

// Inflates one zlib stream; data after its end is ignored. Empty when it is not a whole,
// valid zlib stream.
std::string inflateAll(const std::string& compressed) {
    z_stream strm{};
    if (inflateInit(&strm) != Z_OK)
        return {};
    strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    strm.avail_in = static_cast<uInt>(compressed.size());
    std::string out;
    int result = Z_OK;
    while (result == Z_OK) {
        char chunk[65536];
        strm.next_out = reinterpret_cast<Bytef*>(chunk);
        strm.avail_out = sizeof chunk;
        result = inflate(&strm, Z_NO_FLUSH);
        out.append(chunk, sizeof chunk - strm.avail_out);
    }
    inflateEnd(&strm);
    EXPECT_EQ(result, Z_STREAM_END);
    return result == Z_STREAM_END ? out : std::string();
}

struct Pattern {
    const char* name;
    std::size_t inputSize;
    std::size_t inputChunk;  // input given per call
    std::size_t outputChunk; // output space per call
    int middleFlush;         // flush used once half-way, Z_NO_FLUSH for none
    bool byLibdeflate;
};

// Drives one stream as a caller would: input in chunks, the middle flush, then finish, with the
// output space given in chunks, until the stream ends.
std::string compressLikeACaller(const Pattern& p, const std::string& input, int& endResult) {
    z_stream strm{};
    EXPECT_EQ(deflateInit(&strm, Z_DEFAULT_COMPRESSION), Z_OK);
    std::string out;
    std::vector<unsigned char> space(p.outputChunk);
    std::size_t given = 0;
    bool flushedMiddle = p.middleFlush == Z_NO_FLUSH;
    int result = Z_OK;
    for (int guard = 0; guard < 1000000; ++guard) {
        if (strm.avail_in == 0 && given < input.size()) {
            const std::size_t n = std::min(p.inputChunk, input.size() - given);
            strm.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data() + given));
            strm.avail_in = static_cast<uInt>(n);
            given += n;
        }
        int flush = Z_NO_FLUSH;
        if (!flushedMiddle && given >= input.size() / 2 && strm.avail_in == 0)
            flush = p.middleFlush;
        else if (given == input.size() && strm.avail_in == 0)
            flush = Z_FINISH;
        strm.next_out = space.data();
        strm.avail_out = static_cast<uInt>(space.size());
        result = deflate(&strm, flush);
        out.append(reinterpret_cast<char*>(space.data()), space.size() - strm.avail_out);
        if (flush == p.middleFlush && flush != Z_NO_FLUSH && strm.avail_out != 0)
            flushedMiddle = true;
        if (result == Z_STREAM_END || (result != Z_OK && result != Z_BUF_ERROR))
            break;
    }
    endResult = result;
    EXPECT_EQ(strm.total_in, input.size());
    EXPECT_EQ(strm.total_out, out.size());
    EXPECT_EQ(deflateEnd(&strm), Z_OK);
    return out;
}

class PdfStreamDeflate : public ::testing::Test {
protected:
    void TearDown() override { pdfdeflate::acceptAllCallersForTesting(false); }
};

TEST_F(PdfStreamDeflate, EveryCallingPatternGivesTheInputBack) {
    pdfdeflate::acceptAllCallersForTesting(true);
    const Pattern patterns[] = {
        {"whole input, ample space", 200000, 200000, 400000, Z_NO_FLUSH, true},
        {"chunks then finish, Qt's page streams", 100000, 100000, 10000000, Z_NO_FLUSH, true},
        {"small chunks, tiny output space", 50000, 999, 7, Z_NO_FLUSH, true},
        {"output space too small for the whole", 300000, 300000, 4096, Z_NO_FLUSH, true},
        {"empty stream", 0, 1, 64, Z_NO_FLUSH, true},
        {"sync flush hands the stream to zlib", 80000, 3000, 1000, Z_SYNC_FLUSH, false},
        {"full flush, tiny output space", 20000, 20000, 5, Z_FULL_FLUSH, false},
        {"partial flush", 20000, 777, 20000, Z_PARTIAL_FLUSH, false},
    };
    for (const Pattern& p : patterns) {
        SCOPED_TRACE(p.name);
        const std::string input = sampleText(p.inputSize);
        const std::size_t before = pdfdeflate::streamsCompressed();
        int endResult = Z_OK;
        const std::string compressed = compressLikeACaller(p, input, endResult);
        EXPECT_EQ(endResult, Z_STREAM_END);
        EXPECT_EQ(pdfdeflate::streamsCompressed() - before, p.byLibdeflate ? 1u : 0u);
        EXPECT_EQ(inflateAll(compressed), input);
    }
}

TEST_F(PdfStreamDeflate, OtherCallersKeepZlibsOwnStreams) {
    const std::string input = sampleText(50000);
    std::string expected(compressBound(input.size()), '\0');
    uLongf expectedSize = expected.size();
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(expected.data()), &expectedSize,
                        reinterpret_cast<const Bytef*>(input.data()), input.size(),
                        Z_DEFAULT_COMPRESSION),
              Z_OK);
    expected.resize(expectedSize);

    const std::size_t before = pdfdeflate::streamsCompressed();
    int endResult = Z_OK;
    const std::string compressed =
        compressLikeACaller({"", input.size(), 4000, 1000, Z_NO_FLUSH, false}, input, endResult);
    EXPECT_EQ(endResult, Z_STREAM_END);
    EXPECT_EQ(pdfdeflate::streamsCompressed(), before);
    EXPECT_EQ(compressed, expected);
}

// Qt's PDF writer still opens its streams through deflateInit_, so they are compressed by
// libdeflate, and every stream of the file inflates.
TEST_F(PdfStreamDeflate, QtsPdfWriterStreamsAreTakenAndValid) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    const std::size_t before = pdfdeflate::streamsCompressed();
    {
        QPdfWriter writer(&buffer);
        QPainter painter(&writer);
        for (int page = 0; page < 3; ++page) {
            if (page > 0)
                writer.newPage();
            for (int line = 0; line < 40; ++line)
                painter.drawText(
                    200, 200 + line * 220,
                    QStringLiteral("Line %1 of page %2, some words").arg(line).arg(page));
        }
    }
    EXPECT_GE(pdfdeflate::streamsCompressed() - before, 3u);

    // Each compressed stream's data runs from "stream" to "endstream"; inflating stops at the
    // end of the zlib stream, so the line end before "endstream" does not matter.
    const QByteArray pdf = buffer.data();
    int streams = 0;
    for (qsizetype at = pdf.indexOf("/FlateDecode"); at >= 0;
         at = pdf.indexOf("/FlateDecode", at + 1)) {
        const qsizetype start = pdf.indexOf("stream\n", at) + 7;
        const qsizetype end = pdf.indexOf("endstream", start);
        ASSERT_GT(start, 6);
        ASSERT_GT(end, start);
        ++streams;
        EXPECT_FALSE(inflateAll(pdf.mid(start, end - start).toStdString()).empty());
    }
    EXPECT_GE(streams, 3);
}

} // namespace
