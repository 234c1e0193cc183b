#include "framework/PdfStreamDeflate.h"

#include <dlfcn.h>
#include <libdeflate.h>
#include <link.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

using DeflateInitFn = int (*)(z_streamp, int, const char*, int);
using DeflateFn = int (*)(z_streamp, int);
using DeflateEndFn = int (*)(z_streamp);

template <typename Fn> Fn zlibFunction(const char* name) {
    // The next definition after this executable's is zlib's own.
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

DeflateInitFn realDeflateInit() {
    static const auto fn = zlibFunction<DeflateInitFn>("deflateInit_");
    return fn;
}
DeflateFn realDeflate() {
    static const auto fn = zlibFunction<DeflateFn>("deflate");
    return fn;
}
DeflateEndFn realDeflateEnd() {
    static const auto fn = zlibFunction<DeflateEndFn>("deflateEnd");
    return fn;
}

// The level for streams opened at zlib's default level. A 2 300-page document's PDF: zlib's
// default level 4.3 s and 19 MB; libdeflate level 1 2.4 s and 26 MB, level 4 2.7 s and 22 MB.
// The time is what a person waits for; the size stays well within what mail and disks take.
constexpr int kDefaultLevel = 1;

std::atomic<std::size_t> compressedCount{0};
std::atomic<bool> acceptAll{false};

// A stream taken over from zlib. While collecting, input is gathered; at "finish" it is
// compressed whole and the result handed out as the caller's output space allows. A flush mode
// libdeflate cannot give (sync, full, partial, block) hands the stream back to zlib: what was
// collected goes through zlib first and its output is handed out before zlib's next output.
struct TakenStream {
    enum class State { Collecting, Draining, Delegated };
    State state = State::Collecting;
    int level = kDefaultLevel;
    bool finished = false; // the pending output ends the stream
    std::vector<unsigned char> input;
    std::vector<unsigned char> pending;
    std::size_t pendingPos = 0;
};

std::mutex streamsMutex;
std::unordered_map<z_streamp, std::unique_ptr<TakenStream>>& takenStreams() {
    static std::unordered_map<z_streamp, std::unique_ptr<TakenStream>> streams;
    return streams;
}

TakenStream* findTaken(z_streamp strm) {
    std::lock_guard lock(streamsMutex);
    auto& streams = takenStreams();
    const auto it = streams.find(strm);
    return it == streams.end() ? nullptr : it->second.get();
}

// The address ranges of Qt's GUI library, found once: asking the dynamic linker which object
// holds an address searches its symbols, too slow for every stream of a long PDF.
struct CodeRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

std::vector<CodeRange> findQtGuiRanges() {
    std::vector<CodeRange> ranges;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name == nullptr || std::strstr(info->dlpi_name, "libQt6Gui") == nullptr)
                return 0;
            auto& found = *static_cast<std::vector<CodeRange>*>(data);
            for (int i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || (segment.p_flags & PF_X) == 0)
                    continue;
                const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
                found.push_back({begin, begin + segment.p_memsz});
            }
            return 0;
        },
        &ranges);
    return ranges;
}

bool calledFromQtGui(const void* caller) {
    if (acceptAll.load())
        return true;
    static const std::vector<CodeRange> ranges = findQtGuiRanges();
    const auto address = reinterpret_cast<std::uintptr_t>(caller);
    return std::any_of(ranges.begin(), ranges.end(), [address](const CodeRange& range) {
        return address >= range.begin && address < range.end;
    });
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

// libdeflate compressors are not shared between threads; one per thread and level.
libdeflate_compressor* compressorFor(int level) {
    thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressors[10];
    auto& slot = compressors[level];
    if (!slot)
        slot.reset(libdeflate_alloc_compressor(level));
    return slot.get();
}

void takeInput(z_streamp strm, std::vector<unsigned char>& into) {
    if (strm->avail_in == 0)
        return;
    into.insert(into.end(), strm->next_in, strm->next_in + strm->avail_in);
    strm->next_in += strm->avail_in;
    strm->total_in += strm->avail_in;
    strm->avail_in = 0;
}

// Hands out pending output; true when something was written.
bool drainPending(z_streamp strm, TakenStream& taken) {
    const std::size_t left = taken.pending.size() - taken.pendingPos;
    const std::size_t n = std::min<std::size_t>(left, strm->avail_out);
    if (n == 0)
        return false;
    std::memcpy(strm->next_out, taken.pending.data() + taken.pendingPos, n);
    strm->next_out += n;
    strm->avail_out -= static_cast<uInt>(n);
    strm->total_out += n;
    taken.pendingPos += n;
    return true;
}

// Runs zlib over `data` with `flush` into the stream's pending output, leaving the caller's
// buffers as they were.
int zlibIntoPending(z_streamp strm, TakenStream& taken, const unsigned char* data, std::size_t size,
                    int flush) {
    Bytef* const callerNextIn = strm->next_in;
    const uInt callerAvailIn = strm->avail_in;
    Bytef* const callerNextOut = strm->next_out;
    const uInt callerAvailOut = strm->avail_out;
    const uLong callerTotalIn = strm->total_in;
    const uLong callerTotalOut = strm->total_out;

    unsigned char chunk[16384];
    strm->next_in = const_cast<Bytef*>(data);
    strm->avail_in = static_cast<uInt>(size);
    int result = Z_OK;
    do {
        strm->next_out = chunk;
        strm->avail_out = sizeof chunk;
        result = realDeflate()(strm, flush);
        taken.pending.insert(taken.pending.end(), chunk, chunk + (sizeof chunk - strm->avail_out));
    } while (result == Z_OK && (strm->avail_in > 0 || strm->avail_out == 0));

    strm->next_in = callerNextIn;
    strm->avail_in = callerAvailIn;
    strm->next_out = callerNextOut;
    strm->avail_out = callerAvailOut;
    strm->total_in = callerTotalIn;
    strm->total_out = callerTotalOut;
    return result == Z_BUF_ERROR ? Z_OK : result;
}

int finishWithLibdeflate(z_streamp strm, TakenStream& taken) {
    takeInput(strm, taken.input);
    libdeflate_compressor* compressor = compressorFor(taken.level);
    if (compressor == nullptr)
        return Z_MEM_ERROR;
    strm->adler = libdeflate_adler32(1, taken.input.data(), taken.input.size());
    // Straight into the caller's space when it is large enough (Qt gives ample room).
    if (strm->avail_out > 0) {
        const std::size_t written = libdeflate_zlib_compress(
            compressor, taken.input.data(), taken.input.size(), strm->next_out, strm->avail_out);
        if (written > 0) {
            strm->next_out += written;
            strm->avail_out -= static_cast<uInt>(written);
            strm->total_out += written;
            taken.input = {};
            taken.state = TakenStream::State::Draining;
            taken.finished = true;
            ++compressedCount;
            return Z_STREAM_END;
        }
    }
    taken.pending.resize(libdeflate_zlib_compress_bound(compressor, taken.input.size()));
    const std::size_t written =
        libdeflate_zlib_compress(compressor, taken.input.data(), taken.input.size(),
                                 taken.pending.data(), taken.pending.size());
    taken.pending.resize(written);
    taken.pendingPos = 0;
    taken.input = {};
    taken.state = TakenStream::State::Draining;
    taken.finished = true;
    ++compressedCount;
    drainPending(strm, taken);
    return taken.pendingPos == taken.pending.size() ? Z_STREAM_END : Z_OK;
}

int handBackToZlib(z_streamp strm, TakenStream& taken, int flush) {
    takeInput(strm, taken.input);
    const int result = zlibIntoPending(strm, taken, taken.input.data(), taken.input.size(), flush);
    taken.input = {};
    taken.state = TakenStream::State::Draining;
    taken.finished = false;
    if (result != Z_OK && result != Z_STREAM_END)
        return result;
    taken.finished = result == Z_STREAM_END;
    drainPending(strm, taken);
    if (taken.pendingPos == taken.pending.size() && taken.finished)
        return Z_STREAM_END;
    return Z_OK;
}

} // namespace

namespace pdfdeflate {

std::size_t streamsCompressed() {
    return compressedCount.load();
}

void acceptAllCallersForTesting(bool accept) {
    acceptAll.store(accept);
}

} // namespace pdfdeflate

extern "C" {

// NOLINTBEGIN(readability-identifier-naming): zlib's own names.
__attribute__((visibility("default"))) int deflateInit_(z_streamp strm, int level,
                                                        const char* version, int streamSize) {
    const int result = realDeflateInit()(strm, level, version, streamSize);
    if (result != Z_OK || level == 0 || !calledFromQtGui(__builtin_return_address(0)))
        return result;
    auto taken = std::make_unique<TakenStream>();
    taken->level = level == Z_DEFAULT_COMPRESSION ? kDefaultLevel : std::clamp(level, 1, 9);
    std::lock_guard lock(streamsMutex);
    takenStreams()[strm] = std::move(taken);
    return result;
}

__attribute__((visibility("default"))) int deflate(z_streamp strm, int flush) {
    TakenStream* taken = strm == nullptr ? nullptr : findTaken(strm);
    if (taken == nullptr)
        return realDeflate()(strm, flush);

    switch (taken->state) {
    case TakenStream::State::Collecting:
        if (flush == Z_NO_FLUSH) {
            if (strm->avail_in == 0)
                return Z_BUF_ERROR;
            takeInput(strm, taken->input);
            return Z_OK;
        }
        if (flush == Z_FINISH)
            return finishWithLibdeflate(strm, *taken);
        return handBackToZlib(strm, *taken, flush);
    case TakenStream::State::Draining: {
        const bool wrote = drainPending(strm, *taken);
        if (taken->pendingPos < taken->pending.size())
            return wrote ? Z_OK : Z_BUF_ERROR;
        if (taken->finished)
            return Z_STREAM_END;
        taken->pending = {};
        taken->pendingPos = 0;
        taken->state = TakenStream::State::Delegated;
        if (strm->avail_in == 0 && flush == Z_NO_FLUSH)
            return wrote ? Z_OK : Z_BUF_ERROR;
        const int result = realDeflate()(strm, flush);
        return wrote && result == Z_BUF_ERROR ? Z_OK : result;
    }
    case TakenStream::State::Delegated:
        break;
    }
    return realDeflate()(strm, flush);
}

__attribute__((visibility("default"))) int deflateEnd(z_streamp strm) {
    if (strm != nullptr) {
        std::lock_guard lock(streamsMutex);
        takenStreams().erase(strm);
    }
    return realDeflateEnd()(strm);
}
// NOLINTEND(readability-identifier-naming)

} // extern "C"
