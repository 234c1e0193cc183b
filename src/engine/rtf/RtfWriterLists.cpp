/*
 * Gathers the lists a write range uses and writes them as the RTF list table and list override
 * table. collect walks the range's pieces and takes each paragraph's own list. For simple
 * numbering without a list, it takes a one-level list made on the spot whose start comes from
 * SimpleCounter. It then gives each distinct list a number, records the lists to write in
 * written_, and records each paragraph's number in paragraphs_. write only reads what collect
 * stored, so collect must run first.
 */
#include "engine/rtf/RtfWriterLists.h"

namespace richedit::rtf::detail {

using model::ParaFormat;

bool numbered(const ParaFormat& f) {
    return f.numbering != 0; // paragraphs in table cells too
}

// Consecutive calls count on cheaply: if 4 returned 2 and 5 continues it, 5 gets 3; any other call
// recounts from the run's start.
int32_t SimpleCounter::numberOf(model::ParaIndex p) {
    if (p.v == last_ + 1 && continues(p.v))
        ++number_;
    else
        number_ = fromListStart(p.v);
    last_ = p.v;
    return number_;
}

bool SimpleCounter::continues(int32_t p) const {
    if (p == 0)
        return false;
    const ParaFormat& f = format(p);
    const ParaFormat& prev = format(p - 1);
    // A paragraph continues the one before only when it doesn't ask to restart, and the one before
    // uses simple numbering (no list of its own) of the same kind; paragraph 0 never continues.
    return !(f.numberingStyle & PFNS_NEWNUMBER) && numbered(prev) && !prev.list &&
           prev.numbering == f.numbering;
}

int32_t SimpleCounter::fromListStart(int32_t p) const {
    int32_t first = p;
    while (continues(first))
        --first;
    // Walks back to the run's first paragraph; a start below 1 counts as 1, so a run starting at 3
    // with start 0 gives paragraph 5 the number max(1,0)+2 = 3.
    return std::max<int32_t>(1, format(first).numberingStart) + (p - first);
}

namespace {

// A list of one level for simple numbering, counting from `start`.
model::ListRef madeFrom(const ParaFormat& f, int32_t start) {
    auto list = std::make_shared<model::ListDefinition>();
    // Only level 0 is filled; the rest keep their defaults.
    model::ListLevel& level = list->levels[0];
    level.startAt = start;
    level.indent = f.numberingTab;
    switch (f.numbering) {
    case PFN_BULLET:
        level.format = model::ListFormat::Bullet;
        // Bullets return here, so the style switch below never replaces their text.
        level.text = QStringLiteral("\u2022");
        return list;
    case PFN_LCLETTER:
        level.format = model::ListFormat::LowerLetter;
        break;
    case PFN_UCLETTER:
        level.format = model::ListFormat::UpperLetter;
        break;
    case PFN_LCROMAN:
        level.format = model::ListFormat::LowerRoman;
        break;
    case PFN_UCROMAN:
        level.format = model::ListFormat::UpperRoman;
        break;
    default:
        level.format = model::ListFormat::Decimal;
        break;
    }
    // The character 0 in level text marks where level 0's number goes, as writeLevel reads it;
    // PFNS_PERIOD gives "\0." for "1.".
    const QChar number(u'\0');
    switch (f.numberingStyle & 0x0F00) {
    case PFNS_PARENS:
        level.text = u'(' + QString(number) + u')';
        break;
    case PFNS_PERIOD:
        level.text = QString(number) + u'.';
        break;
    case PFNS_PLAIN:
        level.text = QString(number);
        break;
    default:
        level.text = QString(number) + u')';
        break;
    }
    return list;
}

void hexByte(RtfOutput& out, unsigned v) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Writes \'xx from the low byte only, in lowercase hex: 0x1F gives \'1f.
    const char s[4] = {'\\', '\'', kDigits[(v >> 4) & 15], kDigits[v & 15]};
    out.raw(std::string_view(s, 4));
}

// The level as the model holds it, then what else the document said of it.
void writeLevel(RtfOutput& out, const model::ListLevel& level, const WriterTables& tables,
                const KeptFilter& filter) {
    out.raw("{\\listlevel");
    out.word("levelnfc", level.format);
    out.word("levelnfcn", level.format);
    out.word("levelfollow", int(level.follow));
    out.word("levelstartat", level.startAt);
    if (level.legal)
        out.word("levellegal", 1);
    if (level.noRestart)
        out.word("levelnorestart", 1);
    // The text with its length first; the numbers of levels as the bytes 0..8, whose places
    // the level numbers list.
    const QString text = level.text.left(255);
    out.raw("{\\leveltext");
    hexByte(out, unsigned(text.size()));
    for (const QChar c : text) {
        if (c.unicode() < model::kListLevels)
            hexByte(out, c.unicode());
        else
            out.text(QStringView(&c, 1), RtfOutput::Unicode);
    }
    out.raw(";}{\\levelnumbers");
    // The length byte holds place 0, so text[i] sits at place i+1: for "(\0)" levelnumbers is
    // \'02.
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text[i].unicode() < model::kListLevels)
            hexByte(out, unsigned(i + 1));
    out.raw(";}");
    // The indent goes out as a negative first-line indent.
    if (level.indent > 0)
        out.word("fi", -int64_t(level.indent));
    writeKept(out, level.kept, tables, filter);
    out.close();
}

} // namespace

void WriterLists::collect(const model::Document& doc, const WriteRange& range,
                          WriterTables& tables) {
    std::vector<model::ListRef> order; // in first use
    std::unordered_map<const model::ListDefinition*, size_t> index;
    std::vector<std::pair<int32_t, size_t>> items;
    SimpleCounter counter(doc);
    model::ListRef run; // the list made for the run of simple numbering going on
    forEachPiece(doc, range, [&](const Piece& piece) {
        const ParaFormat& pf = doc.paraFormats()[piece.para->format];
        model::ListRef list;
        // A row end breaks any run of simple numbering.
        if (pf.tableMark == model::TableMark::RowEnd) {
            run.reset();
        } else if (pf.list) {
            list = pf.list;
            run.reset();
        } else if (numbered(pf)) {
            // Paragraphs marked PFNS_NONUMBER get no list but leave the run open.
            if ((pf.numberingStyle & 0x0F00) != PFNS_NONUMBER) {
                // A paragraph that continues the previous one shares the run's list, so a whole
                // run maps to one list.
                if (!run || !counter.continues(piece.index.v))
                    run = madeFrom(pf, counter.numberOf(piece.index));
                list = run;
            }
        } else {
            run.reset();
        }
        if (list) {
            // Keyed by pointer, so each list is counted once, in order of first use.
            const auto [it, added] = index.emplace(list.get(), order.size());
            if (added)
                order.push_back(list);
            items.emplace_back(piece.index.v, it->second);
        }
        return true;
    });
    // Numbers: the list's own where free (or held by a list of the same levels: a copy of it),
    // then the lowest free ones.
    std::vector<int32_t> numbers(order.size(), 0);
    std::unordered_map<int32_t, size_t> taken;
    for (size_t i = 0; i < order.size(); ++i) {
        const int32_t own = order[i]->sourceNumber;
        if (own <= 0)
            continue;
        const auto t = taken.find(own);
        if (t == taken.end()) {
            taken.emplace(own, i);
            numbers[i] = own;
        } else if (order[t->second]->sameLevels(*order[i])) {
            numbers[i] = own;
        }
    }
    int32_t next = 1;
    for (size_t i = 0; i < order.size(); ++i) {
        if (numbers[i] != 0)
            continue;
        // Takes the lowest free numbers: with 1 and 3 taken, the next lists get 2, then 4.
        while (taken.count(next))
            ++next;
        numbers[i] = next;
        taken.emplace(next, i);
    }
    for (size_t i = 0; i < order.size(); ++i) {
        // Skips lists that share another list's number.
        if (taken[numbers[i]] != i)
            continue;
        written_.push_back({numbers[i], order[i]});
        for (int32_t k = 0; k < order[i]->levelCount; ++k)
            tables.addKept(order[i]->levels[size_t(k)].kept);
    }
    for (const auto& [para, i] : items)
        paragraphs_.emplace(para, numbers[i]);
}

void WriterLists::write(RtfOutput& out, const WriterTables& tables,
                        const KeptFilter& filter) const {
    if (written_.empty())
        return;
    out.raw("{\\*\\listtable");
    for (const Written& w : written_) {
        out.raw("{\\list");
        out.word("listtemplateid", w.number);
        // One-level lists are marked listsimple.
        if (w.list->levelCount == 1)
            out.word("listsimple");
        for (int32_t k = 0; k < w.list->levelCount; ++k) {
            writeLevel(out, w.list->levels[size_t(k)], tables, filter);
        }
        out.raw("{\\listname ;}");
        out.word("listid", w.number);
        out.close();
        out.newline();
    }
    out.close();
    out.raw("{\\*\\listoverridetable");
    for (const Written& w : written_) {
        out.raw("{\\listoverride");
        out.word("listid", w.number);
        // No overrides; ls equals listid, so paragraphs refer to a list by its number.
        out.word("listoverridecount", 0);
        out.word("ls", w.number);
        out.close();
    }
    out.close();
    out.newline();
}

} // namespace richedit::rtf::detail
