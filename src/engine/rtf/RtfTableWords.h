#pragma once

#include "engine/model/TableRow.h"

#include <string_view>

namespace richedit::rtf::detail {

// The control word of each border kind (none for TableBorder::None).
inline constexpr std::string_view kBorderKindWords[model::TableBorder::KindCount] = {
    "brdrnone", "brdrs",      "brdrth",     "brdrsh",     "brdrdb",     "brdrdot",
    "brdrdash", "brdrhair",   "brdrdashsm", "brdrdashd",  "brdrdashdd", "brdrtriple",
    "brdrwavy", "brdrwavydb", "brdrinset",  "brdroutset", "brdremboss", "brdrengrave"};

// The cell padding words by side. Word writes the cell's left padding as \clpadt and its top
// padding as \clpadl, and LibreOffice reads them so: the words follow that use.
inline constexpr std::string_view kCellPadWords[4] = {"clpadl", "clpadt", "clpadb", "clpadr"};
inline constexpr std::string_view kCellPadUnitWords[4] = {"clpadfl", "clpadft", "clpadfb",
                                                          "clpadfr"};
inline constexpr std::string_view kRowPadWords[4] = {"trpaddt", "trpaddl", "trpaddb", "trpaddr"};
inline constexpr std::string_view kRowPadUnitWords[4] = {"trpaddft", "trpaddfl", "trpaddfb",
                                                         "trpaddfr"};
inline constexpr std::string_view kCellBorderWords[4] = {"clbrdrt", "clbrdrl", "clbrdrb",
                                                         "clbrdrr"};
inline constexpr std::string_view kRowBorderWords[6] = {"trbrdrt", "trbrdrl", "trbrdrb",
                                                        "trbrdrr", "trbrdrh", "trbrdrv"};

} // namespace richedit::rtf::detail
