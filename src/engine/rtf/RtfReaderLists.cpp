// The reader's lists: the list table and its overrides, the old paragraph numbering groups, and
// the labels stored for readers that do not number.

#include "engine/model/ListNumbers.h"
#include "engine/rtf/RtfReaderState.h"

namespace richedit::rtf::detail {

namespace {

constexpr int kSymbolCharset = 2;

// Start numbers are kept within a range in which counting on cannot overflow.
int32_t startNumber(int64_t v) {
    return clamped(v, 0, 0x3FFFFFFF);
}

model::ListFollow followOf(int v) {
    switch (v) {
    case 1:
        return model::ListFollow::Space;
    case 2:
        return model::ListFollow::Nothing;
    default:
        return model::ListFollow::Tab;
    }
}

int16_t formatOfPn(int pnType) {
    switch (pnType) {
    case PFN_BULLET:
        return model::ListFormat::Bullet;
    case PFN_UCROMAN:
        return model::ListFormat::UpperRoman;
    case PFN_LCROMAN:
        return model::ListFormat::LowerRoman;
    case PFN_UCLETTER:
        return model::ListFormat::UpperLetter;
    case PFN_LCLETTER:
        return model::ListFormat::LowerLetter;
    default:
        return model::ListFormat::Decimal;
    }
}

// A bullet's text made of nothing but number places and full stops shows no bullet: the
// common bullet stands in for it.
bool showsNoBullet(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < model::kListLevels || c == u'.'; });
}

// A symbol font's characters as the bullets they show; other characters as they are.
QString bulletText(const QString& text, bool symbol) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xF020 && u <= 0xF0FF)
            out += model::symbolBullet(u);
        else if (symbol && !c.isSpace())
            out += model::symbolBullet(u);
        else
            out += c;
    }
    return out;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool startsGroup(const QByteArray& rtf, qsizetype at, const char* word) {
    const QByteArrayView w(word);
    return rtf.mid(at, w.size()) == w &&
           (at + w.size() >= rtf.size() || !isLetter(rtf[at + w.size()]));
}

} // namespace

// What a list level group as read says beyond what the model holds (its fonts, indents, the
// label's character format ...): the group without its braces, its text and number places and
// the words the model holds, which the writer writes from the model.
QByteArray levelExtras(const QByteArray& rtf) {
    static const std::array<std::string_view, 8> modelled = {
        "listlevel",   "levelnfc",   "levelnfcn",      "levelstartat",
        "levelfollow", "levellegal", "levelnorestart", "fi"};
    QByteArray out;
    int depth = 0;
    int skipped = -1; // the depth of the text or number group being left out
    qsizetype i = 0;
    const qsizetype n = rtf.size();
    while (i < n) {
        const char c = rtf[i];
        if (c == '{') {
            ++depth;
            if (skipped < 0 && (startsGroup(rtf, i + 1, "\\leveltext") ||
                                startsGroup(rtf, i + 1, "\\levelnumbers")))
                skipped = depth;
            if (skipped < 0 && depth > 1)
                out.append(c);
            ++i;
            continue;
        }
        if (c == '}') {
            if (skipped < 0 && depth > 1)
                out.append(c);
            if (depth == skipped)
                skipped = -1;
            --depth;
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        bool drop = false;
        if (c == '\\' && end < n && isLetter(rtf[end])) {
            const qsizetype name = end;
            while (end < n && isLetter(rtf[end]))
                ++end;
            const std::string_view word(rtf.constData() + name, size_t(end - name));
            if (end < n && rtf[end] == '-')
                ++end;
            while (end < n && rtf[end] >= '0' && rtf[end] <= '9')
                ++end;
            if (end < n && rtf[end] == ' ')
                ++end;
            drop =
                depth == 1 && std::find(modelled.begin(), modelled.end(), word) != modelled.end();
        } else if (c == '\\' && end < n) {
            end = rtf[end] == '\'' ? std::min(n, end + 3) : end + 1;
        }
        if (skipped < 0 && !drop)
            out.append(rtf.mid(i, end - i));
        i = end;
    }
    return out;
}

bool Reader::symbolFont(int font) const {
    const auto it = fonts_.constFind(font);
    if (it == fonts_.constEnd())
        return false;
    // Some writers name the symbol fonts without their character set.
    return it->charset == kSymbolCharset || it->name.startsWith(u"Symbol"_qs) ||
           it->name.startsWith(u"Wingdings"_qs) || it->name.startsWith(u"Webdings"_qs);
}

bool Reader::listWord(Kw kw, const Token& t) {
    switch (st().dest) {
    case Dest::List:
        if (kw == Kw::listid)
            listId_ = t.param;
        return true;
    case Dest::ListLevel:
        switch (kw) {
        case Kw::levelnfc:
        case Kw::levelnfcn:
            level_.level.format = clamped<int16_t>(t.param, 0, 255);
            break;
        case Kw::levelstartat:
            level_.level.startAt = startNumber(t.param);
            break;
        case Kw::levelfollow:
            level_.level.follow = followOf(t.param);
            break;
        case Kw::levellegal:
            level_.level.legal = !t.hasParam || t.param != 0;
            break;
        case Kw::levelnorestart:
            level_.level.noRestart = !t.hasParam || t.param != 0;
            break;
        case Kw::fi:
            level_.level.indent = clamped(std::abs(int64_t(t.param)), 0, 0x7FFF);
            break;
        case Kw::f:
            level_.font = t.param;
            break;
        default:
            break;
        }
        return true;
    case Dest::LevelText:
        if (kw == Kw::u) {
            decodePending();
            // An object character stands for nothing outside the text.
            if (char16_t(t.param) != model::kObjectChar)
                levelText_.append(QChar(char16_t(t.param)));
            skipFallback_ = st().uc;
        } else if (const QChar c = charOfKeyword(kw); !c.isNull()) {
            // \tab, \emdash, \bullet ... in a label stand for their characters.
            decodePending();
            levelText_.append(c);
        }
        return true;
    case Dest::ListOverride:
        if (kw == Kw::listid)
            override_.listId = t.param;
        else if (kw == Kw::ls)
            overrideLs_ = t.param;
        return true;
    case Dest::LfoLevel:
        if (override_.levels < model::kListLevels) {
            if (kw == Kw::listoverridestartat)
                override_.startOverride = true;
            else if (kw == Kw::listoverrideformat)
                override_.formatOverride = true;
            else if (kw == Kw::levelstartat)
                override_.startAt[size_t(override_.levels)] = startNumber(t.param);
        }
        return true;
    default:
        return false;
    }
}

void Reader::listGroupClosed(const GroupState& closed, const GroupState& parent) {
    switch (closed.dest) {
    case Dest::LevelText:
        if (parent.dest == Dest::ListLevel)
            level_.text = levelText_;
        break;
    case Dest::ListLevel:
        if (parent.dest == Dest::List) {
            if (listLevels_.size() < size_t(model::kListLevels))
                listLevels_.push_back(level_);
        } else if (parent.dest == Dest::LfoLevel && override_.levels < model::kListLevels) {
            const auto at = size_t(override_.levels);
            if (override_.formatOverride)
                override_.format[at] = level_;
            else if (override_.startOverride)
                override_.startAt[at] = level_.level.startAt;
        }
        break;
    case Dest::List:
        if (parent.dest == Dest::ListTable) {
            if (!lists_.contains(listId_))
                lists_.insert(listId_, listLevels_);
            listLevels_.clear();
        }
        break;
    case Dest::LfoLevel:
        if (parent.dest == Dest::ListOverride && override_.levels < model::kListLevels)
            ++override_.levels;
        break;
    case Dest::ListOverride:
        if (parent.dest == Dest::ListOverrideTable && overrideLs_ > 0 &&
            !overrides_.contains(overrideLs_))
            overrides_.insert(overrideLs_, override_);
        break;
    case Dest::ListText:
        if (parent.dest != Dest::ListText) {
            // Kept as read: most paragraphs resolve their numbering and never need it.
            listText_ = std::move(listTextRead_);
            listTextRead_.clear();
            listTextIsSymbol_ = listTextSymbol_;
        }
        break;
    default:
        break;
    }
}

model::ListLevel Reader::levelOf(const ListLevelInfo& info) const {
    model::ListLevel level = info.level;
    // The level text starts with its length; the level numbers name the places (counted from
    // that length) where the numbers of levels stand.
    const QString& raw = info.text;
    QString body = raw.size() > 1 ? raw.mid(1) : QString();
    const qsizetype length = raw.isEmpty() ? 0 : raw[0].unicode();
    if (length <= body.size())
        body.truncate(length);
    else if (body.endsWith(u';'))
        body.chop(1);
    std::array<bool, 256> placeholder{};
    for (const char c : info.numbers) {
        const auto at = static_cast<unsigned char>(c);
        if (at >= 1)
            placeholder[at - 1] = true;
    }
    const bool symbol = symbolFont(info.font);
    QString text;
    text.reserve(body.size());
    for (qsizetype i = 0; i < body.size(); ++i) {
        const char16_t u = body[i].unicode();
        const bool number = info.hasNumbers ? (i < 256 && placeholder[size_t(i)]) : u < 9;
        if (number && u < model::kListLevels)
            text += QChar(u);
        else if (u >= 0x20)
            text += body[i];
    }
    if (level.format == model::ListFormat::Bullet) {
        // A bullet has no number: a text made of numbers (or none) shows the common bullet.
        text = bulletText(text, symbol);
        if (showsNoBullet(text))
            text = QStringLiteral("\u2022");
    }
    level.text = text;
    return level;
}

model::ListRef Reader::listFor(int ls) {
    const auto known = resolvedLists_.constFind(ls);
    if (known != resolvedLists_.constEnd())
        return known.value();
    model::ListRef resolved;
    const auto o = overrides_.constFind(ls);
    const int listId = o == overrides_.constEnd() ? ls : o->listId;
    // References that change nothing of their list are that list: its items count on from one
    // reference to the next. One that starts a level anew or reformats it is a list of its own.
    bool changes = false;
    if (o != overrides_.constEnd())
        for (int32_t k = 0; k < model::kListLevels; ++k)
            changes = changes || o->format[size_t(k)] ||
                      o->startAt[size_t(k)] != ListOverrideInfo::kNoStart;
    if (!changes) {
        const auto same = unchangedLists_.constFind(listId);
        if (same != unchangedLists_.constEnd()) {
            resolvedLists_.insert(ls, same.value());
            return same.value();
        }
    }
    const auto l = lists_.constFind(listId);
    if (l != lists_.constEnd() && !l->empty()) {
        auto list = std::make_shared<model::ListDefinition>();
        list->sourceNumber = ls;
        list->levelCount = int32_t(std::min<size_t>(l->size(), size_t(model::kListLevels)));
        for (int32_t k = 0; k < list->levelCount; ++k)
            list->levels[size_t(k)] = levelOf((*l)[size_t(k)]);
        if (o != overrides_.constEnd()) {
            for (int32_t k = 0; k < list->levelCount; ++k) {
                model::ListLevel& level = list->levels[size_t(k)];
                if (o->format[size_t(k)])
                    level = levelOf(*o->format[size_t(k)]);
                if (o->startAt[size_t(k)] != ListOverrideInfo::kNoStart) {
                    level.startAt = o->startAt[size_t(k)];
                    level.kept = {}; // the level as written no longer says where it starts
                }
            }
        }
        resolved = std::move(list);
        if (!changes)
            unchangedLists_.insert(listId, resolved);
    }
    resolvedLists_.insert(ls, resolved);
    return resolved;
}

void Reader::applyList(ParaFormat& pf) {
    const GroupState& s = st();
    if (s.ls > 0) {
        if (model::ListRef list = listFor(s.ls)) {
            pf.list = std::move(list);
            pf.listLevel = uint8_t(std::clamp(s.ilvl, 0, model::kListLevels - 1));
            const model::ListLevel& level = pf.list->level(pf.listLevel);
            const model::NearestNumbering nearest = model::nearestNumbering(level);
            pf.numbering = nearest.numbering;
            pf.numberingStyle = nearest.style;
            pf.numberingStart = nearest.numbering == 0 || nearest.numbering == PFN_BULLET
                                    ? 0
                                    : clamped<uint16_t>(level.startAt, 1, 65535);
            if (pf.numberingTab == 0)
                pf.numberingTab = clamped<uint16_t>(level.indent, 0, 65535);
        }
    }
    if (pf.list)
        pf.listText.clear();
    else if (pf.numbering == 0 && !listText_.isEmpty())
        // Only a font the group chose itself says how its bytes read: the text around it may
        // be in any font.
        pf.listText = bulletText(listText_, listTextIsSymbol_).trimmed();
}

void Reader::applyPn(GroupState& target) {
    if (options_.plainRtf)
        return;
    ParaFormat& pf = target.pf;
    pf.numbering = uint16_t(pnType_);
    // Numbers count from 1 unless told otherwise; bullets have no start.
    pf.numberingStart = pnType_ == PFN_BULLET ? 0 : std::max<uint16_t>(1, pn_.numberingStart);
    pf.numberingTab = pn_.numberingTab;
    if (pnType_ == PFN_BULLET)
        pf.numberingStyle = 0;
    else if (pnNoNumber_)
        pf.numberingStyle = PFNS_NONUMBER;
    else if (pnBefore_.contains(u'(') && pnAfter_.contains(u')'))
        pf.numberingStyle = PFNS_PARENS;
    else if (pnAfter_.contains(u')'))
        pf.numberingStyle = PFNS_PAREN;
    else if (pnAfter_.contains(u'.'))
        pf.numberingStyle = PFNS_PERIOD;
    else
        pf.numberingStyle = PFNS_PLAIN;
    pf.list.reset();
    if (pnNoNumber_)
        return; // a paragraph that continues an item: simple numbering knows it
    // The group describes a one-level list with the text around the number. Consecutive
    // paragraphs that describe the same list are its items; any other paragraph ends it.
    model::ListDefinition list;
    model::ListLevel& level = list.levels[0];
    level.format = formatOfPn(pnType_);
    level.startAt = std::max(1, int32_t(pn_.numberingStart));
    level.indent = std::min<int32_t>(pn_.numberingTab, 0x7FFF); // as a level's indent is read
    // Control characters are no part of a label (as in a list table's level text).
    const auto printable = [](QString text) {
        text.removeIf([](QChar c) { return c.unicode() < 0x20; });
        return text;
    };
    if (pnType_ == PFN_BULLET) {
        const QString bullet = bulletText(printable(pnBefore_), symbolFont(pnFont_)).trimmed();
        level.text = showsNoBullet(bullet) ? QStringLiteral("\u2022") : bullet;
    } else {
        level.text = printable(pnBefore_) + QChar(u'\0') + printable(pnAfter_);
    }
    // A level's text is at most 255 characters long, as the list table writes it; the simple
    // numbering nearest to it is what a list of that level answers.
    level.text.truncate(255);
    if (pnType_ != PFN_BULLET)
        pf.numberingStyle = model::nearestNumbering(level).style;
    if (lastParaList_ && lastParaList_->sourceNumber == 0 && lastParaList_->sameLevels(list))
        pf.list = lastParaList_;
    else
        pf.list = std::make_shared<const model::ListDefinition>(std::move(list));
    pf.listLevel = 0;
}

} // namespace richedit::rtf::detail
