#include "engine/model/TableRow.h"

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
    return side == SideLeft || side == SideRight ? std::max(0, row.gap) : 0;
}

} // namespace richedit::model
