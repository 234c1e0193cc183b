/*
 * Turns a stream of RTF tokens into a document. run() pulls each token, copies it into any open
 * capture, and hands it to open(), close(), word(), symbol(), hexByte() or text(). A stack of
 * group states (states_, top reached through st()) holds each open group's formatting, code page
 * and destination. Body bytes gather in pendingBytes_ while the code page and symbol font stay the
 * same, are decoded into body_, and go to builder_ as one run per format. Each paragraph mark is
 * held pending until more content follows, so the last one can become the final mark. Other
 * destinations fill their own buffers, which finishGroup() turns into fonts, styles, pictures,
 * objects or info when their group closes.
 */
#include "engine/rtf/RtfReader.h"

#include "engine/rtf/RtfReaderState.h"

#include <algorithm>
#include <utility>

namespace richedit::rtf {

namespace detail {
// ---- Groups ----

void Reader::open() {
    // Text read so far belongs to the outer group's code page and format, so it is decoded and
    // emitted before the new group can change either.
    flushBody();
    // A count of fallback bytes still to skip does not carry across a brace.
    skipFallback_ = 0;
    // Past kMaxDepth no state is pushed. overflowDepth_ counts the opens so that close() can match
    // them, and unreadable_ grows only when the count leaves 0, once for each outermost group that
    // is too deep.
    if (int(states_.size()) >= kMaxDepth) {
        if (overflowDepth_++ == 0)
            ++unreadable_; // too deep to read: its content is skipped and cannot be saved
        return;
    }
    // Only a \* that comes right after this brace marks a destination; run() clears the flag at
    // the first hex byte or at text other than line ends.
    groupFresh_ = true;
    // The new group starts as a copy of its parent's state.
    GroupState next = st();
    // Holds only for a style entry: the parent is the style sheet and the grandparent is not, so
    // groups nested deeper inside an entry keep what the entry set.
    if (next.dest == Dest::StyleSheet &&
        (states_.size() < 2 || states_[states_.size() - 2].dest != Dest::StyleSheet)) {
        // A style's definition starts from the document's defaults, not from the formatting
        // in effect where the style sheet happens to stand.
        next.cf = plainFormat();
        // Cleared first because fontSelected() changes nothing when the default font is not in the
        // table.
        next.symbolFont = next.symbolChars = -1;
        fontSelected(next, defaultFont_); // the default font reads the style's characters
        next.pf = ParaFormat{};
    }
    // Set for any group opened inside the font table, so that finishGroup() can end a name that
    // has no closing ';'.
    next.fontEntry = false;
    if (next.dest == Dest::FontTable)
        next.fontEntry = true;
    states_.push_back(std::move(next));
    star_ = false;
}

void Reader::close() {
    // The closing group's text must reach the builder while that group's format and code page are
    // still on top.
    flushBody();
    skipFallback_ = 0;
    star_ = false;
    // A brace matching an open past kMaxDepth pops nothing, because that open pushed no state.
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    // The root state is never popped.
    if (states_.size() <= 1)
        return; // an unmatched closing brace
    // A capture whose level equals the stack size began with the group now closing, so it ends
    // here, before that group's state is popped.
    if (!captures_.empty() && captures_.back().level == states_.size()) {
        Capture c = std::move(captures_.back());
        captures_.pop_back();
        finishCapture(std::move(c));
    }
    // The state is moved off the stack first, so that finishGroup() sees the parent as st().
    GroupState closed = std::move(states_.back());
    states_.pop_back();
    finishGroup(closed, st());
}

void Reader::finishGroup(const GroupState& closed, GroupState& parent) {
    // Fields end with their group.
    while (int(fields_.size()) > parent.fieldLevel && closed.fieldLevel > parent.fieldLevel)
        fields_.pop_back();
    switch (closed.dest) {
    case Dest::FontTable:
        // Passing ";" sends an entry that lacks its terminator through fontName()'s end-of-name
        // path.
        if (closed.fontEntry && (!fontNameBytes_.isEmpty() || !fontNameText_.isEmpty()))
            fontName(";");
        break;
    case Dest::FontAlternative:
        // Only an alternative directly inside the font table, with a font current, names that
        // font's alternative.
        if (parent.dest == Dest::FontTable && currentFont_ >= 0) {
            decodeFontAlternative();
            // Control characters, object characters and the table's separator are no part of
            // a name.
            QString name;
            for (QChar ch : std::as_const(fontAlternativeText_))
                if (ch.unicode() >= 0x20 && ch != u';' && ch != QChar(model::kObjectChar))
                    name.append(ch);
            fonts_[currentFont_].alternative = name.trimmed();
        }
        // Both buffers are emptied in every case, so an alternative that was not used does not run
        // into the next one.
        fontAlternativeBytes_.clear();
        fontAlternativeText_.clear();
        break;
    case Dest::StyleSheet:
        // A style entry ends. When paraStyle_ is false its definition is dropped, and the name,
        // the number and the flag are reset for the next entry either way.
        if (parent.dest == Dest::StyleSheet && (!styleName_.isEmpty() || styleNumber_ != 0)) {
            if (paraStyle_) {
                StyleInfo style;
                style.pf = closed.pf;
                style.cf = closed.cf;
                style.codePage = closed.codePage;
                style.symbolFont = closed.symbolFont;
                style.symbolChars = closed.symbolChars;
                style.ls = closed.ls;
                style.ilvl = closed.ilvl;
                QString name;
                decoder_.decode(styleName_, closed.codePage, name);
                style.name = name.trimmed();
                // The ';' that ends the entry is trimmed with the whitespace around it.
                if (style.name.endsWith(u';'))
                    style.name.chop(1);
                const QString lower = style.name.toLower();
                // Case does not matter, and mid(8) skips "heading ". For example, "Heading 2"
                // gives level 2, pf.style -3, and headingStyles[2] takes the style's number.
                if (lower.startsWith(u"heading ")) {
                    bool ok = false;
                    const int level = lower.mid(8).toInt(&ok);
                    if (ok && level >= 1 && level <= 9) {
                        style.pf.style = int16_t(-1 - level);
                        source_->headingStyles[size_t(level)] = styleNumber_;
                    }
                }
                styles_.insert(styleNumber_, style);
            }
            styleName_.clear();
            styleNumber_ = 0;
            paraStyle_ = true;
        }
        break;
    case Dest::Info:
        // infoToken() leaves out closing braces, so each one is added here. The bytes go to the
        // document only once the outermost Info group closes.
        info_.append('}');
        if (parent.dest != Dest::Info)
            doc_.setInfoGroup(info_);
        break;
    case Dest::Pn:
        // Applied once, when the outermost Pn group closes.
        if (parent.dest != Dest::Pn)
            applyPn(parent);
        break;
    case Dest::LevelText:
    case Dest::LevelNumbers:
    case Dest::ListLevel:
    case Dest::List:
    case Dest::ListOverride:
    case Dest::LfoLevel:
    case Dest::ListText:
        listGroupClosed(closed, parent);
        break;
    case Dest::Pict:
        // Only the outermost picture group takes a picture off picts_. Inside an object result
        // only the first picture is kept. In the body, a known format is inserted and an unknown
        // one counts as unreadable unless a capture is open.
        if (parent.dest != Dest::Pict && !picts_.empty()) {
            auto pict = picts_.back().pict;
            picts_.pop_back();
            if (parent.dest == Dest::ObjResult && !objects_.empty()) {
                if (!objects_.back()->result)
                    objects_.back()->result = pict;
            } else if (parent.dest == Dest::Body) {
                if (pict->format != model::PictureFormat::Unknown)
                    insertObject(pict);
                else if (captures_.empty())
                    ++unreadable_; // a picture in a format that cannot be kept
                // (inside kept content, such as a field kept whole, it is written back with it)
            }
        }
        break;
    case Dest::ObjData:
        // The object's data was decoded from hex through objectData_, in the same way as a
        // picture's.
        if (parent.dest == Dest::Object && !objects_.empty())
            objects_.back()->data.append(objectData_.pict->data);
        break;
    case Dest::ObjClass:
    case Dest::ObjName:
        if (parent.dest == Dest::Object && !objects_.empty())
            (closed.dest == Dest::ObjClass ? objects_.back()->className : objects_.back()->name) =
                objText_.trimmed().toUtf8();
        break;
    case Dest::Object:
        // Nested object groups pop nothing. An object is inserted only when its group stands in
        // the body; anywhere else it is popped and dropped.
        if (parent.dest != Dest::Object && !objects_.empty()) {
            auto obj = objects_.back();
            objects_.pop_back();
            if (parent.dest == Dest::Body)
                insertObject(obj);
        }
        break;
    default:
        break;
    }
}

// ---- Body text ----

CharFormatId Reader::formatId() {
    // A field's format takes precedence over a link, so inside a field the link is ignored. Equal
    // formats intern to the same id.
    const GroupState& s = st();
    if (!s.field.empty()) {
        CharFormat inField = s.cf;
        inField.field = s.field;
        return doc_.charFormats().intern(inField);
    }
    if (s.link.isEmpty())
        return doc_.charFormats().intern(s.cf);
    CharFormat linked = s.cf;
    linked.effects |= CFE_LINK;
    linked.linkTarget = s.link;
    return doc_.charFormats().intern(linked);
}

void Reader::addBytes(std::string_view bytes) {
    // A change of code page or font decodes the earlier bytes first, so each run is decoded with
    // its own code page. For example, bytes in 1252 followed by a switch to a 1251 font are split
    // into two runs.
    if (pendingBytes_.size() &&
        (pendingCodePage_ != st().codePage || pendingSymbolFont_ != st().symbolFont))
        decodePending();
    pendingCodePage_ = st().codePage;
    pendingSymbolFont_ = st().symbolFont;
    pendingBytes_.append(bytes.data(), qsizetype(bytes.size()));
}

void Reader::decodePending() {
    if (pendingBytes_.isEmpty())
        return;
    // Both buffers keep their capacity from one run of text to the next.
    QString& decoded = decoded_;
    decoded.resize(0);
    // Symbol fonts map byte by byte, and only in the body; bytes below 0x20 keep their value so
    // that control characters survive.
    if (pendingSymbolFont_ >= 0 && st().dest == Dest::Body) {
        for (char b : std::as_const(pendingBytes_)) {
            const char32_t c = symbolFontChar(SymbolFont(pendingSymbolFont_), uint8_t(b));
            if (uint8_t(b) < 0x20)
                decoded.append(QChar(char16_t(uint8_t(b)))); // control bytes stay themselves
            else
                decoded.append(QString::fromUcs4(&c, 1));
        }
    } else {
        decoder_.decode(pendingBytes_, pendingCodePage_, decoded);
    }
    pendingBytes_.resize(0);
    // Outside the body, the decoded text goes to the destination's buffer. A destination with no
    // buffer that is not the body drops it.
    if (QString* target = textTarget()) {
        target->append(decoded);
        return;
    }
    // The text is checked against the current top state, not the state in effect when the bytes
    // were added.
    if (st().dest == Dest::Body) {
        // Paragraph marks and object characters come only from their control words.
        decoded.removeIf(
            [](QChar c) { return c == u'\r' || c == u'\n' || c == QChar(model::kObjectChar); });
        put(QStringView(decoded));
    }
}

void Reader::beforeContent() {
    materialize();
}

void Reader::put(QChar c) {
    put(QStringView(&c, 1));
}

void Reader::put(QStringView s) {
    if (s.isEmpty() || st().dest != Dest::Body)
        return;
    // The first character of a run brings out any pending paragraph mark and fixes the run's
    // format, so a format change must flush before it can take effect.
    if (body_.isEmpty()) {
        materialize();
        bodyFormat_ = formatId();
    }
    body_.append(s);
}

void Reader::flushBody() {
    // Pending bytes are decoded first so that they join body_ before it is emitted.
    decodePending();
    if (body_.isEmpty())
        return;
    builder_.text(body_, bodyFormat_);
    body_.clear();
}

void Reader::materialize() {
    // A mark held pending is emitted only once something follows it, so that run() can hand the
    // document's last mark to finish() instead.
    if (!pendingPar_)
        return;
    pendingPar_ = false;
    keptAtMark();
    builder_.endParagraph(pendingParFormat_, pendingMarkFormat_);
    // Kept items gathered after the mark follow it.
    for (model::KeptRef& item : pendingKept_)
        builder_.kept(std::move(item));
    pendingKept_.clear();
}

void Reader::keptAtMark() {
    // The section break item is written from section_ bytes, which are emptied, right before the
    // paragraph end that closes the section.
    if (!sectionBreak_)
        return;
    // The section ends with this paragraph mark; what followed \sect is the next section's.
    sectionBreak_ = false;
    model::KeptItem item;
    item.kind = model::KeptItem::SectionBreak;
    item.content = kept(std::exchange(section_, QByteArray()));
    builder_.kept(std::make_shared<const model::KeptItem>(std::move(item)));
}

void Reader::insertObject(model::ObjectRef object) {
    // Text before the object is emitted and any pending mark is brought out, so the object lands
    // in order with the current format.
    flushBody();
    beforeContent();
    builder_.object(std::move(object), formatId());
}

ParaFormat Reader::resolvedParagraph() {
    GroupState& s = st();
    // plainRtf starts from a default paragraph and skips lists.
    ParaFormat pf = options_.plainRtf ? ParaFormat{} : s.pf;
    // A page break request is used by one paragraph only.
    if (pageBreak_) {
        pf.effects |= PFE_PAGEBREAKBEFORE;
        pageBreak_ = false;
    }
    if (!options_.plainRtf)
        applyList(pf);
    // Table fields are set again from the current table level, and PFE_TABLE is set only when the
    // level is above 0.
    const int level = tableLevel();
    pf.tableLevel = uint8_t(level);
    pf.tableMark = model::TableMark::None;
    pf.row = {};
    if (level > 0)
        pf.effects |= PFE_TABLE;
    else
        pf.effects &= ~PFE_TABLE;
    return pf;
}

void Reader::endParagraph() {
    // The previous pending mark is brought out before this one is held. With two \par in a row,
    // the first is emitted when the second ends.
    flushBody();
    materialize();
    const ParaFormat pf = resolvedParagraph();
    lastParaList_ = pf.list;
    listText_.clear();
    pendingParFormat_ = doc_.paraFormats().intern(pf);
    pendingMarkFormat_ = doc_.charFormats().intern(st().cf); // a link ends with its paragraph
    pendingPar_ = true;
}

// ---- Other destinations ----

QString* Reader::textTarget() {
    switch (st().dest) {
    case Dest::FieldInst:
        // Null when no field is open, so the instruction text is dropped.
        return fields_.empty() ? nullptr : &fields_.back().instruction;
    case Dest::PnTextBefore:
        return &pnBefore_;
    case Dest::PnTextAfter:
        return &pnAfter_;
    case Dest::LevelText:
        return &levelText_;
    case Dest::ListText:
        return &listTextRead_;
    case Dest::ObjClass:
    case Dest::ObjName:
        return &objText_;
    default:
        return nullptr;
    }
}

void Reader::fontName(std::string_view bytes) {
    // Bytes gather until a ';' and are then decoded with the current font's code page, so one
    // chunk of text can end one name and start the next.
    for (char c : bytes) {
        if (c != ';') {
            fontNameBytes_.append(c);
            continue;
        }
        decodeFontName();
        if (currentFont_ >= 0) {
            // Control characters and object characters (which stand for nothing outside the
            // text) are no part of a name.
            QString name;
            for (QChar ch : std::as_const(fontNameText_))
                if (ch.unicode() >= 0x20 && ch != QChar(model::kObjectChar))
                    name.append(ch);
            fonts_[currentFont_].name = name.trimmed();
        }
        fontNameText_.clear();
    }
}

void Reader::decodeFontAlternative() {
    const FontInfo& font = fonts_[currentFont_];
    // The font's own code page comes first, then its character set's, then the document's.
    const int cp = font.codePage ? font.codePage : codePageOfCharset(font.charset);
    decoder_.decode(fontAlternativeBytes_, cp ? cp : docCodePage_, fontAlternativeText_);
    fontAlternativeBytes_.clear();
}

void Reader::decodeFontName() {
    const FontInfo& font = fonts_[currentFont_];
    const int cp = font.codePage ? font.codePage : codePageOfCharset(font.charset);
    decoder_.decode(fontNameBytes_, cp ? cp : docCodePage_, fontNameText_);
    fontNameBytes_.clear();
}

void Reader::colorText(std::string_view bytes) {
    for (char c : bytes) {
        if (c != ';')
            continue;
        // Each ';' ends an entry. An entry with no component set is the automatic color, and any
        // component that is missing counts as 0: "\red255;" gives RGB(255, 0, 0).
        if (red_ < 0 && green_ < 0 && blue_ < 0)
            colors_.push_back({true, 0});
        else
            colors_.push_back({false, RGB(uint8_t(std::max(red_, 0)), uint8_t(std::max(green_, 0)),
                                          uint8_t(std::max(blue_, 0)))});
        // The components reset to "not given" for the next entry.
        red_ = green_ = blue_ = -1;
    }
}

void Reader::infoToken(const Token& t) {
    switch (t.kind) {
    case Token::Open:
        info_.append('{');
        break;
    case Token::Close:
        break; // the closing brace is added when the group ends
    case Token::Word:
        // The space after each word keeps the text that follows from running into it.
        info_.append('\\').append(t.word.data(), qsizetype(t.word.size()));
        if (t.hasParam)
            info_.append(QByteArray::number(t.param));
        info_.append(' ');
        break;
    case Token::Symbol:
        info_.append('\\').append(t.symbol);
        break;
    case Token::Hex:
        // Hex is written with two lower-case digits: 0x9 becomes "\'09".
        info_.append("\\'").append(QByteArray::number(t.hex, 16).rightJustified(2, '0'));
        break;
    case Token::Text:
        info_.append(t.text.data(), qsizetype(t.text.size()));
        break;
    case Token::End:
        break;
    }
}

void Reader::fontSelected(int number) {
    fontSelected(st(), number);
}

void Reader::fontSelected(GroupState& s, int number) {
    const auto it = fonts_.constFind(number);
    // An unknown font number leaves the state as it is.
    if (it == fonts_.constEnd())
        return;
    s.cf.face = it->name;
    s.cf.faceAlternative = it->alternative;
    s.cf.charSet = modelCharset(it->charset);
    s.cf.pitchAndFamily = it->pitchAndFamily;
    const int cp = it->codePage ? it->codePage : codePageOfCharset(it->charset);
    s.codePage = cp ? cp : docCodePage_;
    // A font of the symbol character set: its bytes are symbols. Symbol and Wingdings named
    // with another set still give their symbols to the private-use characters written for them.
    const SymbolFont symbol = symbolFontOf(it->name);
    // symbolFont applies only to character set 2. symbolChars also covers a recognised symbol font
    // named with another character set.
    s.symbolFont = it->charset == 2 ? int8_t(symbol) : int8_t(-1);
    s.symbolChars = it->charset == 2 || symbol != SymbolFont::Other ? int8_t(symbol) : int8_t(-1);
}

// ---- Tokens ----

void Reader::text(std::string_view bytes) {
    // Fallback bytes are skipped first. For example, with a count of 1 and "ab", only "b" goes on.
    if (skipFallback_ > 0) {
        const size_t n = std::min<size_t>(size_t(skipFallback_), bytes.size());
        skipFallback_ -= int(n);
        bytes.remove_prefix(n);
        if (bytes.empty())
            return;
    }
    switch (st().dest) {
    case Dest::Body:
        addBytes(bytes);
        break;
    case Dest::FontTable:
        fontName(bytes);
        break;
    case Dest::FontAlternative:
        fontAlternativeBytes_.append(bytes.data(), qsizetype(bytes.size()));
        break;
    case Dest::ColorTable:
        colorText(bytes);
        break;
    case Dest::StyleSheet:
        // Text counts as a style name only inside an entry, never directly in the style sheet
        // group.
        if (states_.size() >= 2 && states_[states_.size() - 2].dest == Dest::StyleSheet)
            styleName_.append(bytes.data(), qsizetype(bytes.size()));
        break;
    case Dest::Pict:
        if (!picts_.empty())
            picts_.back().hex(bytes);
        break;
    case Dest::ObjData:
        if (!objects_.empty())
            objectData_.hex(bytes); // object data is hex, like a picture's
        break;
    case Dest::Object:
        textInObject(bytes);
        break;
    case Dest::FieldInst:
    case Dest::PnTextBefore:
    case Dest::PnTextAfter:
    case Dest::LevelText:
    case Dest::ListText:
    case Dest::ObjClass:
    case Dest::ObjName:
        addBytes(bytes);
        break;
    case Dest::LevelNumbers:
        level_.numbers.append(bytes.data(), qsizetype(bytes.size()));
        break;
    default:
        break;
    }
}

// Text an object group holds outside its data, class, name and result is body text that a
// damaged file put there; it is shown before the object, as other readers show it.
void Reader::textInObject(std::string_view bytes) {
    // A run of only spaces and tabs is dropped.
    if (bytes.find_first_not_of(" \t") == std::string_view::npos)
        return; // the space after a control word's parameter
    GroupState& s = st();
    // Routing the text to the body goes through a brief switch of destination. It is decoded
    // before the switch back because decodePending() checks the current destination.
    s.dest = Dest::Body;
    addBytes(bytes);
    decodePending();
    s.dest = Dest::Object;
}

void Reader::hexByte(uint8_t b) {
    if (skipFallback_ > 0) {
        --skipFallback_;
        return;
    }
    // A line end given as a byte (\'0d, \'0a) ends the paragraph; a CR LF pair ends one.
    const bool afterCr = hexCrEnded_;
    hexCrEnded_ = false;
    if ((b == 0x0d || b == 0x0a) && st().dest == Dest::Body) {
        if (b == 0x0a && afterCr)
            return;
        decodePending();
        endParagraph();
        hexCrEnded_ = b == 0x0d;
        return;
    }
    const char c = char(b);
    // Font names and style names take the byte directly; every other destination goes through
    // text().
    switch (st().dest) {
    case Dest::FontTable:
        fontName(std::string_view(&c, 1));
        break;
    case Dest::StyleSheet:
        styleName_.append(c);
        break;
    default:
        text(std::string_view(&c, 1));
        break;
    }
}

void Reader::symbol(char c) {
    if (st().dest == Dest::Info) {
        Token t;
        t.kind = Token::Symbol;
        t.symbol = c;
        infoToken(t);
        return;
    }
    // A \* later in a group marks nothing, so star_ is false there.
    if (c == '*') {
        // \* marks a destination only where a group opens; elsewhere it marks nothing.
        star_ = groupFresh_;
        return;
    }
    if (skipFallback_ > 0) {
        --skipFallback_;
        return;
    }
    // Escaped braces and backslashes are literal text for whatever destination is current.
    switch (c) {
    case '\\':
    case '{':
    case '}':
        text(std::string_view(&c, 1));
        return;
    default:
        break;
    }
    const QChar special = c == '~'   ? QChar(0x00A0)
                          : c == '-' ? QChar(0x00AD)
                          : c == '_' ? QChar(0x2011)
                                     : QChar();
    // Pending name bytes are decoded before the special character, so the name keeps its order.
    if (st().dest == Dest::FontTable && !special.isNull()) {
        decodeFontName();
        fontNameText_.append(special);
        return;
    }
    if (QString* target = textTarget(); target && !special.isNull()) {
        decodePending();
        target->append(special);
        return;
    }
    if (st().dest != Dest::Body)
        return;
    decodePending();
    switch (c) {
    case '~':
        put(QChar(0x00A0));
        break;
    case '-':
        put(QChar(0x00AD));
        break;
    case '_':
        put(QChar(0x2011));
        break;
    // Optional hyphens and index subentry marks add nothing to the text.
    case '|':
        break;
    case ':':
        break;
    default:
        break;
    }
}

ReadResult Reader::run() {
    ReadResult result;
    // Without a header nothing is read, and the message tells a failed source from input that is
    // not RTF.
    if (!tok_.hasRtfHeader()) {
        result.status = tok_.sourceFailed() ? ReadResult::SourceFailed : ReadResult::NotRtf;
        result.message = tok_.sourceFailed() ? u"The document could not be read."_qs
                                             : u"The document is not in Rich Text Format."_qs;
        return result;
    }
    Token t;
    // depth counts the stream's own braces, apart from states_, so the document's outer brace is
    // found even past kMaxDepth.
    int depth = 0;
    while (tok_.next(t)) {
        // Only back-to-back hex tokens count as a CR LF pair.
        if (t.kind != Token::Hex)
            hexCrEnded_ = false;
        if (t.kind == Token::Hex ||
            (t.kind == Token::Text && t.text.find_first_not_of("\r\n") != std::string_view::npos))
            groupFresh_ = false;
        switch (t.kind) {
        case Token::Open:
            ++depth;
            // A token is recorded before it is handled, so a capture holds its own opening brace
            // and, because close() ends it afterwards, its closing brace as well.
            if (overflowDepth_ == 0 && !captures_.empty())
                record(t);
            if (st().dest == Dest::Info && overflowDepth_ == 0)
                infoToken(t);
            open();
            break;
        case Token::Close:
            if (--depth <= 0)
                goto done; // the document's closing brace: the rest is not part of it
            if (overflowDepth_ == 0 && !captures_.empty())
                record(t);
            close();
            break;
        case Token::Word:
            // Words, symbols, hex and text inside a group that is too deep are not handled.
            if (overflowDepth_ == 0) {
                if (!captures_.empty())
                    record(t);
                word(t);
            }
            break;
        case Token::Symbol:
            if (overflowDepth_ == 0) {
                if (!captures_.empty())
                    record(t);
                symbol(t.symbol);
            }
            break;
        case Token::Hex:
            if (overflowDepth_ == 0) {
                if (!captures_.empty())
                    record(t);
                if (st().dest == Dest::Info)
                    infoToken(t);
                else
                    hexByte(t.hex);
            }
            break;
        case Token::Text:
            if (overflowDepth_ == 0) {
                if (!captures_.empty())
                    record(t);
                if (st().dest == Dest::Info)
                    infoToken(t);
                else
                    text(t.text);
            }
            break;
        case Token::End:
            break;
        }
    }
done:
    // A failed source after the header reports where reading stopped.
    if (tok_.sourceFailed()) {
        result.status = ReadResult::SourceFailed;
        result.message = u"The document could not be read to its end."_qs;
        result.offset = tok_.offset();
        return result;
    }
    // A truncated document ends where its text ends; groups it left open are kept as far as
    // they go. A style whose definition the input cut off counts as defined, as it does in what
    // we write back with its braces closed.
    while (overflowDepth_ == 0 && states_.size() > 2 && st().dest == Dest::StyleSheet &&
           states_[states_.size() - 2].dest == Dest::StyleSheet)
        close();
    while (!captures_.empty()) {
        Capture c = std::move(captures_.back());
        captures_.pop_back();
        // Braces that open groups, less those that close them; \{ and \} are text.
        qsizetype open = 0;
        for (qsizetype k = 0; k < c.bytes.size(); ++k) {
            if (c.bytes[k] == '\\')
                ++k;
            else if (c.bytes[k] == '{')
                ++open;
            else if (c.bytes[k] == '}')
                --open;
        }
        for (qsizetype k = 0; k < open; ++k)
            c.bytes.append('}');
        finishCapture(std::move(c));
    }
    flushBody();
    // The font and color tables are copied for kept content, which is then tied to them only when
    // it is not empty.
    for (auto it = fonts_.constBegin(); it != fonts_.constEnd(); ++it)
        source_->fonts.insert(it.key(), {it->name, modelCharset(it->charset), it->pitchAndFamily});
    for (const auto& [automatic, rgb] : colors_)
        source_->colors.push_back({automatic, uint32_t(rgb)});
    for (auto& k : {&kept_.tables, &kept_.format})
        if (!k->empty())
            k->source = source_;
    doc_.setKept(std::move(kept_));
    doc_.setUnreadableGroups(unreadable_);
    // A mark still pending becomes the final mark. Otherwise the final mark takes its formats from
    // the state in effect at the end.
    if (pendingPar_) {
        // The last paragraph mark of a document is the final mark.
        pendingPar_ = false;
        keptAtMark();
        for (model::KeptRef& item : pendingKept_)
            builder_.kept(std::move(item));
        pendingKept_.clear();
        builder_.finish(pendingParFormat_, pendingMarkFormat_);
    } else {
        builder_.finish(doc_.paraFormats().intern(resolvedParagraph()),
                        doc_.charFormats().intern(st().cf));
    }
    result.offset = tok_.offset();
    return result;
}

} // namespace detail

ReadResult readRtf(ByteSource& in, model::Document& out, const ReadOptions& options) {
    // Each call reads with a new Reader, so no state carries over from one call to the next.
    detail::Reader reader(in, out, options);
    return reader.run();
}

} // namespace richedit::rtf
