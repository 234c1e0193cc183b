#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace richedit::model {

// Content of a Rich Text Format document that the engine does not model (headers, footnotes,
// bookmarks, section properties, table row definitions, borders ...) is kept as the RTF that
// held it, so that saving the document writes it back. Kept RTF refers to fonts and colours by
// the numbers of the document it came from; its source tables let a writer renumber those
// references into the tables it writes.
struct KeptFont {
    QString face;
    uint8_t charSet = 1;
    uint8_t pitchAndFamily = 0;
};

struct KeptSource {
    QHash<int, KeptFont> fonts;
    std::vector<std::pair<bool, uint32_t>> colors; // (automatic, 0x00BBGGRR) by colour number
    // The style numbers of the headings 1..9 in the kept style sheet, 0 when absent.
    std::array<int, 10> headingStyles{};
};

// A piece of kept RTF: balanced groups and control words, as read.
struct KeptRtf {
    QByteArray rtf;
    std::shared_ptr<const KeptSource> source;

    bool empty() const { return rtf.isEmpty(); }
    friend bool operator==(const KeptRtf& a, const KeptRtf& b) {
        return a.rtf == b.rtf && (a.rtf.isEmpty() || a.source == b.source);
    }
};

inline size_t qHash(const KeptRtf& k, size_t seed = 0) {
    return k.rtf.isEmpty() ? seed : qHashMulti(seed, k.rtf, k.source.get());
}

// Kept content anchored in the text. It belongs to one character of its paragraph: it is
// written just before that character (Before), just after it (After: a footnote or comment
// reference whose visible marker is that character and the `marker - 1` characters before it),
// or instead of it (SectionBreak: the paragraph mark that ends a section). Deleting the
// character deletes the kept content with it; copying the character copies it.
struct KeptItem {
    enum Kind : uint8_t { Before, After, SectionBreak };
    Kind kind = Before;
    int32_t marker = 0;    // After: characters of the visible marker written as `markerWord`
    QByteArray markerWord; // the control word the marker stands for, e.g. "chftn"
    KeptRtf content;
};

using KeptRef = std::shared_ptr<const KeptItem>;

struct KeptAt {
    int32_t offset = 0; // within the paragraph or fragment
    KeptRef item;
};

// Document-level kept content: the tables written after the colour table (style sheet, revision
// authors ...; lists belong to the paragraphs, see ListDefinition.h) and the document's and first
// section's formatting with its headers and footers, written before the body.
struct DocumentKept {
    KeptRtf tables;
    KeptRtf format;
    bool hasStyleSheet = false;
    // The distance between default tab stops in twips, as the document's format sets it (the
    // word that sets it stays in `format` and is written back from there).
    int32_t defaultTabWidth = 720;
};

} // namespace richedit::model
