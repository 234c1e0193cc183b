/*
 * Moves formats between the engine's model formats and CHARFORMAT2W and PARAFORMAT2 records. The
 * fill functions write a record from a format, in full or short form. The merge functions copy
 * onto a base format only the record fields its mask names, and keep linked fields in step: bold
 * with weight, underline with its type, and a link with its target. Setting size, face, bold or
 * italic also strips the matching complex-script words from the kept RTF. The difference functions
 * return a mask of the fields where two formats differ, in the same mask bits the merge functions
 * read.
 */
#include "engine/surface/FormatRecords.h"

#include "engine/model/KeptWords.h"

#include <algorithm>

namespace richedit {

namespace {
// Effect bits that are stored as they come: each mask bit names the effect bit of the same value.
constexpr uint32_t kPlainEffects = CFM_BOLD | CFM_ITALIC | CFM_UNDERLINE | CFM_STRIKEOUT |
                                   CFM_PROTECTED | CFM_LINK | CFM_SMALLCAPS | CFM_ALLCAPS |
                                   CFM_HIDDEN | CFM_OUTLINE | CFM_SHADOW | CFM_EMBOSS |
                                   CFM_IMPRINT | CFM_DISABLED | CFM_REVISED | CFM_SUBSCRIPT;
// The short form covers the first CHARFORMAT version. At fill time it is also applied to
// dwEffects, since those effect bits share the mask bits' values.
constexpr uint32_t kShortCharMask = CFM_ALL | CFM_EFFECTS;
// The table bits of a paragraph's effects, both under PFM_TABLE: 0x4000 a table (cell)
// paragraph, 0xC000 a row's end, 0x8000 a cell's end.
constexpr uint16_t kTableEffects = 0xC000;

// The effect bits that mask names.
uint16_t paraEffectsOf(uint32_t mask) {
    // PFM_EFFECTS holds the PFE_ bits shifted up by 16, so shifting down yields effect bits.
    uint16_t effects = uint16_t((mask & PFM_EFFECTS) >> 16);
    if (mask & PFM_TABLE)
        effects |= kTableEffects;
    return effects;
}
} // namespace

// Reads up to the first NUL, or the whole buffer when it has none.
QString faceNameOf(const char16_t (&face)[LF_FACESIZE]) {
    int n = 0;
    while (n < LF_FACESIZE && face[n] != 0)
        ++n;
    return QString(reinterpret_cast<const QChar*>(face), n);
}

void setFaceName(char16_t (&face)[LF_FACESIZE], const QString& name) {
    // At most LF_FACESIZE - 1 characters are copied, so a terminating NUL always remains; longer
    // names are cut. The rest of the buffer is zero-filled.
    const int n = std::min<int>(int(name.size()), LF_FACESIZE - 1);
    for (int i = 0; i < n; ++i)
        face[i] = name[i].unicode();
    for (int i = n; i < LF_FACESIZE; ++i)
        face[i] = 0;
}

uint32_t fullCharMask(bool full) {
    return full ? CFM_ALL2 : kShortCharMask;
}

// Writes only the format fields; cbSize and dwMask are not touched here.
void fillCharRecord(const model::CharFormat& f, CHARFORMAT2W& cf, bool full) {
    cf.dwEffects = f.effects;
    cf.yHeight = f.height;
    cf.yOffset = f.offset;
    cf.crTextColor = f.textColor;
    cf.bCharSet = f.charSet;
    cf.bPitchAndFamily = f.pitchAndFamily;
    setFaceName(cf.szFaceName, f.face);
    if (!full) {
        // Effect bits the short record cannot carry are dropped.
        cf.dwEffects &= kShortCharMask;
        return;
    }
    cf.wWeight = f.weight;
    cf.sSpacing = f.spacing;
    cf.crBackColor = f.backColor;
    cf.lcid = f.lcid;
    cf.sStyle = f.style;
    cf.wKerning = f.kerning;
    cf.bUnderlineType = f.underlineType;
    cf.bAnimation = f.animation;
    cf.bRevAuthor = f.revAuthor;
}

namespace {

// Removes every `\word` and `\wordN` from kept words, with its delimiting space.
void dropKeptWord(model::KeptRtf& kept, std::string_view word) {
    // Copies the text between matched words into rest; copied is the end of the last span removed.
    QByteArray rest;
    qsizetype copied = 0;
    model::forEachKeptWordSpan(
        kept.rtf, [&](std::string_view w, bool, int32_t, qsizetype begin, qsizetype end) {
            if (w != word)
                return;
            rest.append(kept.rtf.constData() + copied, begin - copied);
            copied = end;
        });
    // No match leaves the kept RTF as it was.
    if (copied == 0)
        return;
    rest.append(kept.rtf.constData() + copied, kept.rtf.size() - copied);
    kept.rtf = rest;
}

} // namespace

// Fields whose mask bits are clear keep base's values.
model::CharFormat mergeCharFormat(const model::CharFormat& base, const CHARFORMAT2W& cf,
                                  uint32_t mask) {
    model::CharFormat f = base;
    const uint32_t effects = mask & kPlainEffects;
    // For example, mask CFM_BOLD with dwEffects 0 clears bold and leaves every other effect.
    f.effects = (f.effects & ~effects) | (cf.dwEffects & effects);
    // Subscript and superscript exclude each other; subscript wins when both are asked for.
    if ((mask & CFM_SUBSCRIPT) && (f.effects & CFE_SUBSCRIPT))
        f.effects &= ~CFE_SUPERSCRIPT;
    if ((mask & CFM_LINK) && !(f.effects & CFE_LINK))
        f.linkTarget.clear(); // text that is no longer a link leads nowhere
    if (mask & CFM_COLOR) {
        f.effects = (f.effects & ~CFE_AUTOCOLOR) | (cf.dwEffects & CFE_AUTOCOLOR);
        // Auto colour stores 0; otherwise the COLORREF's top byte is cleared.
        f.textColor = (cf.dwEffects & CFE_AUTOCOLOR) ? 0 : cf.crTextColor & 0x00FFFFFF;
    }
    if (mask & CFM_BACKCOLOR) {
        f.effects = (f.effects & ~CFE_AUTOBACKCOLOR) | (cf.dwEffects & CFE_AUTOBACKCOLOR);
        f.backColor = (cf.dwEffects & CFE_AUTOBACKCOLOR) ? 0 : cf.crBackColor & 0x00FFFFFF;
    }
    // Heights of 0 or less are ignored; larger ones are capped at 32760.
    if ((mask & CFM_SIZE) && cf.yHeight > 0) {
        f.height = std::min(cf.yHeight, 1638 * 20);
        // A size chosen now is every script's size: the document's own size for complex
        // scripts goes, from the run and from the words written back.
        dropKeptWord(f.kept, "afs");
    }
    if (mask & CFM_OFFSET)
        f.offset = cf.yOffset;
    if (mask & CFM_CHARSET)
        f.charSet = cf.bCharSet;
    if (mask & CFM_FACE) {
        f.face = faceNameOf(cf.szFaceName);
        f.pitchAndFamily = cf.bPitchAndFamily;
        // A font chosen now is every script's font.
        f.faceAlternative.clear();
        dropKeptWord(f.kept, "af");
    }
    // Bold or italic chosen now is every script's: the document's own for complex scripts goes.
    if (mask & (CFM_BOLD | CFM_WEIGHT))
        dropKeptWord(f.kept, "ab");
    if (mask & CFM_ITALIC)
        dropKeptWord(f.kept, "ai");
    // Bold and weight describe one thing: each follows the other.
    if (mask & CFM_WEIGHT) {
        f.weight = cf.wWeight;
        // A weight given without bold sets bold from it: 600 or more is bold, 500 is not.
        if (!(mask & CFM_BOLD))
            f.effects = f.weight >= 600 ? (f.effects | CFE_BOLD) : (f.effects & ~CFE_BOLD);
    } else if (mask & CFM_BOLD) {
        // Bold given without weight sets weight to 700 or 400.
        f.weight = (f.effects & CFE_BOLD) ? 700 : 400;
    }
    if (mask & CFM_SPACING)
        f.spacing = cf.sSpacing;
    if (mask & CFM_LCID)
        f.lcid = cf.lcid;
    if (mask & CFM_STYLE)
        f.style = cf.sStyle;
    if (mask & CFM_KERNING)
        f.kerning = cf.wKerning;
    if (mask & CFM_ANIMATION)
        f.animation = cf.bAnimation;
    if (mask & CFM_REVAUTHOR)
        f.revAuthor = cf.bRevAuthor;
    // The underline effect and the underline type are kept in step.
    if (mask & CFM_UNDERLINETYPE) {
        // The type decides: a type means underlined, no type means not underlined.
        f.underlineType = cf.bUnderlineType;
        f.effects = f.underlineType != CFU_UNDERLINENONE ? (f.effects | CFE_UNDERLINE)
                                                         : (f.effects & ~CFE_UNDERLINE);
    } else if (mask & CFM_UNDERLINE) {
        // The effect alone: off clears the type; on with no type gives a plain underline; an
        // existing type is kept.
        if (!(f.effects & CFE_UNDERLINE))
            f.underlineType = CFU_UNDERLINENONE;
        else if (f.underlineType == CFU_UNDERLINENONE)
            f.underlineType = CFU_UNDERLINE;
    }
    return f;
}

// The plain effect bits that differ map straight to their mask bits.
uint32_t charDifferences(const model::CharFormat& a, const model::CharFormat& b) {
    uint32_t d = (a.effects ^ b.effects) & kPlainEffects;
    if (d & CFM_SUBSCRIPT)
        d |= CFM_SUBSCRIPT;
    const bool aAuto = a.effects & CFE_AUTOCOLOR, bAuto = b.effects & CFE_AUTOCOLOR;
    // Colours are compared only when neither side is automatic.
    if (aAuto != bAuto || (!aAuto && a.textColor != b.textColor))
        d |= CFM_COLOR;
    const bool aAutoB = a.effects & CFE_AUTOBACKCOLOR, bAutoB = b.effects & CFE_AUTOBACKCOLOR;
    if (aAutoB != bAutoB || (!aAutoB && a.backColor != b.backColor))
        d |= CFM_BACKCOLOR;
    if (a.height != b.height)
        d |= CFM_SIZE;
    if (a.offset != b.offset)
        d |= CFM_OFFSET;
    if (a.charSet != b.charSet)
        d |= CFM_CHARSET;
    if (a.face != b.face || a.pitchAndFamily != b.pitchAndFamily)
        d |= CFM_FACE;
    if (a.weight != b.weight)
        d |= CFM_WEIGHT;
    if (a.spacing != b.spacing)
        d |= CFM_SPACING;
    if (a.lcid != b.lcid)
        d |= CFM_LCID;
    if (a.style != b.style)
        d |= CFM_STYLE;
    if (a.kerning != b.kerning)
        d |= CFM_KERNING;
    if (a.underlineType != b.underlineType)
        d |= CFM_UNDERLINETYPE;
    if (a.animation != b.animation)
        d |= CFM_ANIMATION;
    if (a.revAuthor != b.revAuthor)
        d |= CFM_REVAUTHOR;
    return d;
}

uint32_t fullParaMask(bool full) {
    // The short mask leaves out the right-to-left paragraph bit.
    return full ? PFM_ALL2 : (PFM_ALL & ~PFM_RTLPARA);
}

void fillParaRecord(const model::ParaFormat& f, PARAFORMAT2& pf, bool full) {
    pf.wNumbering = f.numbering;
    // The short record carries no effects.
    pf.wEffects = full ? f.effects : 0;
    pf.dxStartIndent = f.startIndent;
    pf.dxRightIndent = f.rightIndent;
    pf.dxOffset = f.offset;
    pf.wAlignment = f.alignment;
    pf.cTabCount = f.tabCount;
    // Slots past tabCount are zeroed.
    for (int i = 0; i < MAX_TAB_STOPS; ++i)
        pf.rgxTabs[i] = i < f.tabCount ? f.tabs[size_t(i)] : 0;
    if (!full)
        return;
    pf.dySpaceBefore = f.spaceBefore;
    pf.dySpaceAfter = f.spaceAfter;
    pf.dyLineSpacing = f.lineSpacing;
    pf.sStyle = f.style;
    pf.bLineSpacingRule = f.lineSpacingRule;
    pf.bOutlineLevel = f.outlineLevel;
    pf.wShadingWeight = f.shadingWeight;
    pf.wShadingStyle = f.shadingStyle;
    pf.wNumberingStart = f.numberingStart;
    pf.wNumberingStyle = f.numberingStyle;
    pf.wNumberingTab = f.numberingTab;
    pf.wBorderSpace = f.borderSpace;
    pf.wBorderWidth = f.borderWidth;
    pf.wBorders = f.borders;
}

model::ParaFormat mergeParaFormat(const model::ParaFormat& base, const PARAFORMAT2& pf,
                                  uint32_t mask) {
    model::ParaFormat f = base;
    // The offset indent wins over the start indent and adds to it, floored at 0. For example, 720
    // with -1000 gives 0.
    if (mask & PFM_OFFSETINDENT)
        f.startIndent = std::max(0, f.startIndent + pf.dxStartIndent);
    else if (mask & PFM_STARTINDENT)
        f.startIndent = pf.dxStartIndent;
    if (mask & PFM_RIGHTINDENT)
        f.rightIndent = pf.dxRightIndent;
    if (mask & PFM_OFFSET)
        f.offset = pf.dxOffset;
    // Alignments outside the left-to-justify range are ignored.
    if ((mask & PFM_ALIGNMENT) && pf.wAlignment >= PFA_LEFT && pf.wAlignment <= PFA_JUSTIFY)
        f.alignment = pf.wAlignment;
    if (mask & PFM_TABSTOPS) {
        // The count is clamped to 0..MAX_TAB_STOPS and the old stops are cleared first.
        f.tabCount = int16_t(std::clamp<int>(pf.cTabCount, 0, MAX_TAB_STOPS));
        f.tabs.fill(0);
        for (int i = 0; i < f.tabCount; ++i)
            f.tabs[size_t(i)] = pf.rgxTabs[i];
    }
    if (mask & PFM_NUMBERING)
        f.numbering = pf.wNumbering;
    const uint16_t effects = paraEffectsOf(mask);
    // Only the effect bits the mask names change; PFM_TABLE brings both table bits.
    f.effects = uint16_t((f.effects & ~effects) | (pf.wEffects & effects));
    // Negative spacing is floored at 0.
    if (mask & PFM_SPACEBEFORE)
        f.spaceBefore = std::max(0, pf.dySpaceBefore);
    if (mask & PFM_SPACEAFTER)
        f.spaceAfter = std::max(0, pf.dySpaceAfter);
    if (mask & PFM_LINESPACING) {
        f.lineSpacing = pf.dyLineSpacing;
        // Rules above 5 fall back to 0.
        f.lineSpacingRule = pf.bLineSpacingRule <= 5 ? pf.bLineSpacingRule : 0;
    }
    if (mask & PFM_STYLE)
        f.style = pf.sStyle;
    if (mask & PFM_OUTLINELEVEL)
        f.outlineLevel = pf.bOutlineLevel;
    if (mask & PFM_SHADING) {
        f.shadingWeight = pf.wShadingWeight;
        f.shadingStyle = pf.wShadingStyle;
    }
    if (mask & PFM_BORDER) {
        f.borderSpace = pf.wBorderSpace;
        f.borderWidth = pf.wBorderWidth;
        f.borders = pf.wBorders;
    }
    if (mask & PFM_NUMBERINGSTART)
        f.numberingStart = pf.wNumberingStart;
    if (mask & PFM_NUMBERINGSTYLE)
        f.numberingStyle = pf.wNumberingStyle;
    if (mask & PFM_NUMBERINGTAB)
        f.numberingTab = pf.wNumberingTab;
    // Numbering set anew makes the paragraph a simple numbered one: the list it was an item of,
    // or the label it kept, no longer says what it shows. The same numbering given again (a
    // dialog applying every field) leaves it in its list.
    if (f.numbering != base.numbering || f.numberingStyle != base.numberingStyle ||
        f.numberingStart != base.numberingStart) {
        f.list.reset();
        f.listLevel = 0;
        f.listText.clear();
    }
    return f;
}

uint32_t paraDifferences(const model::ParaFormat& a, const model::ParaFormat& b) {
    const uint16_t effects = uint16_t(a.effects ^ b.effects);
    // Effects are shifted back up into their mask bits, except the two table bits, which report as
    // PFM_TABLE.
    uint32_t d = uint32_t(effects & ~kTableEffects) << 16;
    if (effects & kTableEffects)
        d |= PFM_TABLE;
    if (a.startIndent != b.startIndent)
        d |= PFM_STARTINDENT;
    if (a.rightIndent != b.rightIndent)
        d |= PFM_RIGHTINDENT;
    if (a.offset != b.offset)
        d |= PFM_OFFSET;
    if (a.alignment != b.alignment)
        d |= PFM_ALIGNMENT;
    if (a.tabCount != b.tabCount || a.tabs != b.tabs)
        d |= PFM_TABSTOPS;
    if (a.numbering != b.numbering)
        d |= PFM_NUMBERING;
    if (a.spaceBefore != b.spaceBefore)
        d |= PFM_SPACEBEFORE;
    if (a.spaceAfter != b.spaceAfter)
        d |= PFM_SPACEAFTER;
    if (a.lineSpacing != b.lineSpacing || a.lineSpacingRule != b.lineSpacingRule)
        d |= PFM_LINESPACING;
    if (a.style != b.style)
        d |= PFM_STYLE;
    if (a.outlineLevel != b.outlineLevel)
        d |= PFM_OUTLINELEVEL;
    if (a.shadingWeight != b.shadingWeight || a.shadingStyle != b.shadingStyle)
        d |= PFM_SHADING;
    if (a.borderSpace != b.borderSpace || a.borderWidth != b.borderWidth || a.borders != b.borders)
        d |= PFM_BORDER;
    if (a.numberingStart != b.numberingStart)
        d |= PFM_NUMBERINGSTART;
    if (a.numberingStyle != b.numberingStyle)
        d |= PFM_NUMBERINGSTYLE;
    if (a.numberingTab != b.numberingTab)
        d |= PFM_NUMBERINGTAB;
    return d;
}

} // namespace richedit
