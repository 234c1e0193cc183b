#pragma once

// The reader's state machine, shared by the files that implement it: the group stack, the
// destination being read and what each destination collects.

#include "engine/model/ListDefinition.h"
#include "engine/model/PictureObject.h"
#include "engine/rtf/CodePage.h"
#include "engine/rtf/RtfKeywords.h"
#include "engine/rtf/RtfNotes.h"
#include "engine/rtf/RtfReader.h"
#include "engine/rtf/RtfTokenizer.h"
#include "engine/rtf/SymbolFonts.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <vector>

namespace richedit::rtf::detail {

using model::CharFormat;
using model::CharFormatId;
using model::ParaFormat;
using model::ParaFormatId;

constexpr int kMaxDepth = 4096;

// Parameters are 32-bit but arithmetic on them is done in 64 bits and clamped to what the
// field can hold, so that no number in a document can overflow.
template <class T = int32_t> T clamped(int64_t v, int64_t lo, int64_t hi) {
    return T(std::clamp(v, lo, hi));
}

enum class Dest : uint8_t {
    Body,
    Skip,
    FontTable,
    ColorTable,
    StyleSheet,
    Info,
    Pict,
    Object,
    ObjData,
    ObjClass,
    ObjName,
    ObjResult,
    FieldInst,
    Pn,
    PnTextBefore,
    PnTextAfter,
    ListTable,
    List,
    ListLevel,
    LevelText,
    ListOverrideTable,
    ListOverride,
    LfoLevel,
    LevelNumbers,
    ListText,
    FontAlternative,
};

struct FontInfo {
    QString name;
    QString alternative; // the stand-in the document names for a missing font
    int charset = 1;     // as written: values above 255 (Mac documents write 256) are kept apart
    uint8_t pitchAndFamily = 0;
    int codePage = 0;
};

// The character set a format holds: one byte, with the sets beyond it as the default set.
inline uint8_t modelCharset(int charset) {
    return charset >= 0 && charset <= 255 ? uint8_t(charset) : uint8_t(1);
}

struct StyleInfo {
    ParaFormat pf;
    CharFormat cf;
    QString name;
    int ls = 0; // the list the style's paragraphs are items of
    int ilvl = 0;
    // How the style's font has the characters read, as its \f word set them.
    int codePage = 0;
    int8_t symbolFont = -1;
    int8_t symbolChars = -1;
};

// A list level as read, before its text is understood.
struct ListLevelInfo {
    model::ListLevel level;
    QString text;       // \leveltext as read: its length first
    QByteArray numbers; // \levelnumbers: the places of the level numbers in the text
    bool hasNumbers = false;
    int font = -1;
};

// What a list override changes of the list it refers to, level by level.
struct ListOverrideInfo {
    static constexpr int32_t kNoStart = INT32_MIN;
    int listId = 0;
    std::array<int32_t, model::kListLevels> startAt{
        kNoStart, kNoStart, kNoStart, kNoStart, kNoStart, kNoStart, kNoStart, kNoStart, kNoStart};
    std::array<std::optional<ListLevelInfo>, model::kListLevels> format;
    int levels = 0;              // the \lfolevel groups read so far
    bool startOverride = false;  // of the \lfolevel being read
    bool formatOverride = false; // of the \lfolevel being read
};

struct GroupState {
    Dest dest = Dest::Body;
    CharFormat cf;
    ParaFormat pf;
    int uc = 1;
    int codePage = 1252;
    int ls = 0;
    int ilvl = 0;
    bool intbl = false;
    int itap = -1;          // the table level \itap gave, -1 when none
    bool nestProps = false; // inside the definition of a nested row
    QString link;           // the target of the HYPERLINK field whose result this is
    int fieldLevel = 0;     // fields open around this group
    bool fontEntry = false;
    bool hardSkip = false; // an alternative rendering: nothing inside it is text
    bool inShape = false;
    int8_t symbolFont = -1;  // the SymbolFont whose bytes the font in use writes, or -1
    int8_t symbolChars = -1; // the SymbolFont whose U+F020-U+F0FF the font in use writes, or -1
    model::KeptRtf field;    // the instruction of the kept field whose result this is
};

// Pictures decode their hex digits as they arrive.
struct PictBuilder {
    std::shared_ptr<model::PictureObject> pict = std::make_shared<model::PictureObject>();
    int nibble = -1;
    void hex(std::string_view text) {
        static const auto table = [] {
            std::array<int8_t, 256> t{};
            t.fill(-1);
            for (int c = 0; c < 10; ++c)
                t[size_t('0' + c)] = int8_t(c);
            for (int c = 0; c < 6; ++c) {
                t[size_t('a' + c)] = int8_t(10 + c);
                t[size_t('A' + c)] = int8_t(10 + c);
            }
            return t;
        }();
        QByteArray& data = pict->data;
        for (char ch : text) {
            const int v = table[static_cast<unsigned char>(ch)];
            if (v < 0)
                continue;
            if (nibble < 0) {
                nibble = v;
            } else {
                data.append(char(nibble * 16 + v));
                nibble = -1;
            }
        }
    }
};

struct FieldInfo {
    QString instruction;
    model::KeptRtf kept;         // the instruction group as read
    bool hasInstruction = false; // a field has one instruction; later ones are skipped
};

// Where a control word the reader does not act on belongs.
enum class WordHome : uint8_t {
    Drop,      // revision-save ids and the like: nothing to keep
    Document,  // document formatting (page size, margins, footnote options ...)
    Section,   // section formatting
    Paragraph, // paragraph properties (borders, shading, widow control ...)
    Row,       // table row and cell definition
    Border,    // a border's style, width or colour: belongs to the side named before it
    Character, // character properties
    Mark,      // a special character with a meaning of its own (\chatn, \chpgn ...)
};
WordHome homeOfWord(std::string_view word);
// Where a destination group the reader does not act on belongs.
enum class GroupHome : uint8_t { Tables, Document, Section, Text, Regenerated };
GroupHome homeOfGroup(std::string_view word);

// A group being kept as it is read: every token inside it is recorded until it closes.
struct Capture {
    enum Route : uint8_t { Tables, Document, Section, Text, Field, FieldInst, ListLevel };
    size_t level = 0; // the size of the state stack while the group is open
    Route route = Text;
    QByteArray bytes;
    int64_t textAt = 0;    // body length when the group opened (fields)
    int64_t anchorsAt = 0; // kept content anchored in the text when the group opened
    int64_t breaksAt = 0;  // paragraph, cell and row ends when the group opened
};

// A list level group as read without what the model holds of it.
QByteArray levelExtras(const QByteArray& rtf);

// The character a control word stands for, or a null character.
QChar charOfKeyword(Kw kw);

class Reader {
public:
    Reader(ByteSource& in, model::Document& out, const ReadOptions& options)
        : tok_(in), doc_(out), builder_(out), options_(options) {
        states_.reserve(64);
        states_.push_back(baseState());
    }

    ReadResult run();

private:
    GroupState baseState() const {
        GroupState s;
        s.cf = plainFormat();
        s.codePage = docCodePage_;
        return s;
    }
    CharFormat plainFormat() const {
        CharFormat cf;
        cf.height = 240;
        cf.face = QStringLiteral("Times New Roman");
        auto it = fonts_.constFind(defaultFont_);
        if (it != fonts_.constEnd()) {
            cf.face = it->name;
            cf.charSet = it->charset;
            cf.pitchAndFamily = it->pitchAndFamily;
        }
        return cf;
    }
    GroupState& st() { return states_.back(); }

    void open();
    void close();
    void word(const Token& t);
    void symbol(char c);
    void text(std::string_view bytes);
    void hexByte(uint8_t b);

    // Text of the body.
    void addBytes(std::string_view bytes);
    void textInObject(std::string_view bytes);
    void decodePending();
    void put(QChar c);
    void put(QStringView s);
    void flushBody();
    void materialize();
    void keptAtMark();
    CharFormatId formatId();
    void endParagraph();
    // Tables.
    int tableLevel() const;
    void endCell(Kw kw);
    void endRow(Kw kw);
    void endTableParagraph(int level, model::TableMark mark, model::RowRef row);
    bool rowWord(const Token& t, bool border);
    model::TableRow& rowDef() { return st().nestProps ? nestRow_ : row_; }
    model::TableCell& cellDef() { return st().nestProps ? nestCell_ : cell_; }
    void insertObject(model::ObjectRef object);
    void beforeContent();

    // Text of the other destinations.
    QString* textTarget();
    void fontName(std::string_view bytes);
    void decodeFontName();
    void decodeFontAlternative();
    void colorText(std::string_view bytes);
    void infoToken(const Token& t);

    // Kept content.
    void record(const Token& t);
    void startCapture(Capture::Route route, std::string_view word, bool starred);
    void finishCapture(Capture&& c);
    // Whether text has begun (pending bytes decoded first: line ends alone are no text).
    bool bodyStarted() {
        decodePending();
        return builder_.length() > 0 || !body_.isEmpty() || pendingPar_;
    }
    int64_t bodyLength() const { return builder_.length() + body_.size() + pendingBytes_.size(); }
    bool keepWord(const Token& t, Kw kw);
    void keepGroup(const Token& t, bool starred);
    void keepIn(model::KeptRtf& target, const Token& t);
    void keepSection(const QByteArray& bytes);
    void anchor(model::KeptItem item);
    model::KeptRtf kept(QByteArray bytes) const { return {std::move(bytes), source_}; }

    void setDest(Dest d) { st().dest = d; }
    void charWord(Kw kw, const Token& t);
    void paraWord(Kw kw, const Token& t);
    ParaFormat resolvedParagraph();
    void applyPn(GroupState& target);
    // Lists (RtfReaderLists.cpp).
    bool listWord(Kw kw, const Token& t);
    void listGroupClosed(const GroupState& closed, const GroupState& parent);
    model::ListRef listFor(int ls);
    model::ListLevel levelOf(const ListLevelInfo& info) const;
    bool symbolFont(int font) const;
    void applyList(ParaFormat& pf);
    void fontSelected(int number);
    void fontSelected(GroupState& s, int number);
    void finishGroup(const GroupState& closed, GroupState& parent);

    Tokenizer tok_;
    model::Document& doc_;
    model::DocumentBuilder builder_;
    ReadOptions options_;
    CodePageDecoder decoder_;
    std::vector<GroupState> states_;
    int overflowDepth_ = 0;
    bool star_ = false;
    bool groupFresh_ = false; // no control word or text yet in the group just opened
    bool hexCrEnded_ = false; // the last token was a \'0d that ended a paragraph
    int skipFallback_ = 0;

    int docCodePage_ = 1252;
    int defaultFont_ = -1;
    QHash<int, FontInfo> fonts_;
    int currentFont_ = -1;
    QByteArray fontNameBytes_;
    QByteArray fontAlternativeBytes_;
    QString fontAlternativeText_;
    QString fontNameText_;
    std::vector<std::pair<bool, COLORREF>> colors_; // (automatic, value)
    int red_ = -1, green_ = -1, blue_ = -1;
    QHash<int, StyleInfo> styles_;
    int styleNumber_ = 0;
    bool paraStyle_ = true;
    QByteArray styleName_;
    QByteArray info_;

    QByteArray pendingBytes_;
    QString decoded_; // decodePending's output, reused
    int pendingCodePage_ = 1252;
    int8_t pendingSymbolFont_ = -1;
    QString body_;
    CharFormatId bodyFormat_ = 0;
    bool pendingPar_ = false;
    ParaFormatId pendingParFormat_ = 0;
    CharFormatId pendingMarkFormat_ = 0;
    bool pageBreak_ = false;

    // The row definitions being read: of the outer table, and inside \nesttableprops of a
    // nested one; the cell being defined; the border the next border words describe.
    model::TableRow row_, nestRow_;
    model::TableCell cell_, nestCell_;
    model::TableBorder* border_ = nullptr;
    model::KeptRtf* borderKept_ = nullptr; // where that border's unknown words are kept

    int tabKind_ = 0;
    int tabLeader_ = 0;
    int slValue_ = 0;
    bool slSeen_ = false;

    std::vector<FieldInfo> fields_;
    // Footnote and endnote marks are numbered as the document asks; the counts are of the
    // notes numbered so far in the current run of numbers. Endnotes are numbered in lower roman
    // unless the document says otherwise, as word processors number them.
    NoteNumbering footNumbering_;
    NoteNumbering endNumbering_{.format = model::ListFormat::LowerRoman};
    int32_t footnotes_ = 0;
    int32_t endnotes_ = 0;
    int32_t footnoteMarks_ = 0; // automatic footnote marks read, never counted again
    QString nextFootnoteMark() {
        const size_t mark = size_t(footnoteMarks_++);
        const int32_t n = footnotes_++;
        return noteMarkText(footNumbering_, mark < options_.footnoteNumbers.size()
                                                ? options_.footnoteNumbers[mark]
                                                : n);
    }

    // Numbering in the old form, gathered while its group is open.
    ParaFormat pn_;
    QString pnBefore_, pnAfter_;
    int pnType_ = 0;
    bool pnNoNumber_ = false; // a paragraph that continues a list without a number
    int pnFont_ = -1;

    // Lists in the newer form.
    QHash<int, std::vector<ListLevelInfo>> lists_;
    std::vector<ListLevelInfo> listLevels_;
    ListLevelInfo level_;
    int listId_ = 0;
    QHash<int, ListOverrideInfo> overrides_;
    ListOverrideInfo override_;
    int overrideLs_ = 0;
    QString levelText_;
    QHash<int, model::ListRef> resolvedLists_;  // by \ls; null for one that does not resolve
    QHash<int, model::ListRef> unchangedLists_; // by \listid: the list its plain references share
    model::ListRef lastParaList_;               // the list of the paragraph read last
    QString listTextRead_;          // the text of the \listtext or \pntext group being read
    bool listTextSymbol_ = false;   // that group chose a symbol font
    QString listText_;              // the label stored for the paragraph being read
    bool listTextIsSymbol_ = false; // and whether it was in a symbol font

    std::vector<PictBuilder> picts_;
    std::vector<std::shared_ptr<model::OleObjectData>> objects_;
    PictBuilder objectData_; // collects the data of the object being read
    QString objText_;

    // Kept content.
    std::vector<Capture> captures_;
    std::shared_ptr<model::KeptSource> source_ = std::make_shared<model::KeptSource>();
    model::DocumentKept kept_;
    bool styleSheetSeen_ = false;
    bool paraSeen_ = false;     // a \pard was met: unknown words now describe text
    bool sectionBreak_ = false; // a \sect waits for its paragraph mark
    QByteArray section_;        // what followed that \sect: the next section's formatting
    WordHome borderHome_ = WordHome::Paragraph;
    int64_t chftnEnd_ = -1; // the body length after the last footnote reference number
    int32_t chftnLength_ = 0;
    int32_t unreadable_ = 0;
    int64_t anchors_ = 0;                     // kept content anchored in the text so far
    int64_t breaks_ = 0;                      // paragraph, cell and row ends so far
    std::vector<model::KeptRef> pendingKept_; // kept content waiting for the next paragraph
};

} // namespace richedit::rtf::detail
