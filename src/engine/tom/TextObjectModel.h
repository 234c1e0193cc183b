#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace richedit {
class RichEditEngine;
}

// The engine's text object model: ranges of the document that move by characters and
// paragraphs, the selection as such a range, and read access to a range's font and paragraph.
// Positions count UTF-16 units from 0; the story ends with the final paragraph mark, which a
// range may cover but an insertion point never passes.
namespace richedit::tom {

// Units of the moves and expansions.
enum : int32_t { tomCharacter = 1, tomParagraph = 4, tomStory = 6 };
// Answers of the Boolean reads.
enum : int32_t { tomFalse = 0, tomTrue = -1, tomUndefined = -9999999 };
// The colour value of text drawn in the window's text colour.
constexpr int32_t tomAutoColor = -9999997;
// List types: the kind in the low word, the style of the number in the high word.
enum : int32_t {
    tomListNone = 0,
    tomListBullet = 1,
    tomListNumberAsArabic = 2,
    tomListParentheses = 0x10000,
    tomListPeriod = 0x20000,
    tomListPlain = 0x30000,
};

// The character format of a range: uniform values, or tomUndefined where the range mixes them.
class ITextFont {
public:
    virtual ~ITextFont() = default;
    virtual QString GetName() const = 0;
    // In points.
    virtual float GetSize() const = 0;
    // 0x00BBGGRR, or tomAutoColor.
    virtual int32_t GetForeColor() const = 0;
    virtual int32_t GetBold() const = 0;
    virtual int32_t GetItalic() const = 0;
    virtual int32_t GetUnderline() const = 0;
    virtual int32_t GetStrikeThrough() const = 0;
    virtual int32_t GetHidden() const = 0;
};

// The paragraph format of the range's first paragraph.
class ITextPara {
public:
    virtual ~ITextPara() = default;
    virtual int32_t GetListType() const = 0;
    // The indent of the paragraph's lines after the first, in points.
    virtual float GetLeftIndent() const = 0;
    virtual float GetFirstLineIndent() const = 0;
};

class ITextRange {
public:
    virtual ~ITextRange() = default;
    virtual int32_t GetStart() const = 0;
    virtual int32_t GetEnd() const = 0;
    virtual void SetRange(int32_t cpActive, int32_t cpAnchor) = 0;
    virtual QString GetText() const = 0;
    // Moves the insertion point Count units (backwards when negative) and answers how many it
    // moved. A non-empty range first collapses to its end (forwards) or start (backwards),
    // which counts as one unit.
    virtual int32_t Move(int32_t Unit, int32_t Count) = 0;
    // Grows the range to whole units; answers the number of characters added.
    virtual int32_t Expand(int32_t Unit) = 0;
    // To the start (bStart true) or the end.
    virtual void Collapse(bool bStart) = 0;
    // Makes this range the document's selection.
    virtual void Select() = 0;
    virtual std::shared_ptr<ITextFont> GetFont() const = 0;
    virtual std::shared_ptr<ITextPara> GetPara() const = 0;
};

// The selection as a range: moving it moves the document's selection.
class ITextSelection : public ITextRange {
public:
    // Moves the insertion point up Count units of paragraphs: to the start of the paragraph,
    // then to the starts of the paragraphs before. Extend keeps the other end.
    virtual int32_t MoveUp(int32_t Unit, int32_t Count, bool Extend) = 0;
};

class ITextDocument {
public:
    virtual ~ITextDocument() = default;
    virtual std::shared_ptr<ITextSelection> GetSelection() = 0;
    virtual std::shared_ptr<ITextRange> Range(int32_t cpActive, int32_t cpAnchor) = 0;
};

// The text object model of an engine; it must not outlive the engine.
std::shared_ptr<ITextDocument> CreateTextDocument(RichEditEngine& engine);

} // namespace richedit::tom
