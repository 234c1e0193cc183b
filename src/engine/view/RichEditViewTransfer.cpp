// The desktop clipboard and drag and drop.

#include "engine/view/RichEditView.h"

#include "engine/model/PictureObject.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/RichEditOle.h"

#include <QClipboard>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QUrl>

namespace richedit::view {

namespace {

// Marks clipboard and drag data as this window's, so that it knows its own data again.
const QString kOwnerMime = QStringLiteral("application/x-quillex-owner");

// Clipboard format numbers a caller may ask EM_CANPASTE about.
constexpr uint32_t kCfText = 1;
constexpr uint32_t kCfBitmap = 2;
constexpr uint32_t kCfDib = 8;
constexpr uint32_t kCfUnicodeText = 13;

// Collects the local paths among the URLs, skipping other URLs; null data or data without URLs
// gives an empty list, which the drag handlers read as no files.
QStringList localFiles(const QMimeData* data) {
    QStringList files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

// The rich-text types: createMimeDataFromSelection stores the same RTF under each, and
// insertFromMimeData reads only the first one present.
QStringList RichEditView::rtfMimeTypes() {
    return {QStringLiteral("text/rtf"), QStringLiteral("text/richtext"),
            QStringLiteral("application/rtf")};
}

// Shared by copy, cut and drag: RTF under every rich-text type, plain text when there is any, and
// the owner token; a selection holding objects also gets SelectionAsRtf(false) under its own type,
// and one that is a single object adds its type name and, when its picture loads, an image.
std::unique_ptr<QMimeData> RichEditView::createMimeDataFromSelection() const {
    auto data = std::make_unique<QMimeData>();
    const QByteArray rtf = engine_->SelectionAsRtf();
    for (const QString& type : rtfMimeTypes())
        data->setData(type, rtf);
    // A selection of objects alone has no text to offer.
    if (const QString plain = engine_->SelectionAsText(); !plain.isEmpty())
        data->setText(plain);
    data->setData(kOwnerMime, clipboardToken_);
    const model::Selection sel = engine_->selection();
    // Each embedded object is one object character in the document text, so a match means objects
    // are selected, and a size of 1 means exactly one object.
    const QString text = engine_->document().text(sel.min(), sel.max());
    if (text.contains(QChar(model::kObjectChar))) {
        data->setData(rtfNoObjectsMimeType(), engine_->SelectionAsRtf(false));
        if (text.size() == 1) {
            // One object alone: as an object to paste specially, and as its picture.
            data->setData(embeddedObjectMimeType(), rtf);
            objects::REOBJECT object;
            if (engine_->EM_GETOLEINTERFACE().GetObject(REO_IOB_SELECTION, object,
                                                        REO_GETOBJ_POLEOBJ) == S_OK) {
                data->setData(
                    objectTypeMimeType(),
                    objects::GetUserType(object.poleobj.get(), objects::USERCLASSTYPE_FULL)
                        .toUtf8());
                // A picture object is used directly; for an OLE object its result picture is used
                // instead.
                const model::PictureObject* picture =
                    dynamic_cast<const model::PictureObject*>(object.poleobj.get());
                if (const auto* ole =
                        dynamic_cast<const model::OleObjectData*>(object.poleobj.get()))
                    picture = ole->result.get();
                QImage image;
                if (picture && image.loadFromData(picture->data))
                    data->setImageData(image);
            }
        }
    }
    return data;
}

bool RichEditView::ownsClipboard() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // An empty clipboard, or data another program placed, lacks this window's token and answers
    // false.
    return data && data->data(kOwnerMime) == clipboardToken_;
}

void RichEditView::WM_COPY() {
    // An empty selection, or an engine that forbids copying, leaves the clipboard as it was.
    if (engine_->selection().empty() || !engine_->AllowCopy())
        return;
    QGuiApplication::clipboard()->setMimeData(createMimeDataFromSelection().release());
}

void RichEditView::WM_CUT() {
    RichEditEngine& en = *engine_;
    if (en.ReadOnly() || en.selection().empty() || !en.AllowCopy())
        return;
    // Built before the cut, while the selection still exists.
    std::unique_ptr<QMimeData> data = createMimeDataFromSelection();
    if (!en.CutSelection())
        return; // refused: the clipboard keeps what it had
    QGuiApplication::clipboard()->setMimeData(data.release());
    en.EM_SCROLLCARET();
}

void RichEditView::WM_PASTE() {
    if (engine_->ReadOnly())
        return;
    if (insertFromMimeData(QGuiApplication::clipboard()->mimeData(), UID_PASTE))
        engine_->EM_SCROLLCARET();
}

bool RichEditView::canPasteMime(const QString& mimeType) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    if (mimeType == u"text/plain")
        return data->hasText();
    if (mimeType.startsWith(u"image/"))
        return data->hasImage();
    return data->hasFormat(mimeType);
}

// Format 0 asks whether anything insertFromMimeData can read is present; the text and bitmap
// numbers map to the text and image checks, and other numbers answer false.
bool RichEditView::EM_CANPASTE(uint32_t format) const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    switch (format) {
    case 0: {
        for (const QString& type : rtfMimeTypes())
            if (data->hasFormat(type))
                return true;
        return data->hasText() || data->hasImage();
    }
    case kCfText:
    case kCfUnicodeText:
        return data->hasText();
    case kCfBitmap:
    case kCfDib:
        return data->hasImage();
    default:
        return false;
    }
}

// Tries rich text, then an image, then plain text, and answers whether the engine inserted
// something; kind names the undo step.
bool RichEditView::insertFromMimeData(const QMimeData* data, UNDONAMEID kind) {
    if (!data || engine_->ReadOnly())
        return false;
    for (const QString& type : rtfMimeTypes()) {
        if (!data->hasFormat(type))
            continue;
        if (engine_->PasteRtf(data->data(type), kind))
            return true;
        break; // unreadable rich text: the plain text beside it still serves
    }
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        // Image data that decodes to a null image falls through to the text.
        if (!image.isNull() && engine_->PasteImage(image, kind))
            return true;
    }
    if (data->hasText())
        return engine_->PasteText(data->text(), kind);
    return false;
}

// ---- Dragging the selection ----

void RichEditView::startDrag() {
    if (engine_->selection().empty())
        return;
    auto drag = new QDrag(this); // owned by this window (its QObject parent), deleted by Qt
    drag->setMimeData(createMimeDataFromSelection().release());
    // Saved so that after the drag a move out of this window cuts only a selection that is still
    // the one dragged.
    const model::Selection before = engine_->selection();
    // Set only while exec runs, so that dragMoveEvent and dropEvent can tell a drag of this
    // window's own selection.
    dragging_ = true;
    const Qt::DropAction action = drag->exec(Qt::MoveAction | Qt::CopyAction, Qt::MoveAction);
    dragging_ = false;
    dropCaret_ = -1;
    viewport()->update();
    // Moved into another window: the text leaves this one.
    if (action == Qt::MoveAction && drag->target() && drag->target() != viewport() &&
        engine_->selection() == before)
        engine_->CutSelection(UID_DRAGDROP);
}

int32_t RichEditView::dropPosition(const QPoint& pos) const {
    return engine_->EM_CHARFROMPOS(toPoint(pos));
}

// Local files are accepted even when read-only, as they go to the host through filesDropped rather
// than into the text.
void RichEditView::dragEnterEvent(QDragEnterEvent* e) {
    const QMimeData* data = e->mimeData();
    if (!localFiles(data).isEmpty()) {
        e->acceptProposedAction(); // reported to the host on the drop
        return;
    }
    if (engine_->ReadOnly() ||
        !(data->hasText() || data->hasImage() || data->hasFormat(rtfMimeTypes().first()) ||
          data->hasFormat(QStringLiteral("text/richtext")))) {
        e->ignore();
        return;
    }
    e->acceptProposedAction();
}

void RichEditView::dragMoveEvent(QDragMoveEvent* e) {
    const QPoint pos = e->position().toPoint();
    if (!localFiles(e->mimeData()).isEmpty()) {
        e->acceptProposedAction();
        return;
    }
    const int32_t at = dropPosition(pos);
    const model::Selection sel = engine_->selection();
    const bool own = dragging_ && e->source() == this;
    // Only positions strictly inside refuse an own drop: with a selection 5..10, positions 5 and
    // 10 are accepted and 7 is not.
    if (own && at > sel.min().v && at < sel.max().v) {
        e->ignore(); // not into the text being dragged
        dropCaret_ = -1;
    } else {
        // For its own selection Ctrl picks copy over move; other drags keep the action their
        // source proposed.
        const bool copy = e->modifiers() & Qt::ControlModifier;
        e->setDropAction(own ? (copy ? Qt::CopyAction : Qt::MoveAction) : e->proposedAction());
        e->accept();
        dropCaret_ = at;
    }
    // Near the edges the text scrolls so that a drop can reach any place.
    const QRect r = viewport()->rect();
    const int edge = 16;
    const POINT scroll = engine_->EM_GETSCROLLPOS();
    // Example: with the viewport top at 0, a pointer at y 10 lies in the 16-pixel band and scrolls
    // up 16 pixels on each move event.
    if (pos.y() < r.top() + edge)
        engine_->EM_SETSCROLLPOS({scroll.x, scroll.y - 16});
    else if (pos.y() > r.bottom() - edge)
        engine_->EM_SETSCROLLPOS({scroll.x, scroll.y + 16});
    viewport()->update();
}

void RichEditView::dragLeaveEvent(QDragLeaveEvent* e) {
    dropCaret_ = -1;
    viewport()->update();
    e->accept();
}

// Sends EN_DROPFILES only when the event mask asks for it, and answers whether the host replied
// non-zero; false makes dropEvent ignore the drop.
bool RichEditView::filesDropped(const QStringList& paths, const QPoint& pos) {
    if (!(engine_->EM_GETEVENTMASK() & ENM_DROPFILES))
        return false;
    ENDROPFILES drop;
    drop.nmhdr.code = EN_DROPFILES;
    drop.hDrop = &paths;
    drop.cp = dropPosition(pos);
    // Clamped to the document's end so that the format lookup stays in range; fProtected tells the
    // host whether that format is protected.
    const model::CharPos at = std::min(model::CharPos(drop.cp), engine_->document().end());
    const model::CharFormat& f =
        engine_->document().charFormats()[engine_->document().charFormatIdAt(at)];
    drop.fProtected = f.effects & CFE_PROTECTED;
    return engine_->SendNotification(drop.nmhdr) != 0;
}

// Files go to the host, a drop of this window's own selection is moved or copied by
// DropSelectionAt, and any other data is inserted at the drop point.
void RichEditView::dropEvent(QDropEvent* e) {
    const QPoint pos = e->position().toPoint();
    dropCaret_ = -1;
    viewport()->update();
    const QMimeData* data = e->mimeData();
    const QStringList files = localFiles(data);
    if (!files.isEmpty()) {
        if (filesDropped(files, pos))
            e->acceptProposedAction();
        else
            e->ignore();
        return;
    }
    if (engine_->ReadOnly()) {
        e->ignore();
        return;
    }
    const int32_t at = dropPosition(pos);
    if (dragging_ && e->source() == this) {
        const bool copy = e->modifiers() & Qt::ControlModifier;
        // Ctrl held at the drop makes a copy, otherwise a move, and the reported action says
        // which.
        if (engine_->DropSelectionAt(at, copy)) {
            e->setDropAction(copy ? Qt::CopyAction : Qt::MoveAction);
            e->accept();
        } else {
            e->ignore();
        }
        emit inputHandled();
        return;
    }
    // From another window: inserted at the drop point and left selected.
    engine_->EM_EXSETSEL({at, at});
    // The inserted length is the growth of the text: e.g. 120 characters before and 134 after
    // select the 14 starting at at.
    const int32_t before = engine_->WM_GETTEXTLENGTH();
    if (insertFromMimeData(data, UID_DRAGDROP)) {
        const int32_t added = engine_->WM_GETTEXTLENGTH() - before;
        engine_->EM_EXSETSEL({at, at + added});
        e->acceptProposedAction();
    } else {
        e->ignore();
    }
    emit inputHandled();
}

} // namespace richedit::view
