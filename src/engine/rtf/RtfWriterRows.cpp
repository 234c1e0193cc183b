/*
 * Emits the RTF control words that define one table row before its cells' contents: the row's
 * geometry and flags, its borders, padding and kept RTF, then for each cell its merge flags,
 * vertical alignment, borders, shading, padding, kept RTF and right edge. Colours are looked up in
 * WriterTables that were already collected. A colour that was never registered comes back as 0,
 * the automatic colour.
 */
#include "engine/rtf/RtfWriterRows.h"

#include "engine/rtf/RtfTableWords.h"

namespace richedit::rtf::detail {

namespace {

// An invisible border writes nothing, not even its side word, so readers see no border on that
// side.
void border(RtfOutput& out, std::string_view side, const model::TableBorder& b,
            const WriterTables& tables) {
    if (!b.visible())
        return;
    out.word(side);
    out.word(kBorderKindWords[b.kind]);
    if (b.width > 0)
        out.word("brdrw", b.width);
    if (!b.autoColor)
        out.word("brdrcf", tables.colourIndex(b.color));
}

} // namespace

void writeRowDefinition(RtfOutput& out, const model::TableRow& row, const WriterTables& tables,
                        const KeptFilter& filter) {
    out.word("trowd");
    out.word("trgaph", row.gap);
    out.word("trleft", row.left);
    if (row.height != 0)
        out.word("trrh", row.height);
    // Alignment 1 is centred and 2 is right. Any other value writes no word, which RTF reads as
    // left.
    if (row.alignment == 1)
        out.word("trqc");
    else if (row.alignment == 2)
        out.word("trqr");
    if (row.header)
        out.word("trhdr");
    if (row.keep)
        out.word("trkeep");
    for (size_t side = 0; side < row.borders.size(); ++side)
        border(out, kRowBorderWords[side], row.borders[side], tables);
    // A negative padding means unset and is skipped. The unit word with value 3 tells RTF readers
    // that the padding is in twips.
    for (size_t side = 0; side < 4; ++side) {
        if (row.padding[side] < 0)
            continue;
        out.word(kRowPadWords[side], row.padding[side]);
        out.word(kRowPadUnitWords[side], 3);
    }
    if (!row.kept.empty())
        writeKept(out, row.kept, tables, filter);
    for (const model::TableCell& cell : row.cells) {
        if (cell.mergeFirst)
            out.word("clmgf");
        if (cell.merged)
            out.word("clmrg");
        if (cell.vMergeFirst)
            out.word("clvmgf");
        if (cell.vMerged)
            out.word("clvmrg");
        if (cell.vertAlign == 1)
            out.word("clvertalc");
        else if (cell.vertAlign == 2)
            out.word("clvertalb");
        for (size_t side = 0; side < 4; ++side)
            border(out, kCellBorderWords[side], cell.borders[side], tables);
        if (!cell.autoShade)
            out.word("clcbpat", tables.colourIndex(cell.shadeColor));
        if (cell.shading != 0)
            out.word("clshdng", cell.shading);
        for (size_t side = 0; side < 4; ++side) {
            if (cell.padding[side] < 0)
                continue;
            out.word(kCellPadWords[side], cell.padding[side]);
            out.word(kCellPadUnitWords[side], 3);
        }
        if (!cell.kept.empty())
            writeKept(out, cell.kept, tables, filter);
        // \cellx closes this cell's definition, so every word for the cell has to come before it.
        out.word("cellx", cell.right);
    }
}

} // namespace richedit::rtf::detail
