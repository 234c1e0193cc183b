#pragma once

#include "engine/rtf/RtfWriterTables.h"

#include <unordered_map>
#include <vector>

namespace richedit::rtf::detail {

bool numbered(const model::ParaFormat& f);

// Numbers consecutive paragraphs of the same simple numbering, restarting after any other
// paragraph or where a paragraph asks for a new number.
class SimpleCounter {
public:
    explicit SimpleCounter(const model::Document& doc) : doc_(doc) {}

    int32_t numberOf(model::ParaIndex p);
    // Whether paragraph p carries on the simple numbering of paragraph p - 1.
    bool continues(int32_t p) const;

private:
    const model::ParaFormat& format(int32_t p) const {
        return doc_.paraFormats()[doc_.paraFormatId(model::ParaIndex(p))];
    }
    int32_t fromListStart(int32_t p) const;

    const model::Document& doc_;
    int32_t last_ = -2;
    int32_t number_ = 0;
};

// The lists written with a range: every list its paragraphs are items of, and for each run of
// paragraphs with simple numbering a list of one level made from it, so that readers that know
// lists only number them too. Lists keep the numbers they had in the document they came from
// where no other list of the range has it.
class WriterLists {
public:
    void collect(const model::Document& doc, const WriteRange& range, WriterTables& tables);
    // The list number (\ls) the paragraph is written with, 0 for none.
    int32_t numberOf(model::ParaIndex p) const {
        const auto it = paragraphs_.find(p.v);
        return it == paragraphs_.end() ? 0 : it->second;
    }
    bool empty() const { return written_.empty(); }
    // The list table and the list override table.
    void write(RtfOutput& out, const WriterTables& tables, const KeptFilter& filter) const;

private:
    struct Written {
        int32_t number = 0;
        model::ListRef list;
    };
    std::vector<Written> written_;
    std::unordered_map<int32_t, int32_t> paragraphs_;
};

} // namespace richedit::rtf::detail
