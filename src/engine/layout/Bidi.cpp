/*
 * Classifies UTF-16 text by fixed code-unit ranges and runs ICU's bidirectional algorithm over one
 * paragraph, then reports visual order and embedding levels one line at a time. The constructor
 * sets the paragraph once. Each call to line() reuses the same line object through ubidi_setLine,
 * so it replaces the previous line's results. Handles owns both ICU objects and closes them when
 * the ParagraphBidi is destroyed.
 */
#include "engine/layout/Bidi.h"

#include <unicode/ubidi.h>

#include <numeric>

namespace richedit::layout {

bool needsShaping(QChar c) {
    const char16_t u = c.unicode();
    return (u >= 0x0600 && u <= 0x08FF) || // Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
           (u >= 0x0900 && u <= 0x0DFF) || // the Indic scripts and Sinhala
           (u >= 0x0E00 && u <= 0x0FFF) || // Thai, Lao, Tibetan
           (u >= 0x1000 && u <= 0x109F) || // Myanmar
           (u >= 0x1780 && u <= 0x17FF) || // Khmer
           (u >= 0xFB50 && u <= 0xFDFF) || // Arabic presentation forms A
           (u >= 0xFE70 && u <= 0xFEFF);   // Arabic presentation forms B
}

// Scans code units, not code points, so a character beyond the first plane is recognised by its
// lead surrogate alone; empty text returns false.
bool hasRightToLeft(QStringView text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Everything below U+0590 is skipped here, so the later test "u <= 0x08FF" only covers
        // U+0590 to U+08FF.
        if (u < 0x0590)
            continue;
        if ((u <= 0x08FF) || (u >= 0xFB1D && u <= 0xFDFF) || (u >= 0xFE70 && u <= 0xFEFF) ||
            u == 0x200F || u == 0x202B || u == 0x202E || u == 0x2067)
            return true;
        // Right-to-left scripts beyond the first plane (U+10800-U+10FFF, U+1E800-U+1EFFF).
        if ((u >= 0xD802 && u <= 0xD803) || (u >= 0xD83A && u <= 0xD83B))
            return true;
    }
    return false;
}

struct ParagraphBidi::Handles {
    UBiDi* paragraph = nullptr;
    UBiDi* line = nullptr;
    // The line object is set from the paragraph object, so it is closed first.
    ~Handles() {
        if (line)
            ubidi_close(line);
        if (paragraph)
            ubidi_close(paragraph);
    }
};

ParagraphBidi::ParagraphBidi(QStringView text, bool rightToLeft) : h_(std::make_unique<Handles>()) {
    UErrorCode status = U_ZERO_ERROR;
    // If either open fails, valid_ stays false and line() hands back only the identity order.
    h_->paragraph = ubidi_openSized(int32_t(text.size()), 0, &status);
    h_->line = ubidi_open();
    if (U_FAILURE(status) || !h_->paragraph || !h_->line)
        return;
    ubidi_setPara(h_->paragraph, reinterpret_cast<const UChar*>(text.utf16()), int32_t(text.size()),
                  rightToLeft ? 1 : 0, nullptr, &status);
    valid_ = U_SUCCESS(status);
}

ParagraphBidi::~ParagraphBidi() = default;

void ParagraphBidi::line(int32_t start, int32_t end, std::vector<int32_t>& visualToLogical,
                         std::vector<uint8_t>& levels) {
    // A reversed or empty range gives n = 0 and empty outputs. The identity map with level 0 is
    // the fallback on every failure; for example, line(3, 6) then yields {0, 1, 2}.
    const int32_t n = std::max(0, end - start);
    visualToLogical.resize(size_t(n));
    levels.assign(size_t(n), 0);
    std::iota(visualToLogical.begin(), visualToLogical.end(), 0);
    if (!valid_ || n == 0)
        return;
    UErrorCode status = U_ZERO_ERROR;
    ubidi_setLine(h_->paragraph, start, end, h_->line, &status);
    if (U_FAILURE(status))
        return;
    const UBiDiLevel* lv = ubidi_getLevels(h_->line, &status);
    if (U_FAILURE(status) || !lv)
        return;
    ubidi_getVisualMap(h_->line, visualToLogical.data(), &status);
    if (U_FAILURE(status)) {
        // The map is refilled so a failed call still leaves the caller the left-to-right fallback.
        std::iota(visualToLogical.begin(), visualToLogical.end(), 0);
        return;
    }
    // The levels are copied out because ICU's buffer belongs to the line object, which the next
    // call resets.
    for (int32_t i = 0; i < n; ++i)
        levels[size_t(i)] = lv[i];
}

} // namespace richedit::layout
