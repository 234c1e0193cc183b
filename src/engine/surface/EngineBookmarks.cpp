// Bookmarks kept from Rich Text Format documents, and the engine's text object model.

#include "engine/surface/RichEditEngine.h"
#include "engine/tom/TextObjectModel.h"

#include <cctype>

namespace richedit {

namespace {

// The name of a kept "{\*\bkmkstart name}" group, or an empty string for other kept content.
QString bookmarkName(const QByteArray& rtf) {
    static const QByteArray word = QByteArrayLiteral("\\bkmkstart");
    const qsizetype at = rtf.indexOf(word);
    if (at < 0)
        return QString();
    const qsizetype from = at + word.size();
    // The control word must end here: a delimiter follows, not another letter.
    if (from < rtf.size() && std::isalpha(static_cast<unsigned char>(rtf[from])))
        return QString();
    const qsizetype end = rtf.indexOf('}', from);
    return QString::fromLatin1(rtf.mid(from, end < 0 ? -1 : end - from)).trimmed();
}

} // namespace

std::vector<RichEditEngine::DocumentBookmark> RichEditEngine::DocumentBookmarks() const {
    std::vector<DocumentBookmark> marks;
    for (int32_t p = 0; p < doc_.paragraphCount(); ++p) {
        const model::ParaIndex index(p);
        const model::Paragraph& para = doc_.paragraph(index);
        for (const model::KeptAt& k : para.kept) {
            if (!k.item || k.item->kind != model::KeptItem::Before)
                continue;
            QString name = bookmarkName(k.item->content.rtf);
            if (!name.isEmpty())
                marks.push_back({std::move(name), doc_.paragraphStart(index).v + k.offset});
        }
    }
    return marks;
}

std::shared_ptr<tom::ITextDocument> RichEditEngine::TextDocument() {
    return tom::CreateTextDocument(*this);
}

} // namespace richedit
