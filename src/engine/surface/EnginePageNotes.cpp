// Footnotes and endnotes of printed pages.

#include "engine/layout/PageFormatter.h"
#include "engine/layout/QtTextMeasurer.h"
#include "engine/pages/PageShapes.h"
#include "engine/surface/PrintedNotes.h"
#include "engine/surface/RichEditEngine.h"

#include <algorithm>

namespace richedit {

using model::CharPos;
using model::Twips;

void RichEditEngine::dropPagePlans() {
    pageShapes_.reset();
    pageShapesRead_ = false;
    printedNotes_.reset();
    printedNotesRead_ = false;
}

const PrintedNotesPage* RichEditEngine::pageNotes(CharPos start, int32_t width, int32_t height) {
    if (!printedNotesRead_) {
        printedNotesRead_ = true;
        if (!measurer_)
            measurer_ = std::make_unique<layout::QtTextMeasurer>();
        auto notes = std::make_unique<pages::Footnotes>(doc_, *measurer_);
        if (!notes->empty()) {
            printedNotes_ = std::make_unique<PrintedNotes>();
            printedNotes_->notes = std::move(notes);
        }
    }
    if (!printedNotes_ || !pages_)
        return nullptr;
    PrintedNotes& plan = *printedNotes_;
    if (plan.width != width || plan.height != height || plan.pages.empty()) {
        // Every page from the first: where each page's notes fall depends on the pages before.
        plan.width = width;
        plan.height = height;
        plan.pages.clear();
        plan.notes->restart();
        const CharPos end = doc_.end();
        CharPos at(0);
        while (at <= end) {
            const auto body = [&](int32_t room) { return pages_->formatPage(at, Twips(room)); };
            PrintedNotesPage page;
            page.room = height;
            const layout::PageRange range =
                plan.notes->fitPage(body, at, 0, page.room, width, page.areas);
            page.room = std::max(1, page.room);
            plan.pages.emplace(at.v, std::move(page));
            // The editor's pages end with the text: notes that would go on past it are cut.
            if (range.next <= at || range.next >= end)
                break;
            at = range.next;
        }
    }
    const auto it = plan.pages.find(start.v);
    return it == plan.pages.end() ? nullptr : &it->second;
}

} // namespace richedit
