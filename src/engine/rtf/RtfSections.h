#pragma once

#include "engine/model/Document.h"
#include "engine/model/KeptContent.h"
#include "engine/rtf/RtfPageSettings.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace richedit::rtf {

// A section of a document as its kept formatting describes it: where it starts, how it starts
// (on a new page, an odd or even page, or on the same page), its page, its header and footer
// texts and its page numbering. Each section takes over what the one before it said unless it
// starts again from the defaults (\sectd); headers and footers it does not give are the
// previous section's.
struct Section {
    enum Break : uint8_t { NewPage, Continuous, NewColumn, OddPage, EvenPage };
    // Header and footer kinds: for every page (or the odd pages when left and right differ),
    // the left (even) pages, and the section's first page.
    enum Kind : uint8_t { Both, Left, First, KindCount };

    model::CharPos start{0}; // the section's first character
    Break breakKind = NewPage;
    PageSettings page;     // with the document's own values where the section says nothing
    int32_t headerY = 720; // twips from the page's top to the header's top
    int32_t footerY = 720; // twips from the page's bottom to the footer's bottom
    bool titlePage = false;
    bool restartNumbers = false; // \pgnrestart: numbering starts again at pageStart
    int32_t pageStart = 1;
    int16_t numberFormat = 0; // a list number format: decimal, upper or lower roman or letter
    // The groups ({\header ...}) as they were read, empty where the section has none.
    std::array<QByteArray, KindCount> headers;
    std::array<QByteArray, KindCount> footers;
    // Columns: how many, the space between them, and the widths a document gives them one by
    // one (\colno, \colw, \colsr), where it gives them.
    struct Column {
        int32_t width = 0;
        int32_t spaceAfter = 0;
    };
    int32_t columns = 1;
    int32_t columnSpace = 720;
    std::vector<Column> columnWidths;
    bool lineBetween = false;
    bool rightToLeft = false; // \rtlsect: the first column at the right
};

// Where a column stands in a body `width` twips wide: its left edge from the body's left and
// its width.
struct ColumnBox {
    int32_t x = 0;
    int32_t width = 0;
    friend bool operator==(const ColumnBox&, const ColumnBox&) = default;
};

// The columns of a section's body in the order the text fills them: from the left, or from the
// right for a right-to-left section. Widths the section gives apply when every column has one
// and they fit the body; otherwise the body is shared out evenly. Never empty, every width at
// least one twip.
std::vector<ColumnBox> sectionColumns(const Section& s, int32_t width);

// The sections of a document: at least one, in order of their starts.
std::vector<Section> documentSections(const model::Document& doc);

// Whether the document asks for different left and right page headers (\facingp).
bool facingPages(const model::Document& doc);

// The header or footer group for a page: `first` for a section's first page, `even` for an
// even-numbered page. Empty when the page has none.
const QByteArray& pageBand(const Section& s, bool footer, bool first, bool even, bool facing);

// What the fields of a header or footer show on one page.
struct PageFields {
    int32_t page = 1;         // the page's number in its section's numbering
    int32_t pages = 1;        // pages of the document
    int32_t sectionPages = 1; // pages of the page's section
    int16_t numberFormat = 0;
    QDate date;
};

// A standalone document holding a header or footer group's text, with the font and colour
// tables of the document it came from and its page fields (PAGE, NUMPAGES, SECTIONPAGES, DATE,
// \chpgn) showing the page's values.
QByteArray bandDocument(const QByteArray& group, const model::KeptSource* source,
                        const PageFields& fields);

} // namespace richedit::rtf
