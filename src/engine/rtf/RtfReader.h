#pragma once

#include "engine/model/Document.h"
#include "engine/rtf/RtfStreams.h"

#include <QString>

#include <vector>

namespace richedit::rtf {

struct ReadOptions {
    bool plainRtf = false; // keep only the basic character formatting of pasted text
    // The numbers of the automatic footnote marks in order, counted from the document's first
    // number (0 for it), in place of the running count: pages that number their footnotes
    // again from each page's first read the document with these.
    std::vector<int32_t> footnoteNumbers;
};

struct ReadResult {
    enum Status { Ok, NotRtf, SourceFailed };
    Status status = Ok;
    QString message;    // what went wrong, for the cases that are not Ok
    int64_t offset = 0; // bytes consumed when reading stopped
};

// Reads a Rich Text Format document into `out`, which must be freshly constructed. Input that
// does not start with an RTF header is refused (NotRtf) and `out` is left empty; anything after
// the header is read as far as it makes sense. Nothing throws.
ReadResult readRtf(ByteSource& in, model::Document& out, const ReadOptions& options = {});

} // namespace richedit::rtf
