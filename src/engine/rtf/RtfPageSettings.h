#pragma once

#include "engine/model/KeptContent.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace richedit::rtf {

// The page a document asks for in its own formatting, in twips: the paper (\paperw, \paperh),
// the margins (\margl, \margr, \margt, \margb) and the orientation (\landscape), each overridden
// by its first section's own (\pgwsxn, \pghsxn, \marglsxn ... \lndscpsxn). What the document
// does not say is left empty, so that the caller's defaults apply to it.
struct PageSettings {
    std::optional<int32_t> paperWidth;
    std::optional<int32_t> paperHeight;
    std::optional<int32_t> marginLeft;
    std::optional<int32_t> marginRight;
    std::optional<int32_t> marginTop;
    std::optional<int32_t> marginBottom;
    bool landscape = false;

    // Whether the document says anything of its paper or orientation.
    bool hasPaper() const { return paperWidth || paperHeight || landscape; }
    // The paper as (width, height), the defaults standing in for what the document leaves out,
    // turned so that a landscape page is wider than tall (writers differ in whether they turn
    // the sizes themselves).
    std::pair<int32_t, int32_t> paper(int32_t defaultWidth, int32_t defaultHeight) const;
};

// Reads the page settings out of a document's kept formatting (Document::kept().format), where
// the reader keeps the document-level words it does not model. Words inside groups (headers,
// footers) are not the document's and are passed over; sizes that are not positive and
// negative margins are ignored.
PageSettings pageSettings(const model::KeptRtf& documentFormat);

} // namespace richedit::rtf
