// The editor's embedded objects: pictures inserted as static objects.
#include "editor/TTovraCustomRichEdit.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/TovraException.h"
#include "framework/dialogs/TInsertObjectDlg.h"
#include "framework/dialogs/TObjectPropertiesDlg.h"
#include "objects/TTovraRTFImageDataObject.h"
#include "resources/TovraStrings.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>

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

bool TTovraCustomRichEdit::InsertObjectDialog() {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    OLEUIINSERTOBJECT request;
    // Files are what can be embedded; linking is not offered.
    request.dwFlags = IOF_SELECTCREATEFROMFILE | IOF_CREATENEWOBJECT | IOF_CREATEFILEOBJECT |
                      IOF_CREATELINKOBJECT | IOF_VERIFYSERVERSEXIST | IOF_DISABLELINK;
    if (OleUIInsertObject(request, DialogParentHandle()) != OLEUI_OK)
        return false;
    InsertObjectFromFile(request.szFile, request.dwFlags & IOF_CHECKDISPLAYASICON);
    return true;
}

bool TTovraCustomRichEdit::InsertObjectFromFile(const QString& FileName, bool AsIcon) {
    if (ReadOnly() || !FRichEditOle || !HandleAllocated())
        return false;
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EOleError(QStringLiteral("Cannot read the file %1: %2")
                            .arg(QDir::toNativeSeparators(FileName), file.errorString()),
                        richedit::objects::E_FAIL);
    richedit::objects::PackageContents contents;
    contents.label = QFileInfo(FileName).fileName();
    contents.sourcePath = QFileInfo(FileName).absoluteFilePath();
    contents.data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EOleError(QStringLiteral("Cannot read the file %1: %2")
                            .arg(QDir::toNativeSeparators(FileName), file.errorString()),
                        richedit::objects::E_FAIL);
    const auto object = richedit::objects::makePackage(contents, AsIcon);
    if (!AsIcon)
        richedit::objects::fitObjectToWidth(*object, Engine()->WrapWidthTwips());
    richedit::RichEditEngine& e = *Engine();
    richedit::CHARRANGE sel;
    e.EM_EXGETSEL(sel);
    richedit::objects::REOBJECT record;
    record.cp = richedit::REO_CP_SELECTION;
    record.poleobj = object;
    record.dvaspect = AsIcon ? richedit::DVASPECT_ICON : richedit::DVASPECT_CONTENT;
    record.dwFlags = richedit::REO_RESIZABLE;
    if (FRichEditOle->InsertObject(record) != richedit::S_OK)
        return false;
    const int32_t at = std::min(sel.cpMin, sel.cpMax);
    e.EM_EXSETSEL({at, at + 1});
    e.EM_SCROLLCARET();
    return true;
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
    props.fAsIcon = object.dvaspect == richedit::DVASPECT_ICON;
    // An embedded file can be shown either way; other objects keep the picture they came with.
    props.fCanSwitchView = contents.has_value();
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
