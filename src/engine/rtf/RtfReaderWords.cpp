// The reader's handling of control words: destinations, tables, character and paragraph
// formatting.

#include "engine/model/TableStructure.h"
#include "engine/rtf/RtfReaderState.h"

#include <algorithm>

namespace richedit::rtf::detail {

// The character a control word stands for, or a null character.
QChar charOfKeyword(Kw kw) {
    // Each control word that stands for one UTF-16 unit maps to it here, so the same word reads
    // the same in the body and in any text target. The null QChar from the default case is how
    // callers tell a character word from any other word, by testing isNull.
    switch (kw) {
    case Kw::line:
        return QChar(model::kLineBreak);
    case Kw::column:
        return QChar(model::kColumnBreak);
    case Kw::tab:
        return QChar(u'\t');
    case Kw::emdash:
        return QChar(0x2014);
    case Kw::endash:
        return QChar(0x2013);
    case Kw::lquote:
        return QChar(0x2018);
    case Kw::rquote:
        return QChar(0x2019);
    case Kw::ldblquote:
        return QChar(0x201C);
    case Kw::rdblquote:
        return QChar(0x201D);
    case Kw::bullet:
        return QChar(0x2022);
    case Kw::emspace:
        return QChar(0x2003);
    case Kw::enspace:
        return QChar(0x2002);
    case Kw::qmspace:
        return QChar(0x2005);
    case Kw::zwj:
        return QChar(0x200D);
    case Kw::zwnj:
        return QChar(0x200C);
    case Kw::ltrmark:
        return QChar(0x200E);
    case Kw::rtlmark:
        return QChar(0x200F);
    default:
        return QChar();
    }
}

// Control words that open a destination: the group they begin holds something other than the
// text of the group around it.
bool opensDestination(Kw kw) {
    // word() uses this list only to drop a listed word that is not the first word of its group.
    // Words that are not listed, such as \lfolevel, \shppict or \chftn, reach the main switch
    // wherever they sit.
    switch (kw) {
    case Kw::fonttbl:
    case Kw::colortbl:
    case Kw::stylesheet:
    case Kw::info:
    case Kw::pict:
    case Kw::object:
    case Kw::falt:
    case Kw::objdata:
    case Kw::objclass:
    case Kw::objname:
    case Kw::result:
    case Kw::field:
    case Kw::fldinst:
    case Kw::fldrslt:
    case Kw::pn:
    case Kw::pntxtb:
    case Kw::pntxta:
    case Kw::listtable:
    case Kw::listoverridetable:
    case Kw::list:
    case Kw::listlevel:
    case Kw::leveltext:
    case Kw::listoverride:
    case Kw::shp:
    case Kw::shprslt:
    case Kw::nonesttables:
    case Kw::nonshppict:
    case Kw::pntext:
    case Kw::listtext:
    case Kw::levelnumbers:
    case Kw::header:
    case Kw::footer:
    case Kw::footnote:
    case Kw::annotation:
    case Kw::SkipDestination:
        return true;
    default:
        return false;
    }
}

void Reader::word(const Token& t) {
    Kw kw = lookupKeyword(t.word);
    GroupState& s = st();
    const bool starred = star_;
    // The \* marker belongs only to the control word right after it, so it is consumed here
    // whatever this word turns out to be.
    star_ = false;
    // A destination is the first control word of its group (after an optional \*); the same
    // word further on, as in \pard\sp\ql, is no destination and is passed over.
    const bool firstInGroup = groupFresh_;
    // Every control word clears the flag, so the second and later words of a group see false and
    // cannot open a destination.
    groupFresh_ = false;
    if (!firstInGroup && opensDestination(kw))
        return;

    // Inside the info group every word, \bin included, goes to infoToken before any other
    // handling.
    if (s.dest == Dest::Info) {
        infoToken(t);
        return;
    }
    if (kw == Kw::bin) {
        // Binary data belongs to the picture or object being read; elsewhere it is skipped.
        decodePending();
        // A negative byte count reads as zero bytes.
        const int64_t n = std::max<int64_t>(0, t.param);
        // While some kept content is being captured, each capture receives the raw bytes. A
        // picture being read at the same time receives them too, so one \bin can feed several
        // sinks.
        if (!captures_.empty()) {
            // Binary data inside kept content is kept as it came.
            QByteArray* pictData =
                s.dest == Dest::Pict && !picts_.empty() ? &picts_.back().pict->data : nullptr;
            tok_.readBinary(n, [&](const char* p, int32_t len) {
                for (Capture& c : captures_)
                    c.bytes.append(p, len);
                if (pictData)
                    pictData->append(p, len);
            });
        } else if (s.dest == Dest::Pict && !picts_.empty()) {
            QByteArray& data = picts_.back().pict->data;
            tok_.readBinary(n, [&](const char* p, int32_t len) { data.append(p, len); });
        } else if (s.dest == Dest::ObjData && !objects_.empty()) {
            QByteArray& data = objectData_.pict->data;
            tok_.readBinary(n, [&](const char* p, int32_t len) { data.append(p, len); });
        } else {
            // With no sink the bytes are still consumed, so they are never read back as RTF
            // tokens.
            tok_.readBinary(n, nullptr);
        }
        return;
    }
    // This comes after \bin, so binary data inside a skipped group is still read past and not
    // taken as text.
    if (s.dest == Dest::Skip) {
        // Shapes, drawing objects and their text boxes are kept whole with the group that
        // holds them; nothing inside a skipped group is text.
        return;
    }

    if (skipFallback_ > 0 && kw != Kw::u) {
        --skipFallback_;
        return;
    }
    if (kw != Kw::u && kw != Kw::Unknown)
        flushBody();

    switch (kw) {
    // ---- destinations ----
    case Kw::fonttbl:
    case Kw::colortbl:
        // A table inside another table (the style sheet, the list table) or inside a group of
        // the text (a field, a shape) is none of the document's tables.
        if (s.dest != Dest::Body || states_.size() != 3) {
            setDest(Dest::Skip);
            return;
        }
        setDest(kw == Kw::fonttbl ? Dest::FontTable : Dest::ColorTable);
        return;
    case Kw::stylesheet:
        if (styleSheetSeen_ || s.dest != Dest::Body || states_.size() != 3) {
            // A document has one style sheet, in its header; another one, or one inside a
            // group of the text, is no part of it.
            setDest(Dest::Skip);
            return;
        }
        // The first accepted style sheet is captured whole for writing back, unless plain RTF was
        // asked for. Its entries are still read in the StyleSheet destination.
        styleSheetSeen_ = true;
        if (!options_.plainRtf) {
            startCapture(Capture::Tables, t.word, starred);
            kept_.hasStyleSheet = true;
        }
        setDest(Dest::StyleSheet);
        return;
    case Kw::info:
        setDest(Dest::Info);
        // info_ starts with the group's opening so that the words infoToken adds follow it as they
        // came.
        info_ = "{\\info ";
        return;
    case Kw::pict:
        // A picture is read only in the body or in an object's result. The new entry at the back
        // of picts_ is what the picture words and \bin fill.
        if (s.dest == Dest::Body || s.dest == Dest::ObjResult) {
            setDest(Dest::Pict);
            picts_.emplace_back();
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::object:
        if (s.dest == Dest::Body) {
            setDest(Dest::Object);
            // Words in the Object destination set the kind and size of the object at the back of
            // objects_.
            objects_.push_back(std::make_shared<model::OleObjectData>());
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::objdata:
        if (s.dest == Dest::Object) {
            setDest(Dest::ObjData);
            // Each \objdata starts a fresh builder, and \bin in the ObjData destination appends to
            // its data.
            objectData_ = PictBuilder{};
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::objclass:
    case Kw::objname:
        if (s.dest == Dest::Object) {
            setDest(kw == Kw::objclass ? Dest::ObjClass : Dest::ObjName);
            objText_.clear();
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::result:
        // \result has a meaning only directly inside an object group; anywhere else its group is
        // skipped.
        setDest(s.dest == Dest::Object ? Dest::ObjResult : Dest::Skip);
        return;
    case Kw::field:
        if (s.dest == Dest::Body) {
            // A field group keeps the Body destination. fieldLevel records the 1-based depth of
            // this field in fields_, so the group knows which field it opened.
            fields_.push_back({});
            s.fieldLevel = int(fields_.size());
            if (!options_.plainRtf)
                startCapture(Capture::Field, t.word, starred);
        }
        return;
    case Kw::fldinst:
        // A field has one instruction: a second \fldinst in the same field is skipped. Outside the
        // body the word is skipped too.
        if (s.dest != Dest::Body || (!fields_.empty() && fields_.back().hasInstruction)) {
            setDest(Dest::Skip);
            return;
        }
        // With no open field, the instruction is still read in the FieldInst destination, but it
        // is neither recorded nor captured.
        if (!fields_.empty()) {
            fields_.back().hasInstruction = true;
            if (!options_.plainRtf)
                startCapture(Capture::FieldInst, t.word, starred);
        }
        setDest(Dest::FieldInst);
        return;
    case Kw::fldrslt:
        if (s.dest == Dest::Body && !fields_.empty()) {
            // The result reads the instruction gathered by the FieldInst destination; only
            // HYPERLINK is interpreted here.
            const QString inst = fields_.back().instruction.trimmed();
            if (inst.startsWith(u"HYPERLINK", Qt::CaseInsensitive)) {
                // The target: the first quoted argument, or the first word; "\l" names a place
                // in the document.
                QString rest = inst.mid(9).trimmed();
                QString target;
                bool local = false;
                while (!rest.isEmpty()) {
                    // The loop runs until it has read one target argument or the rest is used up.
                    // If it is used up, no link is set.
                    if (rest.startsWith(u"\\l")) {
                        local = true;
                        rest = rest.mid(2).trimmed();
                        continue;
                    }
                    if (rest.startsWith(u'\\')) {
                        // Another switch and its argument.
                        rest = rest.mid(2).trimmed();
                        if (rest.startsWith(u'"')) {
                            const qsizetype end = rest.indexOf(u'"', 1);
                            rest = end < 0 ? QString() : rest.mid(end + 1).trimmed();
                        }
                        continue;
                    }
                    if (rest.startsWith(u'"')) {
                        // A quoted argument: \" is a quote and \\ a backslash inside it.
                        for (qsizetype k = 1; k < rest.size(); ++k) {
                            const QChar c = rest[k];
                            if (c == u'\\' && k + 1 < rest.size() &&
                                (rest[k + 1] == u'"' || rest[k + 1] == u'\\')) {
                                // The escaped character is taken and k steps past it, so an
                                // escaped quote does not end the argument.
                                target += rest[++k];
                            } else if (c == u'"') {
                                break;
                            } else {
                                target += c;
                            }
                        }
                    } else {
                        // An unquoted target ends at the first space.
                        target = rest.section(u' ', 0, 0);
                    }
                    break;
                }
                // The link lives in the group state, so it covers the result text and ends with
                // the result group.
                if (!target.isEmpty() && !options_.plainRtf)
                    s.link = local ? u"#"_qs + target : target;
            } else if (!fields_.back().kept.empty()) {
                // A field the engine does not interpret: its result is the text, and the text
                // remembers the instruction.
                s.field = fields_.back().kept;
            }
        }
        return;
    case Kw::pn:
        if (s.dest == Dest::Body) {
            setDest(Dest::Pn);
            // Each \pn group starts from a clean numbering state: arabic numbers, no font and no
            // text before or after the number.
            pn_ = ParaFormat{};
            pnBefore_.clear();
            pnAfter_.clear();
            pnType_ = PFN_ARABIC;
            pnNoNumber_ = false;
            pnFont_ = -1;
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::pntxtb:
        setDest(s.dest == Dest::Pn ? Dest::PnTextBefore : Dest::Skip);
        return;
    case Kw::pntxta:
        setDest(s.dest == Dest::Pn ? Dest::PnTextAfter : Dest::Skip);
        return;
    case Kw::listtable:
    case Kw::listoverridetable:
        // The lists are read into the paragraphs that are their items; the writer writes the
        // lists in use again.
        if (s.dest == Dest::Body && !options_.plainRtf)
            setDest(kw == Kw::listtable ? Dest::ListTable : Dest::ListOverrideTable);
        else
            setDest(Dest::Skip);
        return;
    case Kw::list:
        if (s.dest == Dest::ListTable) {
            setDest(Dest::List);
            // Each \list starts with no levels and no id, so levels of an earlier list do not leak
            // into this one.
            listLevels_.clear();
            listId_ = 0;
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::listlevel:
        if (s.dest == Dest::List || s.dest == Dest::LfoLevel) {
            // A level is captured both under a list and under an override's \lfolevel, so the
            // writer can write it back as it came.
            startCapture(Capture::ListLevel, t.word, starred);
            setDest(Dest::ListLevel);
            level_ = ListLevelInfo{};
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::leveltext:
        if (s.dest == Dest::ListLevel) {
            setDest(Dest::LevelText);
            levelText_.clear();
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::levelnumbers:
        setDest(s.dest == Dest::ListLevel ? Dest::LevelNumbers : Dest::Skip);
        // s refers to the current group's state, which setDest has just changed, so this tests
        // whether the word was accepted.
        if (s.dest == Dest::LevelNumbers) {
            level_.numbers.clear();
            level_.hasNumbers = true;
        }
        return;
    case Kw::listoverride:
        if (s.dest == Dest::ListOverrideTable) {
            setDest(Dest::ListOverride);
            override_ = ListOverrideInfo{};
            overrideLs_ = 0;
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::lfolevel:
        if (s.dest == Dest::ListOverride) {
            setDest(Dest::LfoLevel);
            // Each \lfolevel starts with neither a start override nor a format override; its own
            // words set them.
            override_.startOverride = override_.formatOverride = false;
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::shppict:
        return; // the picture inside is the one to show
    case Kw::nesttableprops:
        s.nestProps = true; // a nested row's definition and its end
        return;
    case Kw::shp:
        // The shape group is captured for writing back only when it stands in the body. The whole
        // group is skipped either way. The flags mark the group as a shape whose contents are
        // skipped with it.
        if (s.dest == Dest::Body && !options_.plainRtf)
            startCapture(Capture::Text, t.word, starred);
        setDest(Dest::Skip);
        s.inShape = true;
        s.hardSkip = true;
        return;
    case Kw::shprslt:
    case Kw::nonesttables:
    case Kw::nonshppict:
        // The fallback copies (a shape's result, the text written instead of nested tables, the
        // picture written instead of a shape) are skipped, so the content is not read twice.
        setDest(Dest::Skip);
        s.hardSkip = true;
        return;
    case Kw::chftn:
        if (s.dest == Dest::Body) {
            // Numbered as a footnote; an endnote's group that follows renumbers it.
            const QString number = nextFootnoteMark();
            put(number);
            flushBody();
            chftnEnd_ = bodyLength();
            chftnLength_ = int32_t(number.size());
            if (!options_.plainRtf) {
                // The number is the reference mark: it is written back as the mark it was.
                model::KeptItem item;
                item.kind = model::KeptItem::After;
                // marker holds the mark's length in characters, so the writer can replace those
                // characters with the \chftn word.
                item.marker = chftnLength_;
                item.markerWord = "chftn";
                builder_.keptAfterLast(std::make_shared<const model::KeptItem>(std::move(item)));
            }
        }
        return;
    case Kw::shptxt:
    // These words open no destination, so their group keeps the destination it already had.
    case Kw::dptxbxtext:
        return;
    case Kw::pntext:
    case Kw::listtext:
        // The label a writer stored for readers that do not number: shown when the paragraph's
        // numbering cannot be resolved.
        if (s.dest == Dest::Body && !options_.plainRtf) {
            // The stored label starts empty and in no symbol font. The \f word in this destination
            // may change that below.
            setDest(Dest::ListText);
            listTextRead_.clear();
            listTextSymbol_ = false;
        } else {
            setDest(Dest::Skip);
        }
        return;
    case Kw::header:
    case Kw::footer:
    case Kw::footnote:
    case Kw::annotation:
    case Kw::SkipDestination:
        // The group is kept whole for writing back, and its contents are never read as text.
        keepGroup(t, starred);
        setDest(Dest::Skip);
        return;
    case Kw::Unknown:
        // An unknown word after \* marks a group that can be ignored: it is kept and skipped. An
        // unknown word in the body is kept as a single word; anywhere else it is dropped.
        if (starred) {
            keepGroup(t, starred);
            setDest(Dest::Skip);
        } else if (s.dest == Dest::Body) {
            keepWord(t, kw);
        }
        return;
    default:
        break;
    }

    // The words of the current destination come next. Only StyleSheet and Body break out of this
    // switch and go on to the document-wide, character and paragraph words.
    switch (s.dest) {
    case Dest::FontAlternative:
        if (kw == Kw::u && currentFont_ >= 0) {
            decodeFontAlternative();
            fontAlternativeText_.append(QChar(char16_t(t.param < 0 ? t.param + 65536 : t.param)));
            skipFallback_ = s.uc;
        }
        return;
    case Dest::FontTable: {
        // A font has one family: a later family word replaces an earlier one.
        auto setFamily = [&](int family) {
            // The high nibble of pitchAndFamily holds the family and the low nibble the pitch. So
            // \fprq2 and then \froman gives (0x02 & 0x0F) | 0x10 = 0x12.
            auto& pf = fonts_[currentFont_].pitchAndFamily;
            pf = uint8_t((pf & 0x0F) | family);
        };
        switch (kw) {
        case Kw::falt:
            setDest(Dest::FontAlternative);
            fontAlternativeBytes_.clear();
            fontAlternativeText_.clear();
            return;
        case Kw::u:
            decodeFontName();
            fontNameText_.append(QChar(char16_t(t.param < 0 ? t.param + 65536 : t.param)));
            skipFallback_ = s.uc;
            return;
        case Kw::f:
            fontNameBytes_.clear();
            fontNameText_.clear();
            currentFont_ = t.param;
            // Each \f starts a fresh entry: a font number given twice keeps only the later
            // definition.
            fonts_[currentFont_] = FontInfo{};
            return;
        case Kw::fnil:
            setFamily(0);
            return;
        case Kw::froman:
            setFamily(0x10);
            return;
        case Kw::fswiss:
            setFamily(0x20);
            return;
        case Kw::fmodern:
            setFamily(0x30);
            return;
        case Kw::fscript:
            setFamily(0x40);
            return;
        case Kw::fdecor:
            setFamily(0x50);
            return;
        case Kw::fcharset:
            fonts_[currentFont_].charset = clamped(t.param, 0, 0xFFFF);
            return;
        case Kw::fprq:
            fonts_[currentFont_].pitchAndFamily =
                uint8_t((fonts_[currentFont_].pitchAndFamily & 0xF0) | (t.param & 0x03));
            return;
        case Kw::cpg:
            fonts_[currentFont_].codePage = t.param;
            return;
        default:
            return;
        }
    }
    case Dest::ColorTable:
        switch (kw) {
        case Kw::red:
            // Each component is clamped to a byte, so \red300 reads as 255.
            red_ = std::clamp(t.param, 0, 255);
            return;
        case Kw::green:
            green_ = std::clamp(t.param, 0, 255);
            return;
        case Kw::blue:
            blue_ = std::clamp(t.param, 0, 255);
            return;
        default:
            return;
        }
    case Dest::Pict: {
        if (picts_.empty())
            return;
        model::PictureObject& p = *picts_.back().pict;
        switch (kw) {
        case Kw::pngblip:
            p.format = model::PictureFormat::Png;
            return;
        case Kw::jpegblip:
            p.format = model::PictureFormat::Jpeg;
            return;
        case Kw::emfblip:
            p.format = model::PictureFormat::Emf;
            return;
        case Kw::wmetafile:
            p.format = model::PictureFormat::Wmf;
            // A metafile without a mapping parameter takes mapping 8.
            p.metafileMapping = t.hasParam ? t.param : 8;
            return;
        case Kw::dibitmap:
            p.format = model::PictureFormat::Dib;
            return;
        case Kw::wbitmap:
            p.format = model::PictureFormat::DeviceBitmap;
            return;
        case Kw::picw:
            p.width = t.param;
            return;
        case Kw::pich:
            p.height = t.param;
            return;
        case Kw::picwgoal:
            p.goalWidth = t.param;
            return;
        case Kw::pichgoal:
            p.goalHeight = t.param;
            return;
        case Kw::picscalex:
            p.scaleX = t.param;
            return;
        case Kw::picscaley:
            p.scaleY = t.param;
            return;
        case Kw::wbmbitspixel:
            p.bitsPerPixel = t.param;
            return;
        case Kw::wbmplanes:
            p.planes = t.param;
            return;
        case Kw::wbmwidthbytes:
            p.widthBytes = t.param;
            return;
        default:
            return;
        }
    }
    case Dest::Object: {
        if (objects_.empty())
            return;
        model::OleObjectData& o = *objects_.back();
        switch (kw) {
        case Kw::objemb:
            // The kind is kept as the word that named it.
            o.kind = "objemb";
            return;
        case Kw::objlink:
            o.kind = "objlink";
            return;
        case Kw::objautlink:
            o.kind = "objautlink";
            return;
        case Kw::objsub:
            o.kind = "objsub";
            return;
        case Kw::objpub:
            o.kind = "objpub";
            return;
        case Kw::objicemb:
            o.kind = "objicemb";
            return;
        case Kw::objhtml:
            o.kind = "objhtml";
            return;
        case Kw::objocx:
            o.kind = "objocx";
            return;
        case Kw::objw:
            o.width = t.param;
            return;
        case Kw::objh:
            o.height = t.param;
            return;
        default:
            return;
        }
    }
    case Dest::Pn:
        switch (kw) {
        case Kw::pnlvlblt:
            pnType_ = PFN_BULLET;
            return;
        case Kw::pnlvlcont:
            pnNoNumber_ = true;
            return;
        case Kw::pndec:
            pnType_ = PFN_ARABIC;
            return;
        case Kw::pnucltr:
            pnType_ = PFN_UCLETTER;
            return;
        case Kw::pnlcltr:
            pnType_ = PFN_LCLETTER;
            return;
        case Kw::pnucrm:
            pnType_ = PFN_UCROMAN;
            return;
        case Kw::pnlcrm:
            pnType_ = PFN_LCROMAN;
            return;
        case Kw::pnstart:
            // The start and the indent are clamped to the 16-bit range of the fields.
            pn_.numberingStart = uint16_t(std::clamp(t.param, 0, 65535));
            return;
        case Kw::pnindent:
            pn_.numberingTab = uint16_t(std::clamp(t.param, 0, 65535));
            return;
        case Kw::pnf:
            pnFont_ = t.param;
            return;
        default:
            return;
        }
    case Dest::List:
    case Dest::ListLevel:
    case Dest::LevelText:
    case Dest::ListOverride:
    case Dest::LfoLevel:
        // All words of the list tables are read by listWord, apart from the destination words
        // handled above.
        listWord(kw, t);
        return;
    case Dest::StyleSheet:
        switch (kw) {
        case Kw::s:
            // \s names a paragraph style. \cs, \ds and \ts name a style of another kind, so
            // paraStyle_ is false for them.
            styleNumber_ = t.param;
            paraStyle_ = true;
            return;
        case Kw::cs:
        case Kw::ds:
        case Kw::ts:
            styleNumber_ = t.param;
            paraStyle_ = false;
            return;
        default:
            break;
        }
        // Breaking here lets the entry's formatting words reach charWord and paraWord, which
        // change the group state the style is read into.
        break; // formatting inside a style entry
    case Dest::Body:
        break;
    case Dest::ObjResult:
        // An object's result reads only its picture, and \pict was handled above; every other word
        // is ignored.
        return;
    case Dest::ListText:
        // The label is in its own font (a symbol font for bullets).
        if (kw == Kw::f) {
            decodePending();
            // The label's font also sets how its bytes are decoded, and whether the label is a
            // symbol.
            fontSelected(t.param);
            listTextSymbol_ = symbolFont(t.param);
            return;
        }
        [[fallthrough]];
    default:
        if (const QChar c = charOfKeyword(kw); !c.isNull() && textTarget()) {
            decodePending();
            textTarget()->append(c);
            return;
        }
        if (kw == Kw::u && textTarget()) {
            decodePending();
            // An object character stands for nothing outside the text.
            if (char16_t(t.param) != model::kObjectChar)
                textTarget()->append(QChar(char16_t(t.param)));
            skipFallback_ = st().uc;
        }
        return;
    }

    // ---- document-wide words ----
    switch (kw) {
    case Kw::ansi:
    case Kw::mac:
    case Kw::pc:
    case Kw::pca:
    case Kw::ansicpg: {
        // \ansi, \mac, \pc and \pca each stand for a fixed code page; \ansicpg gives the page as
        // its parameter. A page of zero or less changes nothing.
        const int cp = kw == Kw::ansi  ? 1252
                       : kw == Kw::mac ? 10000
                       : kw == Kw::pc  ? 437
                       : kw == Kw::pca ? 850
                                       : t.param;
        if (cp <= 0)
            return;
        s.codePage = cp;
        // Only the document's own header sets its code page: the same words inside a group (a
        // document pasted into a style name, a kept group written back before the text) are
        // that group's.
        if (states_.size() == 2 && s.dest == Dest::Body)
            docCodePage_ = cp;
        return;
    }
    case Kw::deff:
        defaultFont_ = t.param;
        return;
    case Kw::uc:
        s.uc = std::clamp(t.param, 0, 16);
        return;
    case Kw::u:
        if (s.dest == Dest::Body) {
            decodePending();
            const auto unit = char16_t(t.param < 0 ? t.param + 65536 : t.param);
            if (s.symbolChars >= 0 && unit >= 0xF020 && unit <= 0xF0FF) {
                // A symbol font's character written as U+F000 + its byte.
                const char32_t c =
                    symbolFontChar(SymbolFont(s.symbolChars), uint8_t(unit - 0xF000));
                put(QStringView(QString::fromUcs4(&c, 1)));
            } else if (unit == u'\r' || unit == u'\n')
                endParagraph(); // a line end given as a character ends the paragraph
            else if (unit != model::kObjectChar)
                put(QChar(unit));
            skipFallback_ = s.uc;
        }
        return;
    default:
        break;
    }
    // Both handlers see every word that is left. Each one returns on the words it does not know,
    // so a word takes effect in only one of them.
    charWord(kw, t);
    paraWord(kw, t);
}

void Reader::charWord(Kw kw, const Token& t) {
    GroupState& s = st();
    CharFormat& cf = s.cf;
    // A word with no parameter or a nonzero one turns an effect on; \b0 turns it off.
    const bool on = !t.hasParam || t.param != 0;
    auto effect = [&](uint32_t bit) { cf.effects = on ? (cf.effects | bit) : (cf.effects & ~bit); };
    auto underline = [&](uint8_t type) {
        if (on && type != CFU_UNDERLINENONE) {
            cf.effects |= CFE_UNDERLINE;
            cf.underlineType = type;
        } else {
            cf.effects &= ~CFE_UNDERLINE;
            cf.underlineType = CFU_UNDERLINENONE;
        }
    };
    auto color = [&](int index, COLORREF& value, uint32_t autoBit) {
        // Index 0, an index outside the table, or an entry marked automatic all give the automatic
        // colour. For example, \cf0 sets CFE_AUTOCOLOR and a value of 0.
        if (index <= 0 || size_t(index) >= colors_.size() || colors_[size_t(index)].first) {
            cf.effects |= autoBit;
            value = 0; // an automatic colour has no value of its own
            return;
        }
        cf.effects &= ~autoBit;
        value = colors_[size_t(index)].second;
    };
    const bool plain = options_.plainRtf;
    switch (kw) {
    case Kw::plain:
        // \plain also returns the code page and the symbol state to the document's defaults, so
        // bytes after it decode as in the header.
        cf = plainFormat();
        s.codePage = docCodePage_;
        s.symbolFont = s.symbolChars = -1;
        fontSelected(defaultFont_);
        return;
    case Kw::f:
        fontSelected(t.param);
        return;
    case Kw::fs:
        // \fs is in half-points and the height in twentieths of a point: \fs24 gives 240. \fs0 and
        // negative sizes change nothing.
        if (t.param > 0)
            cf.height = clamped(int64_t(t.param) * 10, 10, 32760);
        return;
    case Kw::b:
        effect(CFE_BOLD);
        // The weight follows bold, so \b0 also returns it to 400.
        cf.weight = on ? 700 : 400;
        return;
    case Kw::i:
        effect(CFE_ITALIC);
        return;
    case Kw::ul:
        underline(CFU_UNDERLINE);
        return;
    case Kw::ulw:
        underline(CFU_UNDERLINEWORD);
        return;
    case Kw::uldb:
        underline(CFU_UNDERLINEDOUBLE);
        return;
    case Kw::uld:
        underline(CFU_UNDERLINEDOTTED);
        return;
    case Kw::uldash:
        underline(CFU_UNDERLINEDASH);
        return;
    case Kw::uldashd:
        underline(CFU_UNDERLINEDASHDOT);
        return;
    case Kw::uldashdd:
        underline(CFU_UNDERLINEDASHDOTDOT);
        return;
    case Kw::ulwave:
        underline(CFU_UNDERLINEWAVE);
        return;
    case Kw::ulth:
        underline(CFU_UNDERLINETHICK);
        return;
    case Kw::ulthd:
        underline(CFU_UNDERLINETHICKDOTTED);
        return;
    case Kw::ulthdash:
        underline(CFU_UNDERLINETHICKDASH);
        return;
    case Kw::ulthdashd:
        underline(CFU_UNDERLINETHICKDASHDOT);
        return;
    case Kw::ulthdashdd:
        underline(CFU_UNDERLINETHICKDASHDOTDOT);
        return;
    case Kw::ulthldash:
        underline(CFU_UNDERLINETHICKLONGDASH);
        return;
    case Kw::ulhair:
        underline(CFU_UNDERLINEHAIRLINE);
        return;
    case Kw::ululdbwave:
        underline(CFU_UNDERLINEDOUBLEWAVE);
        return;
    case Kw::ulhwave:
        underline(CFU_UNDERLINEHEAVYWAVE);
        return;
    case Kw::ulldash:
        underline(CFU_UNDERLINELONGDASH);
        return;
    case Kw::ulnone:
        underline(CFU_UNDERLINENONE);
        return;
    case Kw::strike:
    case Kw::striked:
        effect(CFE_STRIKEOUT);
        return;
    case Kw::cf:
        color(t.param, cf.textColor, CFE_AUTOCOLOR);
        return;
    case Kw::cb:
    case Kw::highlight:
    case Kw::chcbpat:
        color(t.param, cf.backColor, CFE_AUTOBACKCOLOR);
        return;
    case Kw::sub:
        // Subscript and superscript exclude each other: each one clears the other before it is
        // set.
        cf.effects = (cf.effects & ~CFE_SUPERSCRIPT);
        effect(CFE_SUBSCRIPT);
        return;
    case Kw::super:
        cf.effects = (cf.effects & ~CFE_SUBSCRIPT);
        effect(CFE_SUPERSCRIPT);
        return;
    case Kw::nosupersub:
        cf.effects &= ~(CFE_SUBSCRIPT | CFE_SUPERSCRIPT);
        cf.offset = 0;
        return;
    case Kw::up:
        cf.offset = clamped(int64_t(t.hasParam ? t.param : 6) * 10, -8388600, 8388600);
        return;
    case Kw::dn:
        cf.offset = clamped(-int64_t(t.hasParam ? t.param : 6) * 10, -8388600, 8388600);
        return;
    case Kw::v:
        effect(CFE_HIDDEN);
        return;
    case Kw::protect:
        if (!plain)
            effect(CFE_PROTECTED);
        return;
    case Kw::revised:
        if (!plain)
            effect(CFE_REVISED);
        return;
    case Kw::revauth:
        if (!plain)
            cf.revAuthor = uint8_t(std::clamp(t.param, 0, 255));
        return;
    case Kw::caps:
        effect(CFE_ALLCAPS);
        return;
    case Kw::scaps:
        effect(CFE_SMALLCAPS);
        return;
    case Kw::outl:
        effect(CFE_OUTLINE);
        return;
    case Kw::shad:
        effect(CFE_SHADOW);
        return;
    case Kw::embo:
        effect(CFE_EMBOSS);
        return;
    case Kw::disabled:
        effect(CFE_DISABLED);
        return;
    case Kw::impr:
        effect(CFE_IMPRINT);
        return;
    case Kw::expnd:
        // \expnd is in quarter points and the spacing in twips, so \expnd4 gives 20.
        cf.spacing = clamped<int16_t>(int64_t(t.param) * 5, -32768, 32767);
        return;
    case Kw::expndtw:
        cf.spacing = int16_t(std::clamp(t.param, -32768, 32767));
        return;
    case Kw::kerning:
        // \kerning24 gives 240, and negative values clamp to 0.
        cf.kerning = clamped<uint16_t>(int64_t(t.param) * 10, 0, 65530); // whole half-points
        return;
    case Kw::lang:
        if (!plain)
            cf.lcid = uint32_t(std::max(0, t.param));
        return;
    case Kw::charscalex:
        // The horizontal scale is kept within 1..600 percent.
        cf.charScaleX = int16_t(std::clamp(t.param, 1, 600));
        return;
    case Kw::animtext:
        cf.animation = uint8_t(std::clamp(t.param, 0, 255));
        return;
    default:
        return;
    }
}

void Reader::paraWord(Kw kw, const Token& t) {
    GroupState& s = st();
    ParaFormat& pf = s.pf;
    auto clampTwips = [](int64_t v) { return clamped(v, -0x7FFFFF, 0x7FFFFF); };
    // The first line's indent and the others' offset follow from \li and \fi together.
    auto setIndents = [&](int64_t li, int64_t fi) {
        li = clampTwips(li);
        fi = clampTwips(fi);
        pf.startIndent = clampTwips(li + fi);
        pf.offset = clampTwips(-fi);
    };
    // The current \li and \fi are worked back from the model, so \li720 then \fi-360 keeps the
    // 720. For example, startIndent 360 with offset 360 gives li 720 and fi -360.
    const int64_t li = int64_t(pf.startIndent) + pf.offset;
    const int64_t fi = -int64_t(pf.offset);
    switch (kw) {
    case Kw::pard: {
        // Text before \pard keeps its paragraph's format. The list, table state and pending tab
        // kind and leader all reset with the format.
        flushBody();
        // A \pard in a style's definition describes the style, not the start of the text.
        if (s.dest == Dest::Body)
            paraSeen_ = true;
        pf = ParaFormat{};
        s.ls = 0;
        s.ilvl = 0;
        s.intbl = false;
        s.itap = -1;
        tabKind_ = tabLeader_ = 0;
        return;
    }
    case Kw::s: {
        const auto it = styles_.constFind(t.param);
        if (it != styles_.constEnd() && s.dest == Dest::Body) {
            // The style is the base. What the paragraph already states (before the reference,
            // or in an enclosing group when the reference sits in a run's group) stays: a
            // writer may put \qc\fi-431\li720 before \s20, and {\s28 text} in a centred
            // paragraph leaves it centred.
            const ParaFormat given = pf;
            // Any field that still equals a default-constructed ParaFormat counts as not stated.
            // So a word that sets the default value explicitly is overridden by the style's value.
            const ParaFormat none;
            const model::KeptRtf givenChars = s.cf.kept;
            pf = it->pf;
            if (given.alignment != none.alignment)
                pf.alignment = given.alignment;
            if (given.startIndent != none.startIndent || given.offset != none.offset) {
                pf.startIndent = given.startIndent;
                pf.offset = given.offset;
            }
            if (given.rightIndent != none.rightIndent)
                pf.rightIndent = given.rightIndent;
            if (given.spaceBefore != none.spaceBefore)
                pf.spaceBefore = given.spaceBefore;
            if (given.spaceAfter != none.spaceAfter)
                pf.spaceAfter = given.spaceAfter;
            if (given.lineSpacing != none.lineSpacing ||
                given.lineSpacingRule != none.lineSpacingRule) {
                pf.lineSpacing = given.lineSpacing;
                pf.lineSpacingRule = given.lineSpacingRule;
            }
            // Effect bits only add up: a paragraph can add to a style's effects, but it cannot
            // remove them here.
            pf.effects |= given.effects;
            if (given.numbering || given.list) {
                pf.numbering = given.numbering;
                pf.numberingStart = given.numberingStart;
                pf.numberingStyle = given.numberingStyle;
                pf.numberingTab = given.numberingTab;
                pf.list = given.list;
                pf.listLevel = given.listLevel;
            }
            pf.kept = given.kept;
            // Tab stops are stated by each paragraph (writers repeat the style's), and a
            // paragraph's own list cannot clear a style's: they are not taken from the style.
            pf.tabCount = given.tabCount;
            pf.tabs = given.tabs;
            // An outline level is the paragraph's own too: the style's stays in the kept style
            // sheet, and a paragraph of such a style that states none is written back as it came.
            pf.outlineLevel = given.outlineLevel;
            // The style's character format replaces the group's, but the kept character words stay
            // those already given.
            s.cf = it->cf;
            s.cf.kept = givenChars;
            // The style's font reads the characters that follow, as its own \f word would.
            if (it->codePage)
                s.codePage = it->codePage;
            s.symbolFont = it->symbolFont;
            s.symbolChars = it->symbolChars;
            // A style's list makes its paragraphs items, unless they name a list of their own.
            if (it->ls > 0 && s.ls == 0) {
                s.ls = it->ls;
                s.ilvl = it->ilvl;
            }
        }
        // The style reference, for the kept style sheet; a style the sheet does not define
        // (yet) is no reference at all.
        if (it != styles_.constEnd() && s.dest == Dest::Body && !options_.plainRtf)
            keepIn(pf.kept, t);
        return;
    }
    case Kw::cs:
    case Kw::ds:
        // A character style is kept in the run's format and a section style in the paragraph's, so
        // each is written back where it came.
        if (s.dest == Dest::Body && !options_.plainRtf) {
            flushBody();
            keepIn(kw == Kw::cs ? s.cf.kept : pf.kept, t);
        }
        return;
    case Kw::ts:
        if (s.dest == Dest::Body && !options_.plainRtf)
            keepIn(rowDef().kept, t);
        return;
    case Kw::ql:
        pf.alignment = PFA_LEFT;
        return;
    case Kw::qc:
        pf.alignment = PFA_CENTER;
        return;
    case Kw::qr:
        pf.alignment = PFA_RIGHT;
        return;
    case Kw::qj:
    case Kw::qd:
        pf.alignment = PFA_JUSTIFY;
        return;
    case Kw::li:
    case Kw::lin:
        setIndents(t.param, fi);
        return;
    case Kw::fi:
        setIndents(li, t.param);
        return;
    case Kw::ri:
    case Kw::rin:
        pf.rightIndent = clampTwips(t.param);
        return;
    case Kw::sb:
        pf.spaceBefore = std::clamp(t.param, 0, 0x7FFFFF);
        return;
    case Kw::sa:
        pf.spaceAfter = std::clamp(t.param, 0, 0x7FFFFF);
        return;
    case Kw::sl:
    case Kw::slmult: {
        if (kw == Kw::sl) {
            // The last \sl value is remembered, so \slmult, which may come after it, can
            // reinterpret it.
            slValue_ = t.param;
            slSeen_ = true;
        }
        // Only \slmult1 makes the value a multiple; \slmult0 and \sl itself read it as a height in
        // twips.
        const bool multiple = kw == Kw::slmult && t.param == 1;
        const int32_t v = slValue_;
        if (v == 0 || !slSeen_) {
            pf.lineSpacingRule = 0;
            pf.lineSpacing = 0;
        } else if (multiple) {
            // A multiple in twentieths of a line: single, one and a half and double have
            // rules of their own.
            const int32_t lines = clamped(std::abs(int64_t(v)) / 12, 1, 0x7FFF);
            pf.lineSpacing = 0;
            if (lines == 20) {
                pf.lineSpacingRule = 0;
            } else if (lines == 30) {
                pf.lineSpacingRule = 1;
            } else if (lines == 40) {
                pf.lineSpacingRule = 2;
            } else {
                pf.lineSpacingRule = 5;
                pf.lineSpacing = lines;
            }
        } else if (v > 0) {
            // A positive \sl gives rule 3 with that height. A negative one gives rule 4 with the
            // height's absolute value, so \sl-240 gives 240.
            pf.lineSpacingRule = 3;
            pf.lineSpacing = std::min(v, 0x7FFFFF);
        } else {
            pf.lineSpacingRule = 4;
            pf.lineSpacing = std::min(-int64_t(v), int64_t(0x7FFFFF));
        }
        return;
    }
    case Kw::tqr:
        tabKind_ = 2;
        return;
    case Kw::tqc:
        tabKind_ = 1;
        return;
    case Kw::tqdec:
        tabKind_ = 3;
        return;
    case Kw::tldot:
        tabLeader_ = 1;
        return;
    case Kw::tlmdot:
        tabLeader_ = 1;
        return;
    case Kw::tlhyph:
        tabLeader_ = 2;
        return;
    case Kw::tlul:
        tabLeader_ = 3;
        return;
    case Kw::tlth:
        tabLeader_ = 4;
        return;
    case Kw::tleq:
        tabLeader_ = 5;
        return;
    case Kw::tx:
    case Kw::tb: {
        // A stop packs its position in the low 24 bits, its kind in bits 24..27 and its leader
        // from bit 28. \tqr\tldot\tx5000 gives 5000 | 2 << 24 | 1 << 28. \tb always has kind 4.
        const int kind = kw == Kw::tb ? 4 : tabKind_;
        // A negative position, or a stop beyond MAX_TAB_STOPS, is dropped.
        if (pf.tabCount < MAX_TAB_STOPS && t.param >= 0) {
            pf.tabs[size_t(pf.tabCount++)] =
                std::min(t.param, 0x00FFFFFF) | (kind << 24) | (tabLeader_ << 28);
        }
        // The kind and leader words apply only to the next stop.
        tabKind_ = tabLeader_ = 0;
        return;
    }
    case Kw::keep:
        // Only an explicit \keep0 clears the flag; \keep and \keep1 set it. \keepn works the same
        // way.
        pf.effects = t.param == 0 && t.hasParam ? pf.effects & ~PFE_KEEP : pf.effects | PFE_KEEP;
        return;
    case Kw::keepn:
        pf.effects =
            t.param == 0 && t.hasParam ? pf.effects & ~PFE_KEEPNEXT : pf.effects | PFE_KEEPNEXT;
        return;
    case Kw::pagebb:
        pf.effects |= PFE_PAGEBREAKBEFORE;
        return;
    case Kw::rtlpar:
        pf.effects |= PFE_RTLPARA;
        return;
    case Kw::ltrpar:
        pf.effects &= ~PFE_RTLPARA;
        return;
    case Kw::intbl:
        s.intbl = true;
        return;
    case Kw::itap:
        // The nesting depth is clamped to the model's largest table level.
        s.itap = std::clamp(t.param, 0, model::kMaxTableLevel);
        return;
    case Kw::outlinelevel:
        pf.outlineLevel = uint8_t(std::clamp(t.param, 0, 9));
        return;
    case Kw::ls:
        s.ls = t.param;
        return;
    case Kw::ilvl:
        s.ilvl = std::clamp(t.param, 0, 8);
        return;
    default:
        break;
    }
    // A character word reaching this point is in the body or in a style entry. In a style entry it
    // goes to the text target, if there is one, and a column break is dropped.
    if (const QChar c = charOfKeyword(kw); !c.isNull()) {
        if (s.dest == Dest::Body) {
            put(c);
        } else if (QString* target = textTarget(); target && kw != Kw::column) {
            decodePending();
            target->append(c);
        }
        return;
    }
    // A style entry ends here, so its paragraph and table words never end a paragraph or a cell of
    // the body.
    if (s.dest != Dest::Body)
        return; // a style entry's formatting, not text
    // breaks_ counts every word that ends a paragraph, a section, a cell or a row.
    if (kw == Kw::par || kw == Kw::sect || kw == Kw::cell || kw == Kw::nestcell || kw == Kw::row ||
        kw == Kw::nestrow)
        ++breaks_;
    switch (kw) {
    // ---- text ----
    case Kw::par:
        endParagraph();
        return;
    case Kw::sect: {
        // A section cannot break inside a table: there the word ends the paragraph only.
        const bool inTable = tableLevel() > 0;
        flushBody();
        // Right after a paragraph mark (\par\sect, as LibreOffice writes it) the section ends
        // with that paragraph: no empty paragraph comes between, as other word processors read
        // it. A mark that ends a table row keeps its row and the break gets a paragraph.
        const bool afterMark = pendingPar_ && pendingKept_.empty() && !sectionBreak_ &&
                               doc_.paraFormats()[pendingParFormat_].tableLevel == 0;
        if (!afterMark || inTable)
            endParagraph();
        if (!inTable) {
            // Note numbering restarts with each section only when the numbering asks for it. A
            // \sect inside a table is no section, so it restarts nothing.
            if (footNumbering_.restartEachSection)
                footnotes_ = 0;
            if (endNumbering_.restartEachSection)
                endnotes_ = 0;
        }
        // The section break is recorded on the paragraph mark still waiting to be written, so it
        // can be written back after that paragraph.
        if (!options_.plainRtf && pendingPar_ && !inTable) {
            sectionBreak_ = true;
            section_ = "\\sect ";
        }
        return;
    }
    case Kw::page:
        // \page only sets a flag here; the break is not put into the text at this point.
        pageBreak_ = true;
        return;
    // ---- tables ----
    case Kw::trowd:
    case Kw::cellx:
        // The row definition and the cell boundaries are both read by rowWord; false is passed for
        // both words.
        rowWord(t, false);
        return;
    case Kw::cell:
    case Kw::nestcell:
        endCell(kw);
        return;
    case Kw::row:
    case Kw::nestrow:
        endRow(kw);
        return;
    default:
        return;
    }
}

} // namespace richedit::rtf::detail
