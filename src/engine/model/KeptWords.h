#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace richedit::model {

// Calls f(name, hasParam, param, begin, end) for each control word of kept RTF, where
// [begin, end) are the word's bytes in rtf (its delimiting space included). The bytes of \bin
// data hold no words.
template <class F> void forEachKeptWordSpan(const QByteArray& rtf, F&& f) {
    const char* const data = rtf.constData();
    const char* p = data;
    const char* end = p + rtf.size();
    while (p < end) {
        if (*p != '\\') {
            ++p;
            continue;
        }
        const char* start = p++;
        const char* name = p;
        while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
            ++p;
        if (p == name) {
            if (p < end)
                ++p; // a control symbol: \'hh's digits are plain bytes
            continue;
        }
        const std::string_view word(name, size_t(p - name));
        bool neg = false, has = false;
        int64_t value = 0;
        if (p < end && *p == '-') {
            neg = true;
            ++p;
        }
        while (p < end && *p >= '0' && *p <= '9') {
            value = std::min<int64_t>(value * 10 + (*p - '0'), INT32_MAX);
            has = true;
            ++p;
        }
        if (p < end && *p == ' ')
            ++p;
        if (word == "bin" && has) {
            p += std::min<int64_t>(value, end - p);
            continue;
        }
        f(word, has, int32_t(neg ? -value : value), qsizetype(start - data), qsizetype(p - data));
    }
}

// Calls f(name, hasParam, param) for each control word of kept RTF.
template <class F> void forEachKeptWord(const QByteArray& rtf, F&& f) {
    forEachKeptWordSpan(rtf, [&](std::string_view word, bool has, int32_t n, qsizetype, qsizetype) {
        f(word, has, n);
    });
}

} // namespace richedit::model
