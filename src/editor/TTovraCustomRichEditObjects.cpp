// The editor's embedded objects: pictures inserted as static objects.
#include "editor/TOleUIObjInfo.h"
#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/MessageBoxes.h"
#include "framework/NewDocumentKinds.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TInsertObjectDlg.h"
#include "framework/dialogs/TObjectPropertiesDlg.h"
#include "framework/dialogs/TPasteSpecialDlg.h"
#include "objects/TTovraRTFImageDataObject.h"
#include "resources/TovraStrings.h"

#include <QBuffer>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QMimeData>

// Inserts pictures, embedded files, links to files and new empty documents into the editor as
// objects, and runs the Object Properties and Paste Special dialogs. File bytes come from
// readWholeFile, are wrapped by makePackage or makeLink, and go to insertFileObject, which puts
// the object in place of the selection and then selects it. A linked object is refreshed by
// UpdateLinkAt, which reads its file again and replaces the object at its character position. The
// public insert methods do nothing and return false on a read-only editor, when there is no OLE
// interface, or before the window handle exists.
void TTovraCustomRichEdit::InsertBitmap(const QImage* aBitmap) {
    // An image without a handle is skipped without an error, as is a call made before the OLE
    // interface or the window exists.
    if (!TTovraRTFImageDataObject::HasHandle(aBitmap) || !FRichEditOle || !HandleAllocated())
        return;
    // The engine's wrap width in twips is handed over with the picture; insertFileObject fits
    // objects to this same value.
    TTovraRTFImageDataObject::InsertBitmap(*FRichEditOle, aBitmap, Engine()->WrapWidthTwips());
}

void TTovraCustomRichEdit::InsertGraphic(const QByteArray* aGraphic) {
    // A null pointer or zero bytes insert nothing.
    if (!aGraphic || aGraphic->isEmpty())
        return;
    QByteArray data = *aGraphic; // the reader's own copy: the caller's bytes stay untouched
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // a photograph stands the way its camera said
    // The reader detects the format from the bytes, not from any name.
    const QImage bitmap = reader.read();
    // An unreadable image throws EConvertError carrying the reader's message, rather than silently
    // inserting nothing.
    if (bitmap.isNull())
        throw EConvertError(reader.errorString());
    // InsertBitmap can still skip this image if the OLE interface or the handle is missing.
    InsertBitmap(&bitmap);
}

namespace {

// Puts an object made from a file in place of the selection as one undoable edit and selects
// it.
bool insertFileObject(TTovraCustomRichEdit& edit,
                      const std::shared_ptr<richedit::model::OleObjectData>& object, bool asIcon) {
    richedit::RichEditEngine& e = *edit.Engine();

    // Only objects shown as content are fitted to the wrap width; an icon keeps its own size.
    if (!asIcon)
        richedit::objects::fitObjectToWidth(*object, e.WrapWidthTwips());
    // The selection is read before the insert, because REO_CP_SELECTION makes the object replace
    // it.
    richedit::CHARRANGE sel;
    e.EM_EXGETSEL(sel);
    richedit::objects::REOBJECT record;
    record.cp = richedit::REO_CP_SELECTION;
    record.poleobj = object;
    record.dvaspect = asIcon ? richedit::DVASPECT_ICON : richedit::DVASPECT_CONTENT;
    record.dwFlags = richedit::REO_RESIZABLE;
    // When the insert fails, false is returned and the selection is left as it was.
    if (edit.RichEditOle()->InsertObject(record) != richedit::S_OK)
        return false;
    // The object takes one character at the lower end of the old selection. For a selection from
    // 10 back to 4, at is 4 and the range 4..5 is selected.
    const int32_t at = std::min(sel.cpMin, sel.cpMax);
    e.EM_EXSETSEL({at, at + 1});
    e.EM_SCROLLCARET();
    return true;
}

// Puts an embedded file in place of the selection as one undoable edit and selects it.
bool insertPackage(TTovraCustomRichEdit& edit, const richedit::objects::PackageContents& contents,
                   bool asIcon) {
    return insertFileObject(edit, richedit::objects::makePackage(contents, asIcon), asIcon);
}

// An empty file yields an empty array and no error; only a failed open or a read error throws.
QByteArray readWholeFile(const QString& fileName) {
    QFile file(fileName);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
    // A failed open leaves the file closed, so isOpen catches that case; the error check catches a
    // readAll that failed part way. The message shows the path with native separators.
    if (!file.isOpen() || file.error() != QFileDevice::NoError)
        throw EOleError(QStringLiteral("Cannot read the file %1: %2")
                            .arg(QDir::toNativeSeparators(fileName), file.errorString()),
                        richedit::objects::E_FAIL);
    return data;
}
} // namespace

bool TTovraCustomRichEdit::InsertObjectDialog() {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    OLEUIINSERTOBJECT request;
    // The dialog offers to create a new object, to create one from a file, and to link to a file.
    request.dwFlags = IOF_SELECTCREATEFROMFILE | IOF_CREATENEWOBJECT | IOF_CREATEFILEOBJECT |
                      IOF_CREATELINKOBJECT | IOF_VERIFYSERVERSEXIST;
    if (OleUIInsertObject(request, DialogParentHandle()) != OLEUI_OK)
        return false;
    const bool asIcon = request.dwFlags & IOF_CHECKDISPLAYASICON;
    // The dialog reports the chosen branch and the icon choice through the flags it writes back.
    if (request.dwFlags & IOF_SELECTCREATENEW)
        return InsertNewObject(request.lpszNewType, asIcon);
    // The result of the file branches is not returned: true means only that the dialog closed with
    // OK. A read error from either branch propagates as EOleError.
    if (request.dwFlags & IOF_CHECKLINK)
        InsertObjectLink(request.szFile, asIcon);
    else
        InsertObjectFromFile(request.szFile, asIcon);
    return true;
}

bool TTovraCustomRichEdit::InsertObjectLink(const QString& FileName, bool AsIcon) {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    // The link stores an absolute path, and the file is read at once so the object shows its
    // present content.
    const QString path = QFileInfo(FileName).absoluteFilePath();
    return insertFileObject(*this, richedit::objects::makeLink(path, readWholeFile(path), AsIcon),
                            AsIcon);
}

bool TTovraCustomRichEdit::InsertNewObject(const QString& MimeType, bool AsIcon) {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    const QByteArray data = NewDocumentKinds::EmptyDocument(MimeType);
    // isNull rather than isEmpty, so a kind whose empty document has zero bytes is still accepted.
    if (data.isNull())
        throw EOleError(
            QStringLiteral("No empty document of the kind %1 can be made.").arg(MimeType),
            richedit::objects::E_FAIL);
    // Without a matching kind, the name stays the MIME type and the suffix stays empty; when
    // several kinds match, the last one wins.
    QString name = MimeType;
    QString suffix;
    for (const TNewDocumentKind& kind : NewDocumentKinds::All())
        if (kind.MimeType == MimeType) {
            name = kind.Name;
            suffix = kind.Suffix;
        }
    richedit::objects::PackageContents contents;
    // For an unknown text/plain this gives "New text/plain.", which the replace below turns into
    // "New text-plain.".
    contents.label = QStringLiteral("New %1.%2").arg(name, suffix);
    contents.label.replace(u'/', u'-');
    contents.data = data;
    if (!insertPackage(*this, contents, AsIcon))
        return false;
    // Opened at once in the desktop's application, whose saves come back into the document.
    VerbClick(richedit::objects::kVerbOpen);
    return true;
}

bool TTovraCustomRichEdit::InsertObjectFromFile(const QString& FileName, bool AsIcon) {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    richedit::objects::PackageContents contents;
    contents.label = QFileInfo(FileName).fileName();
    // The bytes are copied in, so the object is embedded, not linked; sourcePath only records
    // where it came from.
    contents.sourcePath = QFileInfo(FileName).absoluteFilePath();
    contents.data = readWholeFile(FileName);
    return insertPackage(*this, contents, AsIcon);
}

bool TTovraCustomRichEdit::ObjectPropertiesDialog() {
    // Only a single selected object qualifies, and an object that is active in place is left
    // alone.
    if (!FRichEditOle || SelectionType() != TTovraRichSelectionType{stObject})
        return false;
    richedit::objects::REOBJECT object;
    if (FRichEditOle->GetObject(richedit::REO_IOB_SELECTION, object,
                                richedit::REO_GETOBJ_POLEOBJ) != richedit::S_OK ||
        !object.poleobj || (object.dwFlags & richedit::REO_INPLACEACTIVE))
        return false;
    using namespace richedit::objects;
    // The cast fails for other object kinds; those get no link page.
    const auto* ole = dynamic_cast<const richedit::model::OleObjectData*>(object.poleobj.get());
    TOleUIObjInfo info(this, object);

    OLEUIOBJECTPROPS props;
    info.GetObjectInfo(0, &props.dwObjSize, nullptr, &props.lpszType, nullptr, &props.lpszLocation);
    // The caption is the sidObjectProperties string with %s replaced by the object's type.
    props.lpszCaption = LoadStr(sidObjectProperties).replace(u"%s"_qs, props.lpszType);
    props.fIsLink = object.dwFlags & richedit::REO_LINK;
    const std::optional<QString> linked = ole ? linkedPath(*ole) : std::nullopt;
    if (linked) {
        props.lpszSource = QDir::toNativeSeparators(*linked);
        // The position is captured rather than the object itself, because either callback may
        // replace the object while the dialog is open.
        const int32_t cp = object.cp;
        // Update Now reads the file again and shows it as it is now, one undoable change.
        props.lpfnUpdateNow = [this, cp, path = *linked]() -> QString {
            return UpdateLinkAt(cp, path, false);
        };
        // Change Source links the object to another file, read at once, one undoable change.
        props.lpfnChangeSource = [this, cp](const QString& path) -> QString {
            return UpdateLinkAt(cp, path, false);
        };
        props.fAutomaticUpdate = linkUpdatesAutomatically(*ole);
    }
    // The automatic setting is saved so the state after the dialog can be compared with the state
    // before it.
    const bool wasAutomatic = props.fAutomaticUpdate;
    uint32_t aspect = richedit::DVASPECT_CONTENT;
    info.GetViewInfo(0, nullptr, &aspect, &props.nCurrentScale);
    props.fAsIcon = aspect == richedit::DVASPECT_ICON;
    props.fCanSwitchView = info.CanSwitchView();
    if (OleUIObjectProperties(props, DialogParentHandle()) != OLEUI_OK)
        return false;
    if (linked && props.fAutomaticUpdate != wasAutomatic) {
        // The link as it is now (Change Source may have replaced it), updated the other way.
        richedit::objects::REOBJECT now;
        now.cp = object.cp;
        // The object is fetched again by position because a callback may have replaced the one
        // read above.
        if (FRichEditOle->GetObject(richedit::REO_IOB_USE_CP, now, richedit::REO_GETOBJ_POLEOBJ) ==
            richedit::S_OK)
            if (const auto* link =
                    dynamic_cast<const richedit::model::OleObjectData*>(now.poleobj.get()))
                if (auto changed = withLinkUpdate(*link, props.fAutomaticUpdate))
                    Engine()->ReplaceObject(object.cp, std::move(changed));
        // The link updater is told of the change even when the fetch again or the replace did not
        // happen.
        FLinkUpdater->DocumentChanged();
    }
    // The icon state after the dialog is compared with the aspect read before it.
    if (props.fAsIcon != (aspect == richedit::DVASPECT_ICON)) {
        // The link page may have changed the object: the view change applies to it as it is.
        richedit::objects::REOBJECT now;
        now.cp = object.cp;
        if (FRichEditOle->GetObject(richedit::REO_IOB_USE_CP, now, richedit::REO_GETOBJ_POLEOBJ) ==
            richedit::S_OK)
            TOleUIObjInfo(this, now).SetViewInfo(
                0, nullptr, props.fAsIcon ? richedit::DVASPECT_ICON : richedit::DVASPECT_CONTENT,
                props.nCurrentScale, false);
    }
    return true;
}

// Returns an empty string on success, and also when nothing changed and onlyWhenChanged is set;
// otherwise it returns a message for the person.
QString TTovraCustomRichEdit::UpdateLinkAt(int32_t cp, const QString& path, bool onlyWhenChanged) {
    using namespace richedit::objects;
    REOBJECT object;
    object.cp = cp;
    if (!FRichEditOle || FRichEditOle->GetObject(richedit::REO_IOB_USE_CP, object,
                                                 richedit::REO_GETOBJ_POLEOBJ) != richedit::S_OK)
        return QStringLiteral("The link cannot be updated.");
    const auto* link = dynamic_cast<const richedit::model::OleObjectData*>(object.poleobj.get());
    // Only an OLE object that has a linked path can be updated; embedded packages are refused
    // here.
    if (!link || !linkedPath(*link))
        return QStringLiteral("The link cannot be updated.");
    QByteArray bytes;
    try {
        bytes = readWholeFile(path);
    } catch (const EOleError& error) {
        // On a read error the object is left unchanged.
        return error.Message(); // the object keeps what it showed
    }
    const bool asIcon = object.dvaspect == richedit::DVASPECT_ICON;
    // The new link keeps the display aspect and the automatic-update setting of the old one, and
    // stores the absolute path.
    auto updated = makeLink(QFileInfo(path).absoluteFilePath(), bytes, asIcon,
                            linkUpdatesAutomatically(*link));
    if (!asIcon)
        fitObjectToWidth(*updated, Engine()->WrapWidthTwips());
    // The objects count as the same only if both have result data; when either lacks a result, the
    // update always goes ahead.
    const bool same = updated->data == link->data && link->result && updated->result &&
                      updated->result->data == link->result->data &&
                      updated->width == link->width && updated->height == link->height;
    if (onlyWhenChanged && same)
        return QString();
    if (!Engine()->ReplaceObject(cp, updated))
        return QStringLiteral("The link cannot be updated.");
    return QString();
}

bool TTovraCustomRichEdit::PasteSpecialDialog() {
    if (!HandleAllocated() || !FRichEditOle || ReadOnly() || !CanPaste())
        return false;
    using View = richedit::view::RichEditView;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    QByteArray rtf;
    // The first MIME type in the order rtfMimeTypes lists wins.
    for (const QString& type : View::rtfMimeTypes()) {
        if (data->hasFormat(type)) {
            rtf = data->data(type);
            break;
        }
    }
    OLEUIPASTESPECIAL request;
    // The type shown in the dialog comes from the clipboard, with "Object" as the fallback.
    request.lpszObjectType = QString::fromUtf8(data->data(View::objectTypeMimeType()));
    if (request.lpszObjectType.isEmpty())
        request.lpszObjectType = QStringLiteral("Object");
    // The entries are indexed 0 to 5 and the switch below matches those indices. Entry 0 is the
    // embedded object, entry 1 is the link and is always disabled, then come RTF, RTF without
    // objects, plain text, and the bitmap. The last field of each entry says whether it is
    // enabled.
    request.arrPasteEntries = {
        {u"%s"_qs, u"%s"_qs, OLEUIPASTE_PASTE | OLEUIPASTE_ENABLEICON,
         data->hasFormat(View::embeddedObjectMimeType())},
        {u"%s"_qs, u"%s"_qs, OLEUIPASTE_LINKTYPE1 | OLEUIPASTE_ENABLEICON, false},
        {u"Rich Text Format"_qs, u"Rich Text Format"_qs, OLEUIPASTE_PASTE, !rtf.isEmpty()},
        {u"Rich Text Format Without Objects"_qs, u"Rich Text Format Without Objects"_qs,
         OLEUIPASTE_PASTE, data->hasFormat(View::rtfNoObjectsMimeType())},
        {u"Unformatted text"_qs, u"text without any formatting"_qs, OLEUIPASTE_PASTE,
         data->hasText()},
        {u"Windows Bitmap"_qs, u"bitmap image"_qs, OLEUIPASTE_PASTE, data->hasImage()},
    };
    if (OleUIPasteSpecial(request, DialogParentHandle()) != OLEUI_OK)
        return false;
    richedit::RichEditEngine& e = *Engine();
    // The clipboard may have changed while the dialog was open: read it again.
    data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    rtf.clear();
    for (const QString& type : View::rtfMimeTypes()) {
        if (data->hasFormat(type)) {
            rtf = data->data(type);
            break;
        }
    }
    // Index 1, the never-enabled link entry, reaches default and returns false.
    switch (request.nSelectedIndex) {
    case 0: {
        // Shown as an icon: the object is made so before it goes in, one paste to undo.
        richedit::RichEditEngine::ObjectTransform asIcon;
        // An empty transform pastes the object unchanged; it is set only when the icon box was
        // checked.
        if (request.dwFlags & PSF_CHECKDISPLAYASICON)
            asIcon =
                [](const richedit::model::EmbeddedObject& object) -> richedit::model::ObjectRef {
                const auto* ole = dynamic_cast<const richedit::model::OleObjectData*>(&object);
                // Objects that are not OLE objects map to nullptr.
                return ole ? richedit::objects::withPackageAspect(*ole, true) : nullptr;
            };
        // Only this branch checks whether the paste succeeded; the other branches return true
        // whatever happens.
        if (!e.PasteRtf(data->data(View::embeddedObjectMimeType()), richedit::UID_PASTE, asIcon))
            return false;
        break;
    }
    case 2:
        e.PasteRtf(rtf);
        break;
    case 3:
        e.PasteRtf(data->data(View::rtfNoObjectsMimeType()));
        break;
    case 4:
        e.PasteText(data->text());
        break;
    case 5:
        e.PasteImage(qvariant_cast<QImage>(data->imageData()));
        break;
    default:
        return false;
    }
    e.EM_SCROLLCARET();
    return true;
}

// The form's ActiveOleControl property names the single editor on the form whose object is active.
void TTovraCustomRichEdit::SetUIActive(bool Active) {
    QWidget* form = EditorParentForm(this);
    if (!form)
        return;
    constexpr const char* kActiveOleControl = "ActiveOleControl";
    try {
        auto* current = qobject_cast<QWidget*>(form->property(kActiveOleControl).value<QObject*>());
        if (Active) {
            // Another control's object leaves its active state first.
            if (auto* other = qobject_cast<TTovraCustomRichEdit*>(current); other && other != this)
                other->SetUIActive(false);
            form->setProperty(kActiveOleControl, QVariant::fromValue<QObject*>(this));
            // Focus is taken only when in-place editing is allowed and the widget can accept
            // focus.
            if (FAllowInPlace && isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus)
                setFocus();
        } else {
            // Deactivating never clears another editor's entry.
            if (current == this)
                form->setProperty(kActiveOleControl, QVariant());
            if (form->focusWidget() == this && FAllowInPlace) {
                setFocus();
                DoSelectionChange();
            }
        }
    } catch (const std::exception& error) {
        // Errors are shown in a message box instead of propagating to the caller.
        ShowErrorMessage(error, this);
    }
}

void TTovraCustomRichEdit::UpdateAutomaticLinks() {
    if (!HandleAllocated() || !FRichEditOle || !FLinkUpdater)
        return;
    // Modified is read before the update, because replacing objects marks the document as
    // modified.
    const bool modified = Modified();
    if (FLinkUpdater->UpdateAll() > 0 && !modified) {
        // A document just opened shows its automatic links' files as they are now; that is
        // no edit of the person's, so there is nothing to undo and nothing to save.
        Engine()->EM_EMPTYUNDOBUFFER();
        SetModified(false);
    }
}
