#pragma once

#include "engine/model/Document.h"
#include "engine/model/Numbering.h"

#include <QHash>
#include <QString>

#include <array>
#include <unordered_map>

namespace richedit::model {

// The labels of a document's list items, as the layout draws them and the plain-text and RTF
// writers write them. An item of a list counts within its list and level from the top of the
// document: other paragraphs between two items do not end the list, and an item of a higher
// level starts the levels below it again. A paragraph numbered only by the simple numbering
// fields counts as NumberingCounter says; one that kept a stored label shows that label.
class ListLabels {
public:
    explicit ListLabels(const Document& doc) : doc_(doc), simple_(doc) {}

    // The label without what follows it; empty for a paragraph that shows none.
    QString labelOf(ParaIndex p) const;
    // The label and what follows it ("1.\t"), as plain text writes it before the paragraph.
    QString prefixOf(ParaIndex p) const;
    // Forgets every label after the document changed.
    void reset();

private:
    struct Counters {
        std::array<int32_t, kListLevels> numbers{};
        std::array<bool, kListLevels> started{};
    };
    void countTo(int32_t p) const;

    const Document& doc_;
    NumberingCounter simple_;
    // List items' labels for the paragraphs before counted_, and the lists' counters there.
    mutable int32_t counted_ = 0;
    mutable QHash<int32_t, QString> labels_;
    mutable std::unordered_map<const ListDefinition*, Counters> counters_;
};

// The paragraph format shows a label: it is numbered, an item of a list or has a stored label
// (rows of tables show none).
bool showsLabel(const ParaFormat& f);

} // namespace richedit::model
