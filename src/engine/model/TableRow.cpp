/*
 * Hashing and derived values for row definitions. qHash mixes in every field that the defaulted
 * equality compares, so equal rows hash alike, as RowRef's hash relies on. cellPadding and
 * cellFill resolve a cell's padding and its background colour.
 */
#include "engine/model/TableRow.h"

#include <algorithm>

namespace richedit::model {

size_t qHash(const TableBorder& b, size_t seed) {
    return qHashMulti(seed, uint8_t(b.kind), b.width, b.autoColor, b.color);
}

size_t qHash(const TableRow& r, size_t seed) {
    size_t h = qHashMulti(seed, r.left, r.gap, r.height, r.alignment, r.header, r.keep, r.kept);
    for (const int32_t p : r.padding)
        h = qHashMulti(h, p);
    for (const TableBorder& b : r.borders)
        h = qHash(b, h);
    for (const TableCell& c : r.cells) {
        h = qHashMulti(h, c.right, c.vertAlign, c.mergeFirst, c.merged, c.vMergeFirst, c.vMerged,
                       c.autoShade, c.shadeColor, c.shading, c.kept);
        for (const TableBorder& b : c.borders)
            h = qHash(b, h);
        for (const int32_t p : c.padding)
            h = qHashMulti(h, p);
    }
    return h;
}

int32_t cellPadding(const TableRow& row, const TableCell& cell, TableSide side) {
    if (cell.padding[side] >= 0)
        return cell.padding[side];
    if (row.padding[side] >= 0)
        return row.padding[side];
    // Padding -1 means inherited. When neither the cell nor the row sets it, left and right fall
    // back to the gap, clamped at 0.
    return side == SideLeft || side == SideRight ? std::max(0, row.gap) : 0;
}

bool cellFill(const TableCell& c, uint32_t& fill) {
    // An automatic background with no shading has no fill; with shading, it is shaded from white.
    if (c.autoShade && c.shading == 0)
        return false;
    const uint32_t base = c.autoShade ? 0xFFFFFFu : c.shadeColor;
    // keep is the base colour's share, in ten-thousandths. Shading 2500 keeps 7500, so a channel
    // of 255 becomes 255*7500/10000 = 191. Shading above 10000 counts as 10000, which gives black.
    const int32_t keep = 10000 - std::min<int32_t>(c.shading, 10000);
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t v = (base >> shift) & 0xFF;
        out |= (uint32_t(int32_t(v) * keep / 10000) & 0xFF) << shift;
    }
    fill = out;
    return true;
}

} // namespace richedit::model
