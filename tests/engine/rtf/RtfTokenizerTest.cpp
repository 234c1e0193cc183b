#include "engine/rtf/RtfTokenizer.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace richedit::rtf;

namespace {

// Hands out the bytes in blocks of a fixed size, so tokens fall across block ends.
class BlockSource : public ByteSource {
public:
    BlockSource(QByteArray bytes, int32_t block) : bytes_(std::move(bytes)), block_(block) {}
    int32_t read(uint8_t* buffer, int32_t capacity) override {
        const auto n = int32_t(
            std::min<qsizetype>({qsizetype(capacity), qsizetype(block_), bytes_.size() - pos_}));
        std::memcpy(buffer, bytes_.constData() + pos_, size_t(n));
        pos_ += n;
        return n;
    }

private:
    QByteArray bytes_;
    int32_t block_;
    qsizetype pos_ = 0;
};

// Every token as a line of text; a Text token's bytes are joined to the one before it, since
// where a run of text is split does not matter.
std::vector<std::string> tokens(const QByteArray& rtf, int32_t block) {
    BlockSource source(rtf, block);
    Tokenizer tokenizer(source);
    std::vector<std::string> out;
    Token t;
    bool lastText = false;
    while (tokenizer.next(t)) {
        std::string line;
        switch (t.kind) {
        case Token::Open:
            line = "{";
            break;
        case Token::Close:
            line = "}";
            break;
        case Token::Word:
            line = "\\" + std::string(t.word) + (t.hasParam ? "#" + std::to_string(t.param) : "");
            break;
        case Token::Symbol:
            line = std::string("sym ") + t.symbol;
            break;
        case Token::Hex:
            line = "hex " + std::to_string(t.hex);
            break;
        case Token::Text:
            if (lastText) {
                out.back() += std::string(t.text);
                continue;
            }
            line = "text " + std::string(t.text);
            break;
        case Token::End:
            break;
        }
        lastText = t.kind == Token::Text;
        out.push_back(line);
    }
    return out;
}

} // namespace

// Control words are read straight from the block when they fit and byte by byte when they lie
// across a block's end; both ways must give the same tokens, including cut names and numbers.
TEST(RtfTokenizer, ControlWordsReadTheSameInAnyBlocks) {
    const QByteArray padding(100, 'x');
    const struct {
        const char* rtf;
        std::vector<std::string> expected; // the first tokens
    } cases[] = {
        {"\\b\\i0 text", {"\\b", "\\i#0", "text text"}},
        {"\\fs-24 a", {"\\fs#-24", "text a"}},
        {"\\li-0\\ri- x", {"\\li#0", "\\ri", "text x"}},
        {"\\u8364?", {"\\u#8364", "text ?"}},
        {"\\abcdefghijklmnopqrstuvwxyzabcdefghijkl5 x",
         {"\\abcdefghijklmnopqrstuvwxyzabcdef#5", "text x"}},
        {"\\fs123456789012 x", {"\\fs#2147483647", "text x"}},
        {"\\fs-1234567890123456789 x", {"\\fs#-2147483648", "text x"}},
        {"\\fs2147483648 x", {"\\fs#2147483647", "text x"}},
        {"\\par\r\n\\'e9\\'4", {"\\par", "hex 233", "hex 4"}},
        {"\\\r\n\\~\\{", {"\\par", "sym ~", "sym {"}},
        {"{\\*\\shp}", {"{", "sym *", "\\shp", "}"}},
    };
    for (const auto& c : cases) {
        const QByteArray rtf = QByteArray(c.rtf) + padding;
        const std::vector<std::string> whole = tokens(rtf, 1 << 20);
        ASSERT_GE(whole.size(), c.expected.size()) << c.rtf;
        for (size_t i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(whole[i].substr(0, c.expected[i].size()), c.expected[i]) << c.rtf;
        for (const int32_t block : {1, 2, 3, 7, 64})
            EXPECT_EQ(tokens(rtf, block), whole) << c.rtf << " in blocks of " << block;
    }
}
