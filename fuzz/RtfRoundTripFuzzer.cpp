// Reads arbitrary bytes as Rich Text Format, writes what was read and reads that again: the
// text, the character formats, the paragraph formats and the content kept for what the engine
// does not model must survive the second trip.

#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfWriter.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace richedit;

namespace {

// Formats compare without their kept properties, which the writer renumbers (and drops where
// they refer to tables it does not write); table rows compare with everything else.
model::CharFormat comparable(model::CharFormat f) {
    f.kept = {};
    f.field = {};
    return f;
}
model::ParaFormat comparable(model::ParaFormat f) {
    f.kept = {};
    if (f.row) {
        auto row = std::make_shared<model::TableRow>(*f.row);
        row->kept = {};
        for (model::TableCell& cell : row->cells)
            cell.kept = {};
        f.row = model::RowRef{std::move(row)};
    }
    f.list = {}; // compared by what it defines, below
    return f;
}

// Lists compare by their levels without the kept words (renumbered like the others).
bool sameList(const model::ListRef& a, const model::ListRef& b) {
    if (!a || !b)
        return !a && !b;
    if (a->levelCount != b->levelCount)
        return false;
    for (int32_t k = 0; k < a->levelCount; ++k) {
        model::ListLevel x = a->levels[size_t(k)], y = b->levels[size_t(k)];
        x.kept = y.kept = {};
        if (!(x == y))
            return false;
    }
    return true;
}

// What we wrote, shown with the failure: the fault is in the writer or in how the reader
// reads it back, and both show in these bytes.
const QByteArray* written = nullptr;

[[noreturn]] void fail(const char* what, int where) {
    std::fprintf(stderr, "%s differs at %d\n", what, where);
    if (written)
        std::fprintf(stderr, "written:\n%s\n", written->constData());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    model::Document first;
    rtf::BufferSource src(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (rtf::readRtf(src, first).status != rtf::ReadResult::Ok)
        return 0;
    rtf::BufferSink out;
    if (!rtf::writeRtf(first, model::CharPos(0), first.end(), out))
        std::abort();
    written = &out.bytes;
    model::Document second;
    rtf::BufferSource again(out.bytes);
    if (rtf::readRtf(again, second).status != rtf::ReadResult::Ok)
        std::abort();
    if (second.unreadableGroups() != 0)
        fail("unreadable content of our own output", second.unreadableGroups());
    const QString a = first.text(model::CharPos(0), first.end());
    const QString b = second.text(model::CharPos(0), second.end());
    if (a != b) {
        std::fprintf(stderr, "first read:  %s\nsecond read: %s\n", qPrintable(a), qPrintable(b));
        fail("text", 0);
    }
    for (int32_t pos = 0; pos <= first.end().v; ++pos) {
        const model::CharPos at(pos);
        if (!(comparable(first.charFormats()[first.charFormatIdAt(at)]) ==
              comparable(second.charFormats()[second.charFormatIdAt(at)])))
            fail("character format", pos);
    }
    for (model::ParaIndex p(0); p.v < first.paragraphCount(); ++p) {
        const model::ParaFormat& fa = first.paraFormats()[first.paraFormatId(p)];
        const model::ParaFormat& fb = second.paraFormats()[second.paraFormatId(p)];
        if (!(comparable(fa) == comparable(fb)) || !sameList(fa.list, fb.list))
            fail("paragraph format", p.v);
        // Kept content anchored in the paragraph: the same pieces at the same places.
        const auto& ka = first.paragraph(p).kept;
        const auto& kb = second.paragraph(p).kept;
        if (ka.size() != kb.size())
            fail("kept content count in paragraph", p.v);
        for (size_t k = 0; k < ka.size(); ++k)
            if (ka[k].offset != kb[k].offset || ka[k].item->kind != kb[k].item->kind ||
                ka[k].item->content.empty() != kb[k].item->content.empty())
                fail("kept content in paragraph", p.v);
    }
    written = nullptr;
    return 0;
}
