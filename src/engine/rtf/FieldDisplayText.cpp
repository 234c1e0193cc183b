/*
 * Turns a field instruction into the text shown for it. instructionWords splits the instruction
 * into words, and the first word, in any case, picks the kind. GOTOBUTTON and MACROBUTTON return
 * what follows their first two words with its spacing kept, through textAfterWords. EQ removes its
 * general \* switches and runs the recursive Equation parser. SYMBOL decodes a character code and
 * maps codes of symbol fonts through SymbolFonts. Every other kind gives a null string.
 */
#include "engine/rtf/FieldDisplayText.h"

#include "engine/rtf/SymbolFonts.h"

#include <QRegularExpression>
#include <QStringList>

namespace richedit::rtf {

namespace {

// The instruction's words: quoted arguments are one word without their quotes.
QStringList instructionWords(const QString& instruction) {
    // A quote toggles quoting and always opens a word, so "" yields an empty word. An unclosed
    // quote runs to the end. For example, SYMBOL 183 \f "Symbol" gives SYMBOL, 183, \f, Symbol.
    QStringList words;
    QString word;
    bool quoted = false, inWord = false;
    for (qsizetype i = 0; i < instruction.size(); ++i) {
        const QChar c = instruction[i];
        if (c == u'"') {
            quoted = !quoted;
            inWord = true;
            continue;
        }
        if (!quoted && c.isSpace()) {
            if (inWord)
                words << word;
            word.clear();
            inWord = false;
            continue;
        }
        word += c;
        inWord = true;
    }
    if (inWord)
        words << word;
    return words;
}

// The text after the field's first `skip` words, with the spacing it had.
QString textAfterWords(const QString& instruction, int skip) {
    // Each skipped word is either a quoted run up to its closing quote, or everything up to the
    // next space. An unclosed quote consumes the rest. MACROBUTTON NoMacro Click here with skip 2
    // gives "Click here".
    qsizetype i = 0;
    const qsizetype n = instruction.size();
    for (int w = 0; w < skip; ++w) {
        while (i < n && instruction[i].isSpace())
            ++i;
        if (i < n && instruction[i] == u'"') {
            const qsizetype end = instruction.indexOf(u'"', i + 1);
            i = end < 0 ? n : end + 1;
        } else {
            while (i < n && !instruction[i].isSpace())
                ++i;
        }
    }
    return instruction.mid(i).trimmed();
}

// An equation as plain text. Each element (\o, \s, \f, \r, \b, \x, \i, \l, \a, \d) comes with
// option switches and a list of arguments in parentheses; an overstrike shows its last argument
// (in \o\ad(ruby,base) the base), a displacement nothing, the others their arguments in turn.
class Equation {
public:
    // s_ is a reference, so the string must outlive the parser. In fieldDisplayText the local
    // equation does.
    explicit Equation(const QString& text) : s_(text) {}

    QString parse() { return sequence(false, 0); }

private:
    // The limit bounds the recursion through sequence, element and arguments, so deeply nested
    // parentheses cannot grow the stack without end.
    static constexpr int kMaxDepth = 32;

    bool at(QChar c) const { return i_ < s_.size() && s_[i_] == c; }
    bool atLetter() const { return i_ < s_.size() && s_[i_].isLetter(); }

    QString sequence(bool inArguments, int depth) {
        QString out;
        while (i_ < s_.size()) {
            const QChar c = s_[i_];
            // Inside arguments, a closing parenthesis, comma or semicolon is left for arguments to
            // consume. At the top level, a comma is kept as text.
            if (inArguments && (c == u')' || c == u',' || c == u';'))
                break;
            if (c == u'\\') {
                ++i_;
                if (atLetter())
                    out += element(depth);
                else if (i_ < s_.size())
                    out += s_[i_++]; // an escaped character: \, \( \) \\ stand for themselves
                continue;
            }
            if (c == u'(') {
                // Bare parentheses group their contents, and the arguments are joined with nothing
                // between them.
                out += arguments(depth).join(QString());
                continue;
            }
            if (!inArguments && c == u')') {
                ++i_; // an unmatched parenthesis
                continue;
            }
            out += c;
            ++i_;
        }
        return out;
    }

    QString name() {
        const qsizetype from = i_;
        while (atLetter())
            ++i_;
        return s_.mid(from, i_ - from).toLower();
    }

    QString element(int depth) {
        // The element's name is lowercased, so \O and \o are read alike.
        const QString kind = name();
        // Option switches: \up 8, \ad, \lc\{ ...
        for (;;) {
            qsizetype j = i_;
            while (j < s_.size() && s_[j] == u' ')
                ++j;
            if (j + 1 >= s_.size() || s_[j] != u'\\' || !s_[j + 1].isLetter())
                break;
            i_ = j + 1;
            const QString option = name();
            // Bracket options name one character after them, possibly escaped. In \lc\{ both the
            // backslash and the brace are skipped.
            if (option == u"lc" || option == u"rc" || option == u"bc" || option == u"fc" ||
                option == u"vc") {
                if (at(u'\\'))
                    ++i_;
                if (i_ < s_.size())
                    ++i_; // the bracket or character the option names
            }
            while (at(u' '))
                ++i_;
            while (i_ < s_.size() && (s_[i_].isDigit() || s_[i_] == u'-'))
                ++i_;
        }
        while (at(u' '))
            ++i_;
        // An element without an argument list shows nothing.
        if (!at(u'('))
            return QString();
        const QStringList args = arguments(depth);
        // \o\ad(a,b) gives "b", and \f(1,2) gives "12".
        if (kind == u"o")
            return args.isEmpty() ? QString() : args.last();
        if (kind == u"d")
            return QString();
        return args.join(QString());
    }

    QStringList arguments(int depth) {
        QStringList args;
        // The caller has checked that i_ is at '('. A comma or semicolon starts each further
        // argument.
        ++i_; // the opening parenthesis
        if (depth >= kMaxDepth) {
            // Too deep to be an equation anyone wrote: skip to the closing parenthesis.
            while (i_ < s_.size() && !at(u')'))
                ++i_;
        } else {
            for (;;) {
                args << sequence(true, depth + 1);
                if (at(u',') || at(u';')) {
                    ++i_;
                    continue;
                }
                break;
            }
        }
        if (at(u')'))
            ++i_;
        return args;
    }

    const QString& s_;
    qsizetype i_ = 0;
};

QString symbolText(const QStringList& words) {
    if (words.size() < 2)
        return QString();
    bool ok = false;
    const QString code = words[1];
    // The code is decimal or 0x-prefixed hex, so 0xF041 and 61505 name the same value.
    uint value = code.startsWith(u"0x", Qt::CaseInsensitive) ? code.mid(2).toUInt(&ok, 16)
                                                             : code.toUInt(&ok, 10);
    if (!ok || value == 0 || value > 0x10FFFF)
        return QString();
    QString face;
    bool unicode = false;
    for (qsizetype w = 2; w < words.size(); ++w) {
        if (words[w].compare(u"\\f", Qt::CaseInsensitive) == 0 && w + 1 < words.size())
            face = words[++w];
        else if (words[w].compare(u"\\u", Qt::CaseInsensitive) == 0)
            unicode = true;
    }
    const SymbolFont font = symbolFontOf(face);
    // Codes up to 0xFF in a symbol font are mapped through symbolFontChar. Codes from 0xF020 to
    // 0xF0FF first lose 0xF000, so 0xF041 is mapped as byte 0x41.
    if (!unicode && value <= 0xFF && font != SymbolFont::Other)
        value = uint(symbolFontChar(font, uint8_t(value)));
    else if (!unicode && value >= 0xF020 && value <= 0xF0FF && font != SymbolFont::Other)
        value = uint(symbolFontChar(font, uint8_t(value - 0xF000)));
    // Surrogate halves and control characters below 0x20 give a null string.
    if ((value >= 0xD800 && value <= 0xDFFF) || value < 0x20)
        return QString();
    const auto c = char32_t(value);
    return QString::fromUcs4(&c, 1);
}

} // namespace

QString fieldDisplayText(const QString& instruction) {
    const QStringList words = instructionWords(instruction);
    if (words.isEmpty())
        return QString();
    const QString kind = words[0].toUpper();
    if (kind == u"GOTOBUTTON" || kind == u"MACROBUTTON")
        return textAfterWords(instruction, 2);
    if (kind == u"EQ") {
        // General switches (\* jc2, \* "Font:Mincho", \* MERGEFORMAT) format the result.
        static const QRegularExpression general(QStringLiteral("\\\\\\*\\s*(\"[^\"]*\"|\\S+)"));
        QString equation = textAfterWords(instruction, 1);
        equation.remove(general);
        // Trimming removes the spaces left where switches were taken out.
        return Equation(equation).parse().trimmed();
    }
    if (kind == u"SYMBOL")
        return symbolText(words);
    return QString();
}

} // namespace richedit::rtf
