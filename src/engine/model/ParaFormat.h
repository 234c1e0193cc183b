#pragma once

#include "engine/api/RichEditConstants.h"
#include "engine/model/KeptContent.h"
#include "engine/model/ListDefinition.h"
#include "engine/model/TableRow.h"

#include <QHash>

#include <array>
#include <cstddef>
#include <cstdint>

namespace richedit::model {

// A complete paragraph format. Tab entries keep their alignment and leader in the high bits.
struct ParaFormat {
    uint16_t numbering = 0;
    uint16_t effects = 0;
    int32_t startIndent = 0; // twips, of the first line
    int32_t rightIndent = 0;
    int32_t offset = 0; // twips, of the following lines relative to the first
    uint16_t alignment = PFA_LEFT;
    int16_t tabCount = 0;
    std::array<int32_t, MAX_TAB_STOPS> tabs{};
    int32_t spaceBefore = 0;
    int32_t spaceAfter = 0;
    int32_t lineSpacing = 0;
    int16_t style = 0;
    uint8_t lineSpacingRule = 0;
    uint8_t outlineLevel = 0;
    uint16_t shadingWeight = 0;
    uint16_t shadingStyle = 0;
    uint16_t numberingStart = 0;
    uint16_t numberingStyle = 0;
    uint16_t numberingTab = 0;
    uint16_t borderSpace = 0;
    uint16_t borderWidth = 0;
    uint16_t borders = 0;
    // Paragraph properties read from a document that the fields above do not hold (borders,
    // shading, style and list references ...).
    KeptRtf kept;
    // Tables (see TableRow.h): the nesting level (0 outside tables; PFE_TABLE is set exactly
    // when it is not 0), what the paragraph's mark ends, and for a row's end its definition.
    uint8_t tableLevel = 0;
    TableMark tableMark = TableMark::None;
    RowRef row;
    // The list the paragraph is an item of and its level (0..8). The numbering fields above then
    // hold the simple numbering nearest to the list's level, for those who ask for that.
    ListRef list;
    uint8_t listLevel = 0;
    // The label a document stored with a paragraph whose list it could not resolve: shown as it is.
    QString listText;

    friend bool operator==(const ParaFormat&, const ParaFormat&) = default;
};

inline size_t qHash(const ParaFormat& f, size_t seed = 0) {
    size_t h = qHashMulti(seed, f.numbering, f.effects, f.startIndent, f.rightIndent, f.offset,
                          f.alignment, f.tabCount, f.spaceBefore, f.spaceAfter, f.lineSpacing,
                          f.style, f.lineSpacingRule, f.outlineLevel, f.shadingWeight);
    h = qHashMulti(h, f.shadingStyle, f.numberingStart, f.numberingStyle, f.numberingTab,
                   f.borderSpace, f.borderWidth, f.borders, f.kept, f.tableLevel,
                   uint8_t(f.tableMark), f.row);
    h = qHashMulti(h, f.list.get(), f.listLevel, f.listText);
    for (int i = 0; i < f.tabCount && i < MAX_TAB_STOPS; ++i)
        h = qHashMulti(h, f.tabs[size_t(i)]);
    return h;
}

} // namespace richedit::model
