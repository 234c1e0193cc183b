// The editor's embedded objects: pictures inserted as static objects.
#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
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

void TTovraCustomRichEdit::InsertBitmap(const QImage* aBitmap) {
    if (!TTovraRTFImageDataObject::HasHandle(aBitmap) || !FRichEditOle || !HandleAllocated())
        return;
    TTovraRTFImageDataObject::InsertBitmap(*FRichEditOle, aBitmap, Engine()->WrapWidthTwips());
}

void TTovraCustomRichEdit::InsertGraphic(const QByteArray* aGraphic) {
    if (!aGraphic || aGraphic->isEmpty())
        return;
    QByteArray data = *aGraphic; // the reader's own copy: the caller's bytes stay untouched
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true); // a photograph stands the way its camera said
    const QImage bitmap = reader.read();
    if (bitmap.isNull())
        throw EConvertError(reader.errorString());
    InsertBitmap(&bitmap);
}

namespace {

// Puts an object made from a file in place of the selection as one undoable edit and selects
// it.
bool insertFileObject(TTovraCustomRichEdit& edit,
                      const std::shared_ptr<richedit::model::OleObjectData>& object, bool asIcon) {
    richedit::RichEditEngine& e = *edit.Engine();

    if (!asIcon)
        richedit::objects::fitObjectToWidth(*object, e.WrapWidthTwips());
    richedit::CHARRANGE sel;
    e.EM_EXGETSEL(sel);
    richedit::objects::REOBJECT record;
    record.cp = richedit::REO_CP_SELECTION;
    record.poleobj = object;
    record.dvaspect = asIcon ? richedit::DVASPECT_ICON : richedit::DVASPECT_CONTENT;
    record.dwFlags = richedit::REO_RESIZABLE;
    if (edit.RichEditOle()->InsertObject(record) != richedit::S_OK)
        return false;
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

QByteArray readWholeFile(const QString& fileName) {
    QFile file(fileName);
    QByteArray data;
    if (file.open(QIODevice::ReadOnly))
        data = file.readAll();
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
    request.dwFlags = IOF_SELECTCREATEFROMFILE | IOF_CREATENEWOBJECT | IOF_CREATEFILEOBJECT |
                      IOF_CREATELINKOBJECT | IOF_VERIFYSERVERSEXIST;
    if (OleUIInsertObject(request, DialogParentHandle()) != OLEUI_OK)
        return false;
    const bool asIcon = request.dwFlags & IOF_CHECKDISPLAYASICON;
    if (request.dwFlags & IOF_SELECTCREATENEW)
        return InsertNewObject(request.lpszNewType, asIcon);
    if (request.dwFlags & IOF_CHECKLINK)
        InsertObjectLink(request.szFile, asIcon);
    else
        InsertObjectFromFile(request.szFile, asIcon);
    return true;
}

bool TTovraCustomRichEdit::InsertObjectLink(const QString& FileName, bool AsIcon) {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    const QString path = QFileInfo(FileName).absoluteFilePath();
    return insertFileObject(*this, richedit::objects::makeLink(path, readWholeFile(path), AsIcon),
                            AsIcon);
}

bool TTovraCustomRichEdit::InsertNewObject(const QString& MimeType, bool AsIcon) {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    const QByteArray data = NewDocumentKinds::EmptyDocument(MimeType);
    if (data.isNull())
        throw EOleError(
            QStringLiteral("No empty document of the kind %1 can be made.").arg(MimeType),
            richedit::objects::E_FAIL);
    QString name = MimeType;
    QString suffix;
    for (const TNewDocumentKind& kind : NewDocumentKinds::All())
        if (kind.MimeType == MimeType) {
            name = kind.Name;
            suffix = kind.Suffix;
        }
    richedit::objects::PackageContents contents;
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
    contents.sourcePath = QFileInfo(FileName).absoluteFilePath();
    contents.data = readWholeFile(FileName);
    return insertPackage(*this, contents, AsIcon);
}

bool TTovraCustomRichEdit::ObjectPropertiesDialog() {
    if (!FRichEditOle || SelectionType() != TTovraRichSelectionType{stObject})
        return false;
    richedit::objects::REOBJECT object;
    if (FRichEditOle->GetObject(richedit::REO_IOB_SELECTION, object,
                                richedit::REO_GETOBJ_POLEOBJ) != richedit::S_OK ||
        !object.poleobj || (object.dwFlags & richedit::REO_INPLACEACTIVE))
        return false;
    using namespace richedit::objects;
    const auto* ole = dynamic_cast<const richedit::model::OleObjectData*>(object.poleobj.get());
    const auto* picture = dynamic_cast<const richedit::model::PictureObject*>(object.poleobj.get());
    const std::optional<PackageContents> contents =
        ole ? packageContents(*ole) : std::optional<PackageContents>();

    OLEUIOBJECTPROPS props;
    props.lpszType = GetUserType(object.poleobj.get(), USERCLASSTYPE_FULL);
    props.lpszCaption = LoadStr(sidObjectProperties).replace(u"%s"_qs, props.lpszType);
    props.dwObjSize = contents  ? contents->data.size()
                      : ole     ? ole->data.size()
                      : picture ? picture->data.size()
                                : -1;
    QString application = QGuiApplication::applicationDisplayName().trimmed();
    if (application.isEmpty())
        application = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    props.lpszLocation = FTitle.trimmed().isEmpty()
                             ? application
                             : QStringLiteral("%1 - %2").arg(FTitle, application);
    props.fIsLink = object.dwFlags & richedit::REO_LINK;
    const std::optional<QString> linked = ole ? linkedPath(*ole) : std::nullopt;
    if (linked) {
        props.lpszSource = QDir::toNativeSeparators(*linked);
        props.dwObjSize = QFileInfo(*linked).isFile() ? QFileInfo(*linked).size() : -1;
        // Update Now reads the file again and shows it as it is now, one undoable change.
        const int32_t cp = object.cp;
        const bool asIcon = object.dvaspect == richedit::DVASPECT_ICON;
        props.lpfnUpdateNow = [this, cp, asIcon, path = *linked]() -> QString {
            QByteArray bytes;
            try {
                bytes = readWholeFile(path);
            } catch (const EOleError& error) {
                return error.Message();
            }
            auto updated = makeLink(path, bytes, asIcon);
            if (!asIcon)
                fitObjectToWidth(*updated, Engine()->WrapWidthTwips());
            if (!Engine()->ReplaceObject(cp, updated))
                return QStringLiteral("The link cannot be updated.");
            return QString();
        };
    }
    props.fAsIcon = object.dvaspect == richedit::DVASPECT_ICON;
    // An embedded picture file can be shown either way; a file that is no picture has no
    // content to show, and other objects keep the picture they came with.
    if (contents) {
        const auto asContent = withPackageAspect(*ole, false);
        props.fCanSwitchView = asContent && !packageShowsIcon(*asContent);
    } else {
        props.fCanSwitchView = false;
    }
    if (picture)
        props.nCurrentScale = picture->scaleX;
    else if (ole && ole->result)
        props.nCurrentScale = ole->result->scaleX;
    if (OleUIObjectProperties(props, DialogParentHandle()) != OLEUI_OK)
        return false;
    if (contents && props.fAsIcon != (object.dvaspect == richedit::DVASPECT_ICON)) {
        if (auto changed = withPackageAspect(*ole, props.fAsIcon)) {
            if (!props.fAsIcon)
                fitObjectToWidth(*changed, Engine()->WrapWidthTwips());
            Engine()->ReplaceObject(object.cp, std::move(changed));
        }
    }
    return true;
}

bool TTovraCustomRichEdit::PasteSpecialDialog() {
    if (!HandleAllocated() || !FRichEditOle || ReadOnly() || !CanPaste())
        return false;
    using View = richedit::view::RichEditView;
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return false;
    QByteArray rtf;
    for (const QString& type : View::rtfMimeTypes()) {
        if (data->hasFormat(type)) {
            rtf = data->data(type);
            break;
        }
    }
    OLEUIPASTESPECIAL request;
    request.lpszObjectType = QString::fromUtf8(data->data(View::objectTypeMimeType()));
    if (request.lpszObjectType.isEmpty())
        request.lpszObjectType = QStringLiteral("Object");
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
    switch (request.nSelectedIndex) {
    case 0: {
        // Shown as an icon: the object is made so before it goes in, one paste to undo.
        richedit::RichEditEngine::ObjectTransform asIcon;
        if (request.dwFlags & PSF_CHECKDISPLAYASICON)
            asIcon =
                [](const richedit::model::EmbeddedObject& object) -> richedit::model::ObjectRef {
                const auto* ole = dynamic_cast<const richedit::model::OleObjectData*>(&object);
                return ole ? richedit::objects::withPackageAspect(*ole, true) : nullptr;
            };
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
