#pragma once

#include <QStringView>

#include <cstdint>
#include <memory>
#include <vector>

namespace richedit::layout {

// Whether a character belongs to a script whose letters change shape with their neighbours
// or combine into clusters (Arabic, Syriac, the Indic scripts, Thai, ...): a word holding one
// is measured and drawn shaped as a whole, never glyph by glyph.
bool needsShaping(QChar c);

// Whether the text holds anything that the bidirectional algorithm could lay out right to
// left: letters of right-to-left scripts or the explicit direction marks and embeddings.
bool hasRightToLeft(QStringView text);

// The Unicode bidirectional algorithm over one paragraph's text, and the visual order of its
// lines. The text must outlive the object.
class ParagraphBidi {
public:
    ParagraphBidi(QStringView text, bool rightToLeft);
    ~ParagraphBidi();
    ParagraphBidi(const ParagraphBidi&) = delete;
    ParagraphBidi& operator=(const ParagraphBidi&) = delete;

    bool valid() const { return valid_; }
    // For the line [start, end): the logical offset (from start) shown at each visual place,
    // left to right, and each character's embedding level (odd: right to left).
    void line(int32_t start, int32_t end, std::vector<int32_t>& visualToLogical,
              std::vector<uint8_t>& levels);

private:
    struct Handles;
    std::unique_ptr<Handles> h_;
    bool valid_ = false;
};

} // namespace richedit::layout
