/*
 * Implements the text object model over a RichEditEngine. The document object hands out ranges and
 * the selection, which share their moves through RangeBase and differ only in where their two
 * positions live. TextRange keeps its own start and end and clamps them to the story on each read.
 * TextSelection reads and writes the engine's selection through EM_EXSETSEL, remembering whether
 * it was set over the final paragraph mark. Font and paragraph objects hold formats read when they
 * are asked for. Positions run from 0 to the story end, one past the document's end, so that they
 * cover the final paragraph mark the engine's text leaves out.
 */
#include "engine/tom/TextObjectModel.h"

#include "engine/surface/RichEditEngine.h"

#include <algorithm>

namespace richedit::tom {

namespace {

using model::CharFormat;
using model::CharPos;
using model::Document;

// The format of a range's characters, read once: the values all its runs share.
class TextFont final : public ITextFont {
public:
    // For a range, FFirst is the first run's format, and each Mixed flag records a value that some
    // run differs in. FMixedEffects collects, by XOR, every effect bit not shared with the first
    // run. Example: runs that are bold+italic, then bold only, leave italic reading tomUndefined
    // while bold reads tomTrue.
    TextFont(const Document& doc, int32_t from, int32_t to) {
        const auto& table = doc.charFormats();
        if (from == to) {
            // An insertion point: inside a paragraph it continues the character before it, at
            // the paragraph's start it takes the format of the character that follows.
            const CharPos pos(from);
            const CharPos start = doc.paragraphStart(doc.paragraphAt(pos));
            // Example: for a paragraph starting at 10, an insertion point at 10 reads character
            // 10's format and one at 12 reads character 11's.
            FFirst = table[doc.charFormatIdAt(pos > start ? pos - 1 : pos)];
            return;
        }
        const model::RunList runs = doc.runs(CharPos(from), CharPos(to));
        FFirst = table[runs.front().format];
        for (const model::Run& r : runs) {
            const CharFormat& f = table[r.format];
            FMixedEffects |= f.effects ^ FFirst.effects;
            FMixedName = FMixedName || f.face != FFirst.face;
            FMixedSize = FMixedSize || f.height != FFirst.height;
            FMixedColor = FMixedColor || f.textColor != FFirst.textColor;
        }
    }

    QString GetName() const override { return FMixedName ? QString() : FFirst.face; }
    float GetSize() const override {
        // Heights are in twips, so 240 reads as 12.0 points.
        return FMixedSize ? float(tomUndefined) : float(FFirst.height) / 20.0f;
    }
    int32_t GetForeColor() const override {
        // Automatic colour set on some runs but not others, or differing colours, make the colour
        // undefined. Otherwise the automatic colour answers tomAutoColor, and any other colour
        // answers its low 24 bits.
        if (FMixedColor || (FMixedEffects & CFE_AUTOCOLOR))
            return tomUndefined;
        if (FFirst.effects & CFE_AUTOCOLOR)
            return tomAutoColor;
        return int32_t(FFirst.textColor & 0x00FFFFFFu);
    }
    int32_t GetBold() const override { return effect(CFE_BOLD); }
    int32_t GetItalic() const override { return effect(CFE_ITALIC); }
    int32_t GetUnderline() const override { return effect(CFE_UNDERLINE); }
    int32_t GetStrikeThrough() const override { return effect(CFE_STRIKEOUT); }
    int32_t GetHidden() const override { return effect(CFE_HIDDEN); }

private:
    int32_t effect(uint32_t bit) const {
        if (FMixedEffects & bit)
            return tomUndefined;
        return (FFirst.effects & bit) ? tomTrue : tomFalse;
    }

    CharFormat FFirst;
    uint32_t FMixedEffects = 0;
    bool FMixedName = false;
    bool FMixedSize = false;
    bool FMixedColor = false;
};

class TextPara final : public ITextPara {
public:
    explicit TextPara(const model::ParaFormat& format) : FFormat(format) {}

    int32_t GetListType() const override {
        if (FFormat.numbering == 0)
            return tomListNone;
        // The number's style (PFNS_PARENS, PFNS_PERIOD, PFNS_PLAIN ...) moves to the high word.
        return int32_t(FFormat.numbering) | (int32_t(FFormat.numberingStyle & 0x0F00) << 8);
    }
    float GetLeftIndent() const override {
        // The left indent is where lines after the first start; the first line indent is relative
        // to it, so the two add up to startIndent. Example: startIndent 360 and offset 720 give 54
        // and -36 points, and the first line sits at 18.
        return float(FFormat.startIndent + FFormat.offset) / 20.0f;
    }
    float GetFirstLineIndent() const override { return float(-FFormat.offset) / 20.0f; }

private:
    model::ParaFormat FFormat;
};

// The moves shared by ranges and the selection, on a pair of positions.
class RangeBase : public ITextSelection {
public:
    explicit RangeBase(RichEditEngine& engine) : FEngine(engine) {}

    QString GetText() const override {
        int32_t s = 0, e = 0;
        get(s, e);
        // The final paragraph mark is part of the story, though not of the document's text.
        QString text = doc().text(CharPos(s), CharPos(std::min(e, lastInsertion())));
        // The paragraph mark is added only when the range reaches past the last insertion point,
        // that is, up to storyEnd.
        if (e > lastInsertion())
            text += QChar(u'\r');
        return text;
    }

    // Collapses towards the end for positive counts and towards the start for negative ones, then
    // moves the collapsed point. Example: [5,9] with tomCharacter and 3 counts the collapse as 1,
    // moves from 9 to 11, and answers 3. Units other than character, paragraph or story only
    // collapse.
    int32_t Move(int32_t Unit, int32_t Count) override {
        if (Count == 0)
            return 0;
        int32_t s = 0, e = 0;
        get(s, e);
        int32_t moved = 0;
        int32_t pos = Count > 0 ? e : s;
        if (s != e) {
            // Collapsing counts as one unit.
            moved = Count > 0 ? 1 : -1;
            Count -= moved;
        }
        // An insertion point never rests after the final paragraph mark.
        pos = std::min(pos, lastInsertion());
        if (Unit == tomCharacter) {
            const int32_t target = std::clamp(pos + Count, 0, lastInsertion());
            moved += target - pos;
            pos = target;
        } else if (Unit == tomParagraph) {
            const Document& d = doc();
            // Forward moves stop in the last paragraph. Backward moves first go to the current
            // paragraph's start, and only then to the previous one.
            for (; Count > 0; --Count, ++moved) {
                const model::ParaIndex p = d.paragraphAt(CharPos(pos));
                if (p.v + 1 >= d.paragraphCount())
                    break;
                pos = d.paragraphStart(model::ParaIndex(p.v + 1)).v;
            }
            for (; Count < 0; ++Count, --moved) {
                const model::ParaIndex p = d.paragraphAt(CharPos(pos));
                const int32_t start = d.paragraphStart(p).v;
                if (pos > start)
                    pos = start;
                else if (p.v > 0)
                    pos = d.paragraphStart(model::ParaIndex(p.v - 1)).v;
                else
                    break;
            }
        } else if (Unit == tomStory) {
            // A story move counts one unit, or none when the point is already there.
            const int32_t target = Count > 0 ? lastInsertion() : 0;
            moved += target != pos ? (Count > 0 ? 1 : -1) : 0;
            pos = target;
        }
        set(pos, pos);
        return moved;
    }

    // Answers how many characters the range grew by. For paragraphs, e - 1 keeps a range that ends
    // exactly at a paragraph's start from taking that paragraph in; max covers an empty range. The
    // end includes the last paragraph's mark.
    int32_t Expand(int32_t Unit) override {
        int32_t s = 0, e = 0;
        get(s, e);
        const int32_t before = e - s;
        if (Unit == tomCharacter) {
            if (s == e)
                e = std::min(s + 1, storyEnd());
        } else if (Unit == tomParagraph) {
            const Document& d = doc();
            const model::ParaIndex first = d.paragraphAt(CharPos(s));
            const model::ParaIndex last = d.paragraphAt(CharPos(std::max(s, e - 1)));
            s = d.paragraphStart(first).v;
            e = d.paragraphStart(last).v + d.paragraph(last).length();
        } else if (Unit == tomStory) {
            s = 0;
            e = storyEnd();
        }
        set(s, e);
        return (e - s) - before;
    }

    void Collapse(bool bStart) override {
        int32_t s = 0, e = 0;
        get(s, e);
        // A collapse to the end after the final mark is pulled back to the last insertion point.
        const int32_t pos = std::min(bStart ? s : e, lastInsertion());
        set(pos, pos);
    }

    // Active and anchor are not kept apart: both are clamped into [0, storyEnd] and ordered.
    // Example: (3, -2) gives [0, 3].
    void SetRange(int32_t cpActive, int32_t cpAnchor) override {
        const int32_t a = std::clamp(cpActive, 0, storyEnd());
        const int32_t b = std::clamp(cpAnchor, 0, storyEnd());
        set(std::min(a, b), std::max(a, b));
    }

    int32_t GetStart() const override {
        int32_t s = 0, e = 0;
        get(s, e);
        return s;
    }
    int32_t GetEnd() const override {
        int32_t s = 0, e = 0;
        get(s, e);
        return e;
    }

    std::shared_ptr<ITextFont> GetFont() const override {
        int32_t s = 0, e = 0;
        get(s, e);
        return std::make_shared<TextFont>(doc(), s, std::min(e, storyEnd()));
    }
    // Reads only the format of the paragraph holding the range's start.
    std::shared_ptr<ITextPara> GetPara() const override {
        const Document& d = doc();
        return std::make_shared<TextPara>(
            d.paraFormats()[d.paraFormatId(d.paragraphAt(CharPos(GetStart())))]);
    }

    void Select() override {
        int32_t s = 0, e = 0;
        get(s, e);
        CHARRANGE range{s, e};
        // Puts this range's positions into the engine's selection.
        FEngine.EM_EXSETSEL(range);
    }

    // Only paragraph moves with a positive count do anything. They move from the start, as the
    // backward loop in Move does. With Extend the old end stays, so the range grows upwards;
    // otherwise it collapses. Answers the paragraphs moved.
    int32_t MoveUp(int32_t Unit, int32_t Count, bool Extend) override {
        if (Unit != tomParagraph || Count <= 0)
            return 0;
        int32_t s = 0, e = 0;
        get(s, e);
        const Document& d = doc();
        int32_t pos = s;
        int32_t moved = 0;
        for (; Count > 0; --Count, ++moved) {
            const model::ParaIndex p = d.paragraphAt(CharPos(pos));
            const int32_t start = d.paragraphStart(p).v;
            if (pos > start)
                pos = start;
            else if (p.v > 0)
                pos = d.paragraphStart(model::ParaIndex(p.v - 1)).v;
            else
                break;
        }
        set(pos, Extend ? e : pos);
        return moved;
    }

protected:
    virtual void get(int32_t& s, int32_t& e) const = 0;
    virtual void set(int32_t s, int32_t e) = 0;

    const Document& doc() const { return FEngine.document(); }
    // The insertion point's last place, before the final paragraph mark.
    int32_t lastInsertion() const { return doc().end().v; }
    // The end of the story, after the final paragraph mark.
    int32_t storyEnd() const { return doc().end().v + 1; }

    RichEditEngine& FEngine;
};

class TextRange final : public RangeBase {
public:
    TextRange(RichEditEngine& engine, int32_t s, int32_t e) : RangeBase(engine) { SetRange(s, e); }

protected:
    void get(int32_t& s, int32_t& e) const override {
        // The document may have shrunk since the range was set.
        s = std::min(FStart, storyEnd());
        e = std::min(FEnd, storyEnd());
    }
    void set(int32_t s, int32_t e) override {
        FStart = s;
        FEnd = e;
    }

private:
    int32_t FStart = 0;
    int32_t FEnd = 0;
};

class TextSelection final : public RangeBase {
public:
    using RangeBase::RangeBase;

protected:
    void get(int32_t& s, int32_t& e) const override {
        const model::Selection sel = FEngine.selection();
        s = sel.min().v;
        e = sel.max().v;
        // The engine's selection stops before the final paragraph mark; a selection this range
        // set over the mark still covers it while the engine's selection is unchanged.
        if (FOverFinalMark && s == FStart && e == lastInsertion())
            e = storyEnd();
    }
    void set(int32_t s, int32_t e) override {
        CHARRANGE range{s, e};
        FEngine.EM_EXSETSEL(range);
        // Records the state that get needs to restore the mark, since EM_EXSETSEL alone does not
        // keep it.
        FOverFinalMark = e > lastInsertion();
        FStart = s;
    }

private:
    bool FOverFinalMark = false;
    int32_t FStart = 0;
};

class TextDocument final : public ITextDocument {
public:
    explicit TextDocument(RichEditEngine& engine) : FEngine(engine) {}

    // Each call makes a fresh selection object whose over-mark flag starts false.
    std::shared_ptr<ITextSelection> GetSelection() override {
        return std::make_shared<TextSelection>(FEngine);
    }
    std::shared_ptr<ITextRange> Range(int32_t cpActive, int32_t cpAnchor) override {
        return std::make_shared<TextRange>(FEngine, cpActive, cpAnchor);
    }

private:
    RichEditEngine& FEngine;
};

} // namespace

// The returned document refers to the engine and does not own it.
std::shared_ptr<ITextDocument> CreateTextDocument(RichEditEngine& engine) {
    return std::make_shared<TextDocument>(engine);
}

} // namespace richedit::tom
