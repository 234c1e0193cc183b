#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace richedit::model {

// Calls f(name, hasParam, param) for each control word of kept RTF.
template <class F> void forEachKeptWord(const QByteArray& rtf, F&& f) {
    const char* p = rtf.constData();
    const char* end = p + rtf.size();
    while (p < end) {
        if (*p != '\\') {
            ++p;
            continue;
        }
        ++p;
        const char* name = p;
        while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z')))
            ++p;
        if (p == name) {
            ++p; // a control symbol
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
            p += std::min<int64_t>(value, end - p); // binary data holds no words
            continue;
        }
        f(word, has, int32_t(neg ? -value : value));
    }
}

} // namespace richedit::model
