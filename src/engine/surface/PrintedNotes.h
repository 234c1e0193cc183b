#pragma once

#include "engine/pages/Footnotes.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace richedit {

// One printed page's footnotes: the room its body has above them and the note areas at its foot
// (their tops in twips from the body's top).
struct PrintedNotesPage {
    int32_t room = 0;
    std::vector<pages::NoteArea> areas;
};

// The notes of a document laid out on the pages of a print job, planned from the first page on
// for one size of body area, so that pages can be formatted and drawn in any order.
struct PrintedNotes {
    std::unique_ptr<pages::Footnotes> notes;
    int32_t width = 0;
    int32_t height = 0;
    std::map<int32_t, PrintedNotesPage> pages; // by the page's first character
};

} // namespace richedit
