// The reader's keeping of what the engine does not model: groups recorded as they are read,
// and control words sorted to the document, section, paragraph, row or character they describe.

#include "engine/rtf/FieldDisplayText.h"
#include "engine/rtf/RtfReaderState.h"

#include <algorithm>
#include <string>
#include <unordered_set>

namespace richedit::rtf::detail {

namespace {

// Prefix test. substr never reads past the end, so a prefix longer than the word is compared
// against the shorter word and simply fails.
bool startsWith(std::string_view word, std::string_view prefix) {
    return word.substr(0, prefix.size()) == prefix;
}

// The size check comes first, so the start offset cannot wrap around when the suffix is longer
// than the word. "rsid" matches itself, but "sid" cannot end with "rsid".
bool endsWith(std::string_view word, std::string_view suffix) {
    return word.size() >= suffix.size() && word.substr(word.size() - suffix.size()) == suffix;
}

// Writes one control word as RTF: a backslash, the name, the number only when the token carried
// one, and a closing space. The space ends the word, so following letters or digits cannot run
// into it. For word "margl" with parameter 1440 it appends "\margl1440 ", and a negative parameter
// keeps its minus sign.
void appendWord(QByteArray& out, std::string_view word, bool hasParam, int32_t param) {
    out.append('\\').append(word.data(), qsizetype(word.size()));
    if (hasParam)
        out.append(QByteArray::number(param));
    out.append(' ');
}

} // namespace

// Tests the rules in a fixed order, and the first match wins, mixing exact sets with prefix and
// suffix rules at each step. The order settles overlaps: "rtlgutter" is in both the document and
// section sets and lands in Document. "brdrt" is in the paragraph set and lands in Paragraph
// before the Border rule, and "clbrdrt" starts with "cl" and lands in Row. Anything unmatched,
// such as "b" or "fs", is Character.
WordHome homeOfWord(std::string_view w) {
    // The sets are built once, on the first call. Their keys view string literals, which live for
    // the whole program, so the views never dangle.
    static const std::unordered_set<std::string_view> document = {"paperw",
                                                                  "paperh",
                                                                  "psz",
                                                                  "margl",
                                                                  "margr",
                                                                  "margt",
                                                                  "margb",
                                                                  "gutter",
                                                                  "ogutter",
                                                                  "rtlgutter",
                                                                  "gutterprl",
                                                                  "facingp",
                                                                  "margmirror",
                                                                  "landscape",
                                                                  "deftab",
                                                                  "widowctrl",
                                                                  "twoonone",
                                                                  "fet",
                                                                  "viewscale",
                                                                  "viewzk",
                                                                  "viewbksp",
                                                                  "enddoc",
                                                                  "endnotes",
                                                                  "aenddoc",
                                                                  "aendnotes",
                                                                  "deflangfe",
                                                                  "adeflang",
                                                                  "adeff",
                                                                  "jexpand",
                                                                  "jcompress",
                                                                  "horzdoc",
                                                                  "vertdoc",
                                                                  "formshade",
                                                                  "formprot",
                                                                  "allprot",
                                                                  "annotprot",
                                                                  "revprot",
                                                                  "readprot",
                                                                  "protlevel",
                                                                  "lytprtmet",
                                                                  "makebackup",
                                                                  "defformat",
                                                                  "psover",
                                                                  "doctemp",
                                                                  "doctype",
                                                                  "linestart",
                                                                  "fracwidth",
                                                                  "hyphhotz",
                                                                  "hyphconsec",
                                                                  "hyphcaps",
                                                                  "hyphauto",
                                                                  "pgnstart",
                                                                  "revisions",
                                                                  "revprop",
                                                                  "revbar",
                                                                  "brkfrm",
                                                                  "rtldoc",
                                                                  "ltrdoc",
                                                                  "themelang",
                                                                  "themelangfe",
                                                                  "themelangcs",
                                                                  "htmautsp",
                                                                  "noxlattoyen",
                                                                  "expshrtn",
                                                                  "dntblnsbdb",
                                                                  "nospaceforul",
                                                                  "lnbrkrule",
                                                                  "splytwnine",
                                                                  "ftnlytwnine",
                                                                  "truncex",
                                                                  "truncatefontheight",
                                                                  "bdbfhdr",
                                                                  "wrppunct",
                                                                  "asianbrkrule",
                                                                  "newtblstyruls",
                                                                  "nogrowautofit",
                                                                  "usenormstyforlist",
                                                                  "noindnmbrts",
                                                                  "felnbrelev",
                                                                  "nocxsptable",
                                                                  "indrlsweleven",
                                                                  "noafcnsttbl",
                                                                  "afelev",
                                                                  "utinl",
                                                                  "hwelev",
                                                                  "spltpgpar",
                                                                  "notcvasp",
                                                                  "notbrkcnstfrctbl",
                                                                  "notvatxbx",
                                                                  "krnprsnet",
                                                                  "cachedcolbal",
                                                                  "relyonvml",
                                                                  "validatexml",
                                                                  "xform",
                                                                  "showplaceholdtext",
                                                                  "ignoremixedcontent",
                                                                  "saveinvalidxml",
                                                                  "showxmlerrors",
                                                                  "alntblind",
                                                                  "lnongrid",
                                                                  "grfdocevents",
                                                                  "ilfomacatclnup",
                                                                  "dgmargin",
                                                                  "dgsnap",
                                                                  "nolnhtadjtbl",
                                                                  "nobrkwrptbl",
                                                                  "snaptogridincell",
                                                                  "allowfieldendsel",
                                                                  "rempersonalinfo",
                                                                  "stylelock",
                                                                  "stylelockenforced",
                                                                  "formdisp",
                                                                  "donotshowmarkup",
                                                                  "donotshowcomments",
                                                                  "donotshowinsdel",
                                                                  "donotshowprops",
                                                                  "horzsect",
                                                                  "stylesortmethod",
                                                                  "rsidroot"};
    // Section words listed by name; many more reach Section through the prefix and suffix rules
    // below.
    static const std::unordered_set<std::string_view> section = {
        "cols",       "colsx",       "colno",     "colsr",    "colw",      "linebetcol",
        "titlepg",    "headery",     "footery",   "vertalt",  "vertalc",   "vertalj",
        "vertalb",    "endnhere",    "ltrsect",   "rtlsect",  "linemod",   "linex",
        "linestarts", "linerestart", "lineppage", "linecont", "stextflow", "pgdscno",
        "guttersxn",  "lndscpsxn",   "binfsxn",   "binsxn",   "rtlgutter"};
    // Paragraph words listed by name. The border sides and "box" here are also the words keepWord
    // uses to point later border words at the paragraph.
    static const std::unordered_set<std::string_view> paragraph = {"widctlpar",
                                                                   "nowidctlpar",
                                                                   "wrapdefault",
                                                                   "wraparound",
                                                                   "wraptight",
                                                                   "wrapthrough",
                                                                   "nowwrap",
                                                                   "overlay",
                                                                   "aspalpha",
                                                                   "aspnum",
                                                                   "faauto",
                                                                   "fahang",
                                                                   "facenter",
                                                                   "faroman",
                                                                   "favar",
                                                                   "fafixed",
                                                                   "adjustright",
                                                                   "sbauto",
                                                                   "saauto",
                                                                   "contextualspace",
                                                                   "hyphpar",
                                                                   "noline",
                                                                   "nosnaplinegrid",
                                                                   "shading",
                                                                   "cbpat",
                                                                   "cfpat",
                                                                   "lisa",
                                                                   "lisb",
                                                                   "absw",
                                                                   "absh",
                                                                   "abslock",
                                                                   "phmrg",
                                                                   "phpg",
                                                                   "phcol",
                                                                   "pvmrg",
                                                                   "pvpg",
                                                                   "pvpara",
                                                                   "dxfrtext",
                                                                   "dfrmtxtx",
                                                                   "dfrmtxty",
                                                                   "absnoovrlp",
                                                                   "dropcapli",
                                                                   "dropcapt",
                                                                   "collapsed",
                                                                   "level",
                                                                   "sbys",
                                                                   "qk",
                                                                   "qt",
                                                                   "yts",
                                                                   "brdrt",
                                                                   "brdrb",
                                                                   "brdrl",
                                                                   "brdrr",
                                                                   "brdrbtw",
                                                                   "brdrbar",
                                                                   "box",
                                                                   "frmtxlrtb",
                                                                   "frmtxtbrl",
                                                                   "frmtxbtlr",
                                                                   "frmtxlrtbv",
                                                                   "frmtxtbrlv",
                                                                   "txbxtwno",
                                                                   "txbxtwalways",
                                                                   "txbxtwfirstlast",
                                                                   "txbxtwfirst",
                                                                   "txbxtwlast",
                                                                   "ilvl",
                                                                   "ls",
                                                                   "pnrnot",
                                                                   "noproof",
                                                                   "rtlpar",
                                                                   "ltrpar"};
    // Words that stand at a place in the text rather than setting a property; keepWord keeps each
    // one as an anchored item of its own.
    static const std::unordered_set<std::string_view> marks = {
        "chatn", "chpgn", "chdate", "chdpl", "chdpa", "chtime", "sectnum", "chftnsep", "chftnsepc"};
    // The writer states these itself, from the text it writes.
    static const std::unordered_set<std::string_view> drop = {"upr", "nouicompat", "viewkind",
                                                              "deflang"};

    // Tried before every other rule, so any word that starts or ends with "rsid" is discarded even
    // where a later prefix would have claimed it.
    if (endsWith(w, "rsid") || startsWith(w, "rsid") || drop.count(w))
        return WordHome::Drop;
    if (marks.count(w))
        return WordHome::Mark;
    // Document rule, tried before Section. "pgnstart" is in the document set and never reaches the
    // "pgn" prefix below, while "pgnrestart" is not listed and does.
    if (document.count(w) || startsWith(w, "ftn") || startsWith(w, "aftn") ||
        startsWith(w, "stshf") || startsWith(w, "dg"))
        return WordHome::Document;
    // Any word ending in "sxn" is a section word, whether listed or not.
    if (section.count(w) || startsWith(w, "sect") || startsWith(w, "sbk") || startsWith(w, "pgn") ||
        startsWith(w, "pgbrdr") || startsWith(w, "sftn") || startsWith(w, "saftn") ||
        endsWith(w, "sxn"))
        return WordHome::Section;
    // Paragraph rule, which also takes every word starting with "bg", "posx", "posy" or "posneg".
    if (paragraph.count(w) || startsWith(w, "bg") || startsWith(w, "posx") ||
        startsWith(w, "posy") || startsWith(w, "posneg"))
        return WordHome::Paragraph;
    // Row rule. The "trunc" guard keeps such words out of Row: the listed ones reached Document
    // already, and any other falls through to Character. The "tr" prefix takes both row words such
    // as "trowd" and row border words such as "trbrdrt".
    if ((startsWith(w, "tr") && !startsWith(w, "trunc")) || startsWith(w, "cl") ||
        startsWith(w, "tbl") || startsWith(w, "tdfrmtxt") || startsWith(w, "tpv") ||
        startsWith(w, "tph") || startsWith(w, "tpos") || w == "tabsnoovrlp" || w == "irow" ||
        w == "irowband" || w == "lastrow" || w == "ltrrow" || w == "rtlrow" || w == "taprtl" ||
        w == "cellx" || w == "ts")
        return WordHome::Row;
    // Border words no earlier rule claimed, such as "brdrs" or "brdrw"; keepWord places them by
    // the last word that opened a border.
    if (startsWith(w, "brdr") || w == "brsp")
        return WordHome::Border;
    // The default: a property of the text itself.
    return WordHome::Character;
}

// Sorts a destination group by its first word, exact names only. A name in none of the sets is
// Text and is kept at its place in the body; Regenerated groups are the ones keepGroup passes over
// without capturing.
GroupHome homeOfGroup(std::string_view w) {
    static const std::unordered_set<std::string_view> tables = {
        "revtbl",   "rsidtbl",     "generator",   "filetbl",    "defchp",    "defpap",
        "pgdsctbl", "listpicture", "protusertbl", "stylesheet", "listtable", "listoverridetable"};
    static const std::unordered_set<std::string_view> section = {"header",  "headerl", "headerr",
                                                                 "headerf", "footer",  "footerl",
                                                                 "footerr", "footerf", "pnseclvl"};
    static const std::unordered_set<std::string_view> document = {
        "ftnsep",        "ftnsepc",  "ftncn",         "aftnsep",         "aftnsepc",
        "aftncn",        "docvar",   "userprops",     "xmlnstbl",        "mmathPr",
        "wgrffmtfilter", "template", "windowcaption", "nextfile",        "background",
        "fchars",        "lchars",   "private",       "writereservhash", "writereservation",
        "passwordhash",  "password"};
    static const std::unordered_set<std::string_view> regenerated = {
        "pntext", "listtext", "nonshppict", "nonesttables", "shprslt", "ud", "pn"};
    if (tables.count(w))
        return GroupHome::Tables;
    if (section.count(w))
        return GroupHome::Section;
    if (document.count(w))
        return GroupHome::Document;
    if (regenerated.count(w))
        return GroupHome::Regenerated;
    return GroupHome::Text;
}

// Rebuilds RTF text from each token and appends it to every open capture. When captures nest, each
// outer capture therefore also receives the whole of every inner group.
void Reader::record(const Token& t) {
    for (Capture& c : captures_) {
        QByteArray& out = c.bytes;
        switch (t.kind) {
        case Token::Open:
            out.append('{');
            break;
        case Token::Close:
            out.append('}');
            break;
        case Token::Word:
            appendWord(out, t.word, t.hasParam, t.param);
            break;
        case Token::Symbol:
            // A control symbol is written as a backslash and its single character, with no
            // delimiting space.
            out.append('\\').append(t.symbol);
            break;
        // A hex escape is rebuilt from the byte value, high nibble then low nibble as lowercase
        // digits, so byte 0xE9 becomes "\'e9".
        case Token::Hex: {
            static constexpr char kDigits[] = "0123456789abcdef";
            out.append("\\'").append(kDigits[t.hex >> 4]).append(kDigits[t.hex & 15]);
            break;
        }
        // Plain text goes in byte for byte.
        case Token::Text:
            out.append(t.text.data(), qsizetype(t.text.size()));
            break;
        case Token::End:
            break;
        }
    }
}

// Begins capturing a group whose opening brace and first word were read before the capture
// existed, so they are written here first, with "\*" after the brace for a starred group. The
// depth it starts at is saved, and so are the body length, anchor count and break count. The Field
// route of finishCapture compares those three later to learn whether the group produced anything.
void Reader::startCapture(Capture::Route route, std::string_view word, bool starred) {
    Capture c;
    c.level = states_.size();
    c.route = route;
    c.bytes = starred ? "{\\*" : "{";
    appendWord(c.bytes, word, false, 0);
    c.textAt = bodyLength();
    c.anchorsAt = anchors_;
    c.breaksAt = breaks_;
    captures_.push_back(std::move(c));
}

// Once a section break has been read, section words wait in the section buffer; before any break
// they are kept with the document's format.
void Reader::keepSection(const QByteArray& bytes) {
    if (sectionBreak_)
        section_.append(bytes);
    else
        kept_.format.rtf.append(bytes);
}

// Keeps one item at the current place in the text. anchors_ rises on every call, which is how
// finishCapture sees that a field produced kept content.
void Reader::anchor(model::KeptItem item) {
    auto ref = std::make_shared<const model::KeptItem>(std::move(item));
    ++anchors_;
    // Text read before the content comes first; it may be what opens the next paragraph.
    flushBody();
    if (pendingPar_) {
        // After a paragraph mark: the content opens the next paragraph, if one comes.
        pendingKept_.push_back(std::move(ref));
        return;
    }
    // With no paragraph mark pending, the item is attached at the current place in the builder.
    builder_.kept(std::move(ref));
}

// Delivers a finished capture by its route. Table, document and section groups join the kept
// buffers as raw bytes; Text, Field, FieldInst and ListLevel groups become kept items, field parts
// or list level extras.
void Reader::finishCapture(Capture&& c) {
    switch (c.route) {
    case Capture::Tables:
        kept_.tables.rtf.append(c.bytes);
        return;
    case Capture::Document:
        kept_.format.rtf.append(c.bytes);
        return;
    case Capture::Section:
        keepSection(c.bytes);
        return;
    case Capture::Text: {
        // Flushed first so bodyLength below counts every character read, since the note test
        // compares it with where the last reference mark ended.
        flushBody();
        model::KeptItem item;
        item.content = kept(std::move(c.bytes));
        // Applies only when this group ends exactly where the last "chftn" mark ended, the mark
        // has a length and no paragraph mark is pending. The group then takes the place of the
        // builder's last kept item instead of being anchored anew.
        if (chftnEnd_ == bodyLength() && chftnLength_ > 0 && !pendingPar_) {
            // A footnote or comment after its reference number: the number is its marker. An
            // endnote's number counts among the endnotes.
            if (isNoteGroup(item.content.rtf) && isEndnoteGroup(item.content.rtf)) {
                // The note was counted as a footnote, so both footnote counters go back by one and
                // the endnote counter advances instead. If the endnote number has two characters,
                // the mark's text becomes it and the marker length becomes 2.
                --footnotes_;
                --footnoteMarks_;
                const QString number = noteMarkText(endNumbering_, endnotes_++);
                builder_.replaceEnd(chftnLength_, number);
                chftnLength_ = int32_t(number.size());
            }
            item.kind = model::KeptItem::After;
            item.marker = chftnLength_;
            item.markerWord = "chftn";
            // Cleared so no later group can claim the same mark.
            chftnEnd_ = -1;
            builder_.replaceLastKept(std::make_shared<const model::KeptItem>(std::move(item)));
            return;
        }
        const QByteArray& group = item.content.rtf;
        // Needs at least two states, because the character format is taken from the parent group,
        // the state just below the current one.
        if (group.startsWith("{\\footnote") && !group.contains("\\ftnalt") && states_.size() >= 2) {
            // A footnote without a reference mark: it gets the automatic number at its place,
            // written back as the mark, in the format around it raised as a reference is. At
            // the start of a paragraph the number begins it, as it does when read back.
            GroupState& s = st();
            // The current state is changed only to write the number and is restored whole
            // afterwards. Without that, the superscript, the Body destination and the cleared
            // field and link would stay on the state.
            const GroupState saved = s;
            s.dest = Dest::Body;
            s.cf = states_[states_.size() - 2].cf;
            s.cf.effects |= CFE_SUPERSCRIPT;
            s.field = {};
            s.link.clear();
            // The number is written and flushed before the item is attached, so the item follows
            // it in the text and its marker holds the number's length.
            const QString number = nextFootnoteMark();
            put(QStringView(number));
            flushBody();
            s = saved;
            item.kind = model::KeptItem::After;
            item.marker = int32_t(number.size());
            item.markerWord = "chftn";
            // keptAfterLast does not go through anchor, so the anchor count is raised here by hand
            // to keep field emptiness tests right.
            ++anchors_;
            builder_.keptAfterLast(std::make_shared<const model::KeptItem>(std::move(item)));
            return;
        }
        anchor(std::move(item));
        return;
    }
    // A field counts as empty when nothing was written since its capture began: the body length,
    // anchor count and break count all equal those saved at startCapture.
    case Capture::Field:
        flushBody();
        if (bodyLength() == c.textAt && anchors_ == c.anchorsAt && breaks_ == c.breaksAt &&
            !fields_.empty()) {
            // Buttons, equations and symbols stored without a result show text of their own:
            // it becomes the field's result, written back as such.
            const QString shown = fieldDisplayText(fields_.back().instruction);
            // An empty display text falls through to the next test, where the field is kept whole.
            if (!shown.isEmpty()) {
                GroupState& s = st();
                // The field's kept instruction is the current field only while the shown text is
                // written and flushed; the field around it is then put back.
                const model::KeptRtf around = s.field;
                s.field = fields_.back().kept;
                put(QStringView(shown));
                flushBody();
                s.field = around;
                return;
            }
        }
        // Still empty here means either no display text was found or no field record exists. A
        // field that produced any result keeps nothing at this point.
        if (bodyLength() == c.textAt && anchors_ == c.anchorsAt && breaks_ == c.breaksAt) {
            // A field without a result (an index entry, a hidden reference): kept whole. (One
            // whose result holds only kept content has that content kept instead.)
            model::KeptItem item;
            item.content = kept(std::move(c.bytes));
            anchor(std::move(item));
        }
        return;
    // The instruction group is stored on the newest field; with no field record it is dropped.
    case Capture::FieldInst:
        if (!fields_.empty())
            fields_.back().kept = kept(std::move(c.bytes));
        return;
    case Capture::ListLevel:
        // Only what levelExtras leaves is kept: the words the model holds and the text and number
        // groups are taken out first.
        level_.level.kept = kept(levelExtras(c.bytes));
        return;
    }
}

// The first word kept into a target fixes its source; later words only append.
void Reader::keepIn(model::KeptRtf& target, const Token& t) {
    if (!target.source)
        target.source = source_;
    appendWord(target.rtf, t.word, t.hasParam, t.param);
}

// Routes one control word to where it is kept. Every path returns true. Row words go to rowWord
// even in plain mode, and after that plain mode keeps nothing.
bool Reader::keepWord(const Token& t, Kw kw) {
    (void)kw;
    const std::string_view w = t.word;
    // Default tab width: taken only with a positive parameter and only at state depth two, capped
    // at 32767. The word is still kept below as a Document word.
    if (w == "deftab" && t.hasParam && t.param > 0 && states_.size() == 2)
        kept_.defaultTabWidth = std::min(t.param, 0x7FFF);
    // Note numbering words update both numbering settings and are then kept as well, like any
    // other word.
    if (startsWith(w, "ftn") || startsWith(w, "aftn") || startsWith(w, "sftn") ||
        startsWith(w, "saftn"))
        noteNumberingWord(w, t.hasParam, t.param, footNumbering_, endNumbering_);
    WordHome home = homeOfWord(w);
    // Row and cell definitions are read into the row (what they do not model is kept there).
    if (home == WordHome::Row || (home == WordHome::Border && borderHome_ == WordHome::Row)) {
        if (rowWord(t, home == WordHome::Border))
            return true;
    }
    if (options_.plainRtf)
        return true;
    // borderHome_ records where the last border-opening word belongs, and later Border words
    // follow it. Only the seven-character "pgbrdr" words such as "pgbrdrt" open a page border;
    // longer ones such as "pgbrdropt" do not. This runs after the plain-mode return, so in plain
    // mode borderHome_ never changes here.
    if (home == WordHome::Paragraph &&
        (w == "brdrt" || w == "brdrb" || w == "brdrl" || w == "brdrr" || w == "brdrbtw" ||
         w == "brdrbar" || w == "box"))
        borderHome_ = WordHome::Paragraph;
    else if (startsWith(w, "clbrdr") || startsWith(w, "trbrdr"))
        borderHome_ = WordHome::Row;
    else if (w == "chbrdr")
        borderHome_ = WordHome::Character;
    else if (startsWith(w, "pgbrdr") && w.size() == 7)
        borderHome_ = WordHome::Section;
    // A Border word takes the recorded place; after "chbrdr", for instance, "brdrs" goes to the
    // character format.
    if (home == WordHome::Border)
        home = borderHome_;
    switch (home) {
    case WordHome::Drop:
        return true;
    case WordHome::Document:
        appendWord(kept_.format.rtf, w, t.hasParam, t.param);
        return true;
    case WordHome::Section: {
        QByteArray bytes;
        appendWord(bytes, w, t.hasParam, t.param);
        keepSection(bytes);
        return true;
    }
    case WordHome::Paragraph:
        keepIn(st().pf.kept, t);
        return true;
    case WordHome::Row:
        // Words starting with "cl" go to the current cell definition, every other row word to the
        // row definition.
        keepIn(startsWith(w, "cl") ? cellDef().kept : rowDef().kept, t);
        return true;
    // A mark is kept as a one-word item at its place in the text.
    case WordHome::Mark: {
        model::KeptItem item;
        QByteArray bytes;
        appendWord(bytes, w, t.hasParam, t.param);
        item.content = kept(std::move(bytes));
        anchor(std::move(item));
        return true;
    }
    case WordHome::Border:
    case WordHome::Character:
        // Before the first paragraph and before any body text, character words describe the
        // document's own formatting and join its format buffer.
        if (!paraSeen_ && !bodyStarted()) {
            // Before the first paragraph: the document's own formatting.
            appendWord(kept_.format.rtf, w, t.hasParam, t.param);
            return true;
        }
        // Pending text is flushed first, so the word applies only to what follows it and not to
        // text already read.
        flushBody();
        keepIn(st().cf.kept, t);
        return true;
    }
    return true;
}

} // namespace richedit::rtf::detail

namespace richedit::rtf::detail {

// Starts a capture for a destination group, but only while the current destination is the body and
// never in plain mode.
void Reader::keepGroup(const Token& t, bool starred) {
    if (st().dest != Dest::Body || options_.plainRtf)
        return;
    switch (homeOfGroup(t.word)) {
    case GroupHome::Tables:
        startCapture(Capture::Tables, t.word, starred);
        return;
    case GroupHome::Document:
        startCapture(Capture::Document, t.word, starred);
        return;
    case GroupHome::Section:
        startCapture(Capture::Section, t.word, starred);
        return;
    case GroupHome::Regenerated:
        // Regenerated groups are not captured at all.
        return;
    case GroupHome::Text: {
        // Before the first paragraph an unknown group belongs to the document, unless a field
        // holds it: then it stays in the field's place, as it would further on.
        const bool inField = std::any_of(captures_.begin(), captures_.end(), [](const Capture& c) {
            return c.route == Capture::Field;
        });
        startCapture(!paraSeen_ && !bodyStarted() && !inField ? Capture::Document : Capture::Text,
                     t.word, starred);
        return;
    }
    }
}

} // namespace richedit::rtf::detail
