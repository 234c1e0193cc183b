#include "engine/rtf/RtfPageSettings.h"

#include "engine/rtf/RtfStreams.h"
#include "engine/rtf/RtfTokenizer.h"

#include <string_view>

namespace richedit::rtf {

namespace {

// Where a control word's value goes: the member of PageSettings, and whether it is a size
// (which must be positive) or a margin (which may be 0).
struct PageWord {
    std::string_view document;
    std::string_view section;
    std::optional<int32_t> PageSettings::*member;
    bool size;
};

constexpr PageWord kPageWords[] = {
    {"paperw", "pgwsxn", &PageSettings::paperWidth, true},
    {"paperh", "pghsxn", &PageSettings::paperHeight, true},
    {"margl", "marglsxn", &PageSettings::marginLeft, false},
    {"margr", "margrsxn", &PageSettings::marginRight, false},
    {"margt", "margtsxn", &PageSettings::marginTop, false},
    {"margb", "margbsxn", &PageSettings::marginBottom, false},
};

// A toggle word is on without a parameter or with one other than 0.
bool isOn(const Token& t) {
    return !t.hasParam || t.param != 0;
}

} // namespace

std::pair<int32_t, int32_t> PageSettings::paper(int32_t defaultWidth, int32_t defaultHeight) const {
    int32_t w = paperWidth.value_or(defaultWidth);
    int32_t h = paperHeight.value_or(defaultHeight);
    if (landscape && w < h)
        std::swap(w, h);
    return {w, h};
}

PageSettings pageSettings(const model::KeptRtf& documentFormat) {
    // The document's own values, and its first section's, which a \sectd takes back.
    PageSettings document;
    PageSettings section;
    std::optional<bool> sectionLandscape;
    BufferSource source(documentFormat.rtf);
    Tokenizer tokens(source);
    Token t;
    int depth = 0;
    while (tokens.next(t)) {
        if (t.kind == Token::Open) {
            ++depth;
            continue;
        }
        if (t.kind == Token::Close) {
            depth = std::max(0, depth - 1);
            continue;
        }
        if (t.kind != Token::Word || depth > 0)
            continue;
        if (t.word == "landscape") {
            document.landscape = isOn(t);
        } else if (t.word == "lndscpsxn") {
            sectionLandscape = isOn(t);
        } else if (t.word == "sectd") {
            section = {};
            sectionLandscape.reset();
        } else if (t.hasParam) {
            for (const PageWord& w : kPageWords) {
                if (t.word != w.document && t.word != w.section)
                    continue;
                if (w.size ? t.param <= 0 : t.param < 0)
                    break;
                PageSettings& target = t.word == w.document ? document : section;
                target.*(w.member) = t.param;
                break;
            }
        }
    }
    PageSettings out = document;
    for (const PageWord& w : kPageWords)
        if (section.*(w.member))
            out.*(w.member) = section.*(w.member);
    if (sectionLandscape)
        out.landscape = *sectionLandscape;
    return out;
}

} // namespace richedit::rtf
