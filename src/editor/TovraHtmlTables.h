#pragma once

#include "engine/model/Document.h"

#include <QString>

#include <vector>

// The tables of a page written paragraph by paragraph: the TABLE, TR and TD tags that go before
// a paragraph (the tables, rows and cells it begins) and after it (those it ends). A cell's
// width, borders, fill, padding and vertical alignment go into its tag, merged cells become
// COLSPAN and ROWSPAN, and a nested table stands inside its cell.
class TovraHtmlTables {
public:
    explicit TovraHtmlTables(const richedit::model::Document& doc) : FDoc(doc) {}

    // The tags before paragraph p; empty outside tables.
    QString Before(int32_t p);
    // The tags after paragraph p.
    QString After(int32_t p);
    // Whether paragraph p has nothing to show: a row's end, or a cell covered by a merge.
    bool Hidden(int32_t p) const;
    // The tags that close what is still open at the end of the page.
    QString Finish();

private:
    struct Level {
        bool rowOpen = false;
        bool cellOpen = false;
        size_t cell = 0;
        int32_t rowEnd = -1; // the open row's end paragraph
    };
    const richedit::model::ParaFormat& format(int32_t p) const;
    // The row end of the row at `level` that paragraph p stands in, or -1.
    int32_t rowEndOf(int32_t p, int level) const;
    const richedit::model::TableRow* definition(const Level& l) const;
    bool covered(const Level& l) const;
    QString tableTag(int32_t rowEnd) const;
    QString cellTag(const Level& l, int level) const;

    const richedit::model::Document& FDoc;
    std::vector<Level> FLevels; // by nesting level - 1
};
