// The reader's tables: row and cell definitions, cell and row ends.

#include "engine/model/TableStructure.h"
#include "engine/rtf/RtfReaderState.h"
#include "engine/rtf/RtfTableWords.h"

#include <algorithm>

namespace richedit::rtf::detail {

namespace {

template <size_t N> int indexOf(const std::string_view (&words)[N], std::string_view w) {
    for (size_t i = 0; i < N; ++i)
        if (words[i] == w)
            return int(i);
    return -1;
}

int32_t twips(const Token& t) {
    return clamped(t.param, -0x7FFFFF, 0x7FFFFF);
}

} // namespace

int Reader::tableLevel() const {
    const GroupState& s = states_.back();
    if (s.itap >= 0)
        return s.itap;
    return s.intbl ? 1 : 0;
}

bool Reader::rowWord(const Token& t, bool border) {
    const std::string_view w = t.word;
    model::TableRow& row = rowDef();
    model::TableCell& cell = cellDef();
    if (border) {
        // A border's kind, width or colour: of the cell or row side named last. Without one
        // (after \trowd or \cellx) it describes no border and is dropped: kept, it would
        // describe the side written last when the row is written back.
        if (!border_)
            return true;
        const int kind = indexOf(kBorderKindWords, w);
        if (kind >= 0) {
            border_->kind = model::TableBorder::Kind(kind);
        } else if (w == "brdrw") {
            border_->width = clamped<int16_t>(t.param, 0, 255);
        } else if (w == "brdrcf") {
            const auto n = size_t(std::max(0, t.param));
            border_->autoColor = n == 0 || n >= colors_.size() || colors_[n].first;
            border_->color = border_->autoColor ? 0 : colors_[n].second & 0x00FFFFFF;
        } else if (!options_.plainRtf && borderKept_) {
            keepIn(*borderKept_, t);
        }
        return true;
    }
    if (w == "trowd") {
        row = model::TableRow{};
        cell = model::TableCell{};
        border_ = nullptr;
        return true;
    }
    if (w == "cellx") {
        cell.right = twips(t);
        if (row.cells.size() < 1024)
            row.cells.push_back(cell);
        cell = model::TableCell{};
        border_ = nullptr;
        return true;
    }
    if (const int side = indexOf(kCellBorderWords, w); side >= 0) {
        border_ = &cell.borders[size_t(side)];
        *border_ = {};
        border_->kind = model::TableBorder::Single; // a kind word follows
        borderKept_ = &cell.kept;
        borderHome_ = WordHome::Row;
        return true;
    }
    if (const int side = indexOf(kRowBorderWords, w); side >= 0) {
        border_ = &row.borders[size_t(side)];
        *border_ = {};
        border_->kind = model::TableBorder::Single;
        borderKept_ = &row.kept;
        borderHome_ = WordHome::Row;
        return true;
    }
    if (const int side = indexOf(kCellPadWords, w); side >= 0) {
        cell.padding[size_t(side)] = std::max(0, twips(t));
        return true;
    }
    if (const int side = indexOf(kRowPadWords, w); side >= 0) {
        row.padding[size_t(side)] = std::max(0, twips(t));
        return true;
    }
    if (indexOf(kCellPadUnitWords, w) >= 0 || indexOf(kRowPadUnitWords, w) >= 0)
        return true; // paddings are in twips; the writer states the unit
    if (w == "irow" || w == "irowband" || w == "lastrow")
        return true; // the row's place in its table: the writer states it anew
    if (w == "trleft") {
        row.left = twips(t);
    } else if (w == "trgaph") {
        row.gap = std::max(0, twips(t));
    } else if (w == "trrh") {
        row.height = twips(t);
    } else if (w == "trql") {
        row.alignment = 0;
    } else if (w == "trqc") {
        row.alignment = 1;
    } else if (w == "trqr") {
        row.alignment = 2;
    } else if (w == "trhdr") {
        row.header = !(t.hasParam && t.param == 0);
    } else if (w == "trkeep") {
        row.keep = !(t.hasParam && t.param == 0);
    } else if (w == "clvertalt") {
        cell.vertAlign = 0;
    } else if (w == "clvertalc") {
        cell.vertAlign = 1;
    } else if (w == "clvertalb") {
        cell.vertAlign = 2;
    } else if (w == "clmgf") {
        cell.mergeFirst = true;
    } else if (w == "clmrg") {
        cell.merged = true;
    } else if (w == "clvmgf") {
        cell.vMergeFirst = true;
    } else if (w == "clvmrg") {
        cell.vMerged = true;
    } else if (w == "clcbpat") {
        const auto n = size_t(std::max(0, t.param));
        cell.autoShade = n == 0 || n >= colors_.size() || colors_[n].first;
        cell.shadeColor = cell.autoShade ? 0 : colors_[n].second & 0x00FFFFFF;
    } else if (w == "clshdng") {
        cell.shading = clamped<uint16_t>(t.param, 0, 10000);
    } else {
        return false; // kept as it came
    }
    return true;
}

void Reader::endTableParagraph(int level, model::TableMark mark, model::RowRef row) {
    flushBody();
    materialize();
    ParaFormat pf = mark == model::TableMark::RowEnd ? ParaFormat{} : resolvedParagraph();
    // A cell's paragraph may be a list item; a row's end is none.
    lastParaList_ = pf.list;
    listText_.clear();
    pf.tableLevel = uint8_t(std::clamp(level, 1, model::kMaxTableLevel));
    pf.tableMark = mark;
    pf.row = std::move(row);
    pf.effects |= PFE_TABLE;
    pendingParFormat_ = doc_.paraFormats().intern(pf);
    pendingMarkFormat_ = doc_.charFormats().intern(st().cf);
    pendingPar_ = true;
}

void Reader::endCell(Kw kw) {
    const int level = kw == Kw::cell ? 1 : std::max(2, tableLevel());
    endTableParagraph(level, model::TableMark::Cell, {});
}

void Reader::endRow(Kw kw) {
    const bool nested = kw == Kw::nestrow;
    const int level = nested ? std::max(2, tableLevel()) : 1;
    flushBody();
    materialize();
    // Text after the row's last cell mark is one more cell of the row.
    if (builder_.openLength() > 0)
        endCell(kw == Kw::row ? Kw::cell : Kw::nestcell);
    const model::TableRow& def = nested ? nestRow_ : row_;
    endTableParagraph(level, model::TableMark::RowEnd,
                      model::RowRef{std::make_shared<const model::TableRow>(def)});
}

} // namespace richedit::rtf::detail
