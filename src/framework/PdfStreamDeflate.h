#pragma once

// Faster compression of the streams Qt's PDF writer produces.
//
// Qt compresses every page and font of a PDF through zlib at zlib's default level and offers no
// setting; on long documents that is half of the time a person waits for a PDF. The programs
// that write PDF link PdfStreamDeflate.cpp, which defines zlib's deflateInit_, deflate and
// deflateEnd: a stream that Qt's GUI library opens with deflateInit_ is collected and compressed
// whole by libdeflate into the same zlib format (several times faster; see the level chosen there).
// Every other stream, and any use of a flush mode other than "no flush" and "finish", is handed
// to zlib unchanged, so other users of zlib in the process see no difference.
//
// The object file must be linked into the executable itself (not a shared library) so that its
// definitions come before zlib's in the dynamic linker's search order.

#include <cstddef>

namespace pdfdeflate {

// Number of streams compressed by libdeflate since the program started (for tests and
// benchmarks: shows whether Qt still opens its streams the way this relies on).
std::size_t streamsCompressed();

// Takes over streams opened from any caller, not only Qt's GUI library (tests drive the
// replacement with their own zlib calls).
void acceptAllCallersForTesting(bool accept);

} // namespace pdfdeflate
