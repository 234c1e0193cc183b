// The editor's HTML export: a walk through a copy of the document with the text object model,
// writing font changes as FONT, B and I tags, lists as UL and OL, indented paragraphs as DIR
// blocks, tables as TABLE elements, and links as A elements. Hidden text (link and bookmark markers
// among it) is not written; a bookmark becomes an anchor that links inside the page lead to.

#include "editor/TTovraCustomRichEdit.h"
#include "editor/TovraHtmlTables.h"
#include "editor/TovraRichLinkLookup.h"
#include "engine/api/RichEditRecords.h"
#include "engine/surface/RichEditEngine.h"
#include "engine/tom/TextObjectModel.h"
#include "foundation/TovraTextUtils.h"
#include "framework/TovraException.h"

#include <QApplication>

#include <map>

using namespace richedit::tom;

namespace {

// The screen cursor shows the hourglass while the export runs, whichever way it ends.
class WaitCursor {
public:
    WaitCursor() {
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        FSet = QApplication::overrideCursor() != nullptr;
    }
    ~WaitCursor() {
        if (FSet)
            QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    bool FSet = false;
};

QString colorName(TColor color) {
    switch (uint32_t(color)) {
    case 0:
        return QStringLiteral("Black");
    case 128:
        return QStringLiteral("Maroon");
    case 255:
        return QStringLiteral("Red");
    case 32768:
        return QStringLiteral("Green");
    case 32896:
        return QStringLiteral("Olive");
    case 65280:
        return QStringLiteral("Lime");
    case 65535:
        return QStringLiteral("Yellow");
    case 8388608:
        return QStringLiteral("Navy");
    case 8388736:
        return QStringLiteral("Purple");
    case 8421376:
        return QStringLiteral("Teal");
    case 8421504:
    case 12632256:
        return QStringLiteral("Gray");
    case 16711680:
        return QStringLiteral("Blue");
    case 16711935:
        return QStringLiteral("Fuchsia");
    case 16776960:
        return QStringLiteral("Aqua");
    case 16777215:
        return QStringLiteral("White");
    default:
        return QStringLiteral("Black");
    }
}

// A character of text as HTML: its entity or tag when it has one.
void appendEscaped(QString& out, QChar c) {
    switch (c.unicode()) {
    case 9:
        out += u"&#9;";
        return;
    case 11: // a line break
    case 14: // a column break: HTML has no columns, the text goes on on the next line
        out += u"<br>";
        return;
    case u'&':
        out += u"&amp;";
        return;
    case u'"':
        out += u"&quot;";
        return;
    case u'>':
        out += u"&gt;";
        return;
    case u'<':
        out += u"&lt;";
        return;
    case 0x20AC:
        out += u"&euro;";
        return;
    case 0xA7:
        out += u"&sect;";
        return;
    case 0xAE:
        out += u"&reg;";
        return;
    case 0xA9:
        out += u"&copy;";
        return;
    case 0xB6:
        out += u"&para;";
        return;
    case 0x2122:
        out += u"&trade;";
        return;
    case 0xFFFC:
        // An embedded object's place: the simple page carries no objects.
        return;
    default:
        // Other control characters have no place in a page.
        if (c.unicode() < 0x20)
            return;
        out += c;
    }
}

// Text for an attribute value in double quotes: the same replacements, and an apostrophe too,
// so that the value cannot end early in either kind of quotes.
QString attributeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == u'\'')
            out += u"&#39;";
        else if (c.unicode() == 9 || c.unicode() == 11)
            out += u' ';
        else
            appendEscaped(out, c);
    }
    return out;
}

class HtmlWalk {
public:
    HtmlWalk(TTovraCustomRichEdit& copy, QIODevice& stream) : FCopy(copy), FStream(stream) {}

    void run() {
        std::shared_ptr<ITextDocument> doc = FCopy.Engine()->TextDocument();
        write(QStringLiteral("<HTML><HEAD>\r\n"));
        write(QStringLiteral(
            "<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=utf-8\">\r\n"));
        write(QStringLiteral("<META NAME=\"Generator\" CONTENT=\"Tovra Quillex 3.0\">\r\n"));
        write(QStringLiteral("</HEAD><BODY>\r\n"));
        if (doc) {
            std::shared_ptr<ITextSelection> sel = doc->GetSelection();
            sel->MoveUp(tomParagraph, 1, false);
            FRange = sel;
            FTables = std::make_unique<TovraHtmlTables>(FCopy.Engine()->document());
            collectBookmarks();
            exportParagraph();
            for (;;) {
                if (FRange->Move(tomParagraph, 1) == 0)
                    break;
                FRange->Move(tomParagraph, -1);
                FRange->Expand(tomParagraph);
                FRange->Select();
                exportParagraph();
                FRange->Collapse(true);
            }
            if (FInNumbered)
                write(QStringLiteral("</OL>"));
            if (FInBullet)
                write(QStringLiteral("</UL>"));
            if (FFontOpen)
                write(closingTags());
            write(FTables->Finish());
        }
        write(QStringLiteral("</BODY></HTML>\r\n"));
    }

private:
    void write(const QString& chunk) {
        QByteArray bytes;
        WideToUTF8(chunk, bytes, true, false);
        if (FStream.write(bytes) != bytes.size())
            throw EWriteError(QStringLiteral("Stream write error"));
    }

    QString closingTags() const {
        QString tags;
        if (FStyle.contains(fsItalic))
            tags += u"</I>";
        if (FStyle.contains(fsBold))
            tags += u"</B>";
        tags += u"</FONT>";
        return tags;
    }

    // The selection's character format as the selection attributes give it (face name, size in
    // whole points, colour with the window's text colour for automatic text, style), with its
    // hidden and link effects, read in one request.
    struct Look {
        QString face;
        int32_t size = 0;
        TColor color = TColor(0);
        TFontStyles style;
        bool hidden = false;
        bool link = false;
    };
    Look readSelection() const {
        richedit::CHARFORMAT2W cf;
        FCopy.Engine()->EM_GETCHARFORMAT(richedit::SCF_SELECTION, cf);
        Look look;
        look.face = richedit::faceNameOf(cf.szFaceName);
        look.size = cf.yHeight / 20;
        look.color = (cf.dwEffects & richedit::CFE_AUTOCOLOR)
                         ? clWindowText
                         : TColor(cf.crTextColor & 0x00FFFFFFu);
        if (cf.dwEffects & richedit::CFE_BOLD)
            look.style += fsBold;
        if (cf.dwEffects & richedit::CFE_ITALIC)
            look.style += fsItalic;
        if (cf.dwEffects & richedit::CFE_UNDERLINE)
            look.style += fsUnderline;
        if (cf.dwEffects & richedit::CFE_STRIKEOUT)
            look.style += fsStrikeOut;
        look.hidden = (cf.dwEffects & richedit::CFE_HIDDEN) != 0;
        look.link = (cf.dwEffects & richedit::CFE_LINK) != 0;
        return look;
    }

    // A change of the selection's font writes what the paragraph has so far and opens the new
    // font. Hidden text has no font on the page.
    void fontCheck(const Look& look) {
        if (look.hidden)
            return;
        const QString& face = look.face;
        const int32_t size = look.size;
        const TColor color = look.color;
        const TFontStyles style = look.style;
        const bool changed = face != FFace || size != FSize || color != FColor || style != FStyle;
        if (changed && FFirstCheckDone) {
            const bool reopenLink = FLinkOpen;
            closeLink();
            if (!FBuffer.isEmpty()) {
                write(FBuffer);
                FBuffer.clear();
            }
            if (FFontOpen)
                write(closingTags());
            FFace = face;
            FSize = size;
            FColor = color;
            FStyle = style;
            QString open = QStringLiteral("<FONT face='%1' size=%2 color=%3>")
                               .arg(attributeText(face))
                               .arg(RoundHalfEven((size - 7) / 2.0))
                               .arg(colorName(color));
            if (style.contains(fsBold))
                open += u"<B>";
            if (style.contains(fsItalic))
                open += u"<I>";
            write(open);
            FFontOpen = true;
            if (reopenLink)
                openLink(FLinkTarget);
        }
        FFirstCheckDone = true;
    }

    void openLink(const QString& target) {
        FBuffer += QStringLiteral("<A HREF=\"") + attributeText(target) + QStringLiteral("\">");
        FLinkOpen = true;
        FLinkTarget = target;
    }
    void closeLink() {
        if (FLinkOpen)
            FBuffer += u"</A>";
        FLinkOpen = false;
    }

    // Where the link at a position leads on the page: a web address, or "#" and the name of a
    // bookmark; empty for text that is no link. Read once for each run of link text.
    QString linkTarget(int32_t pos, const Look& look) {
        if (!look.link)
            return QString();
        if (FLinkRun.from <= pos && pos < FLinkRun.to)
            return FLinkRunTarget;
        FLinkRun = linkRun(pos);
        bool internal = false;
        QString address;
        QString target;
        if (GetLinkParams(FCopy, pos, internal, address)) {
            target = internal ? u'#' + address.trimmed() : address.trimmed();
        } else {
            target = FCopy.Engine()->LinkTargetAt(pos).trimmed();
            if (target.isEmpty()) {
                // Detected text is its own address; a bare "www." one is a web page.
                target = FCopy.GetTextRange(FLinkRun.from, FLinkRun.to).trimmed();
                if (target.startsWith(u"www", Qt::CaseInsensitive))
                    target.prepend(u"http://");
            }
        }
        FLinkRunTarget = target;
        return target;
    }

    struct TextSpan {
        int32_t from;
        int32_t to;
    };
    // The run of link text around pos, within its paragraph.
    TextSpan linkRun(int32_t pos) {
        const auto& doc = FCopy.Engine()->document();
        const auto& table = doc.charFormats();
        const auto para = doc.paragraphAt(richedit::model::CharPos(pos));
        const int32_t start = doc.paragraphStart(para).v;
        const int32_t end = start + doc.paragraph(para).length() - 1;
        auto isLink = [&](int32_t p) {
            return (table[doc.charFormatIdAt(richedit::model::CharPos(p))].effects &
                    richedit::CFE_LINK) != 0;
        };
        int32_t from = pos, to = pos + 1;
        while (from > start && isLink(from - 1))
            --from;
        while (to < end && isLink(to))
            ++to;
        return {from, to};
    }

    void collectBookmarks() {
        for (const auto& mark : FCopy.Engine()->DocumentBookmarks())
            FAnchors.emplace(mark.position, mark.name);
    }

    // An anchor for each bookmark that starts at pos: a bookmark's hidden marker text, or a
    // bookmark the document brought from Rich Text Format.
    void anchorsAt(int32_t pos, QChar c) {
        auto [first, last] = FAnchors.equal_range(pos);
        if (first != last)
            closeLink(); // an anchor does not go inside a link; the link opens again after it
        for (auto it = first; it != last; ++it)
            FBuffer += QStringLiteral("<A NAME=\"") + attributeText(it->second) +
                       QStringLiteral("\"></A>");
        if (c != QChar(1))
            return;
        const QString& start = TovraLinkMarkers::BookMarkStart;
        if (FCopy.GetTextRange(pos, pos + int32_t(start.size())) != start)
            return;
        const int32_t end =
            FindMarker(FCopy, TovraLinkMarkers::BookMarkEnd, pos + int32_t(start.size()), true);
        if (end < 0)
            return;
        const QString name = FCopy.GetTextRange(pos + int32_t(start.size()), end);
        if (name.isEmpty() || name.size() >= 256)
            return;
        closeLink();
        FBuffer += QStringLiteral("<A NAME=\"") + attributeText(name) + QStringLiteral("\"></A>");
    }

    // Lists and fonts end where a table, a row or a cell begins or ends, so that the tags
    // nest; the next text opens its font again.
    void writeTableTags(const QString& tags) {
        if (tags.isEmpty())
            return;
        if (FInNumbered)
            write(QStringLiteral("</OL>"));
        if (FInBullet)
            write(QStringLiteral("</UL>"));
        FInNumbered = FInBullet = false;
        if (FFontOpen)
            write(closingTags());
        FFontOpen = false;
        FSize = -1; // whatever comes next opens a font
        write(tags);
    }

    void exportParagraph() {
        // The walk's first step goes to the next character: past a whole paragraph's range, the
        // paragraph that follows it is the one written.
        const int32_t at =
            FRange->GetEnd() > FRange->GetStart() ? FRange->GetEnd() : FRange->GetStart();
        const int32_t paragraph =
            FCopy.Engine()->document().paragraphAt(richedit::model::CharPos(at)).v;
        writeTableTags(FTables->Before(paragraph));
        if (FTables->Hidden(paragraph)) {
            // Nothing to write: the walk steps through the paragraph as it does through text.
            FRange->Move(tomCharacter, 1);
            FRange->Move(tomCharacter, -1);
            while (FRange->Move(tomCharacter, 1) != 0) {
                FRange->Expand(tomCharacter);
                const QString text = FRange->GetText();
                if (text == u"\r" || text == u"\n") {
                    FRange->Move(tomCharacter, -1);
                    break;
                }
            }
            writeTableTags(FTables->After(paragraph));
            return;
        }
        const richedit::model::Document& doc = FCopy.Engine()->document();
        exportText(
            doc.paraFormats()[doc.paraFormatId(richedit::model::ParaIndex(paragraph))].tableLevel >
            0);
        writeTableTags(FTables->After(paragraph));
    }

    // In a cell a paragraph has no margins of its own: the cell's padding spaces its text.
    void exportText(bool inCell) {
        FBuffer.clear();
        FRange->Move(tomCharacter, 1);
        fontCheck(readSelection());
        std::shared_ptr<ITextPara> para = FRange->GetPara();
        const int32_t listType = para->GetListType();
        const float leftIndent = listType == tomListNone ? para->GetLeftIndent() : 0.0f;
        FRange->Move(tomCharacter, -1);
        // The style of the number (parentheses, period, plain) does not change the kind of
        // list on the page.
        const bool bullet = (listType & 0xFFFF) == tomListBullet;
        const bool numbered = (listType & 0xFFFF) == tomListNumberAsArabic;
        const bool indented = listType == tomListNone && leftIndent > 0;
        if (!bullet && FInBullet) {
            FBuffer += u"</UL>";
            FInBullet = false;
        }
        if (!numbered && FInNumbered) {
            FBuffer += u"</OL>";
            FInNumbered = false;
        }
        if (bullet && !FInBullet) {
            FBuffer += u"<UL>";
            FInBullet = true;
        }
        if (numbered && !FInNumbered) {
            FBuffer += u"<OL>";
            FInNumbered = true;
        }
        if (indented)
            FBuffer += u"<DIR>";
        FBuffer += (bullet || numbered) ? u"<LI>" : inCell ? u"<P STYLE=\"margin:0\">" : u"<P>";

        for (;;) {
            if (FRange->Move(tomCharacter, 1) == 0)
                break;
            FRange->Expand(tomCharacter);
            FRange->Select();
            const QString text = FRange->GetText();
            if (text == u"\r" || text == u"\n") {
                FRange->Move(tomCharacter, -1);
                break;
            }
            const int32_t pos = FRange->GetStart();
            const QChar c = text.isEmpty() ? QChar() : text[0];
            anchorsAt(pos, c);
            const Look look = readSelection();
            if (look.hidden)
                continue;
            const QString target = linkTarget(pos, look);
            if (FLinkOpen && target != FLinkTarget)
                closeLink();
            fontCheck(look);
            if (!target.isEmpty() && !FLinkOpen)
                openLink(target);
            for (QChar ch : text)
                appendEscaped(FBuffer, ch);
        }
        closeLink();
        if (!bullet && !numbered)
            FBuffer += u"</P>\r\n";
        if (indented)
            FBuffer += u"</DIR>";
        write(FBuffer);
        FBuffer.clear();
    }

    TTovraCustomRichEdit& FCopy;
    QIODevice& FStream;
    std::shared_ptr<ITextRange> FRange;
    QString FFace;
    int32_t FSize = 0;
    TColor FColor = TColor(0);
    TFontStyles FStyle;
    bool FFirstCheckDone = false;
    bool FFontOpen = false;
    bool FInBullet = false;
    bool FInNumbered = false;
    QString FBuffer;
    bool FLinkOpen = false;
    QString FLinkTarget;
    TextSpan FLinkRun{0, 0};
    QString FLinkRunTarget;
    std::multimap<int32_t, QString> FAnchors;
    std::unique_ptr<TovraHtmlTables> FTables;
};

} // namespace

void TTovraCustomRichEdit::SaveToStreamAsHTML(QIODevice& aStream) {
    QWidget* parent = parentWidget();
    if (!parent)
        throw ETovraError(QStringLiteral("Control '%1' has no parent window").arg(objectName()));
    WaitCursor cursor;
    // The copy is walked (and changed by the walk's selection and the leading space) so that
    // this editor's text, selection and undo history stay untouched.
    auto copy = std::make_unique<TTovraCustomRichEdit>(parent);
    copy->hide();
    copy->SetPlainText(PlainText());
    // Protected text at the start must not refuse the leading space.
    copy->SetDefaultProtect(true);
    QBuffer memory;
    memory.open(QIODevice::ReadWrite);
    Lines()->SaveToStream(memory);
    memory.seek(0);
    copy->Lines()->LoadFromStream(memory);
    copy->HandleNeeded();
    // The walk steps over the character where it starts: this space.
    copy->SetSelRange(0, 0);
    copy->Engine()->EM_REPLACESEL(false, QStringLiteral(" "));
    copy->SetSelRange(0, 0);
    HtmlWalk(*copy, aStream).run();
}
