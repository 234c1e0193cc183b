/*
 * Answers the object-properties dialog's queries about one embedded object and switches the object
 * between icon and content display. The object is held as a copy of its REOBJECT. Queries inspect
 * it through casts to OleObjectData or PictureObject and through the package helpers. SetViewInfo
 * builds a replacement object and asks the engine to swap it in at the object's character
 * position. Only when the engine accepts does it update the stored copy, so later queries see the
 * new aspect.
 */
#include "editor/TOleUIObjInfo.h"

#include "editor/TTovraCustomRichEdit.h"
#include "engine/model/PictureObject.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/OleData.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/surface/RichEditEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

using namespace richedit;
using namespace richedit::objects;

namespace {

const model::OleObjectData* oleOf(const REOBJECT& o) {
    // This is null when the object is not OLE data, including when poleobj is empty.
    return dynamic_cast<const model::OleObjectData*>(o.poleobj.get());
}

QImage imageOf(const model::PictureObject* picture) {
    QImage image;
    // The image stays null when there is no picture or its bytes do not load.
    if (picture)
        image.loadFromData(picture->data);
    return image;
}

} // namespace

HRESULT TOleUIObjInfo::GetObjectInfo(uint32_t, qint64* dwObjSize, QString* lpszLabel,
                                     QString* lpszType, QString* lpszShortType,
                                     QString* lpszLocation) const {
    const model::EmbeddedObject* object = FReObject.poleobj.get();
    const model::OleObjectData* ole = oleOf(FReObject);
    const auto* picture = dynamic_cast<const model::PictureObject*>(object);
    if (dwObjSize) {
        const std::optional<PackageContents> contents =
            ole ? packageContents(*ole) : std::optional<PackageContents>();
        const std::optional<QString> linked = ole ? linkedPath(*ole) : std::nullopt;
        *dwObjSize = linked     ? (QFileInfo(*linked).isFile() ? QFileInfo(*linked).size() : -1)
                     : contents ? contents->data.size()
                     : ole      ? ole->data.size()
                     : picture  ? picture->data.size()
                                : -1;
    }
    const QString type = GetUserType(object, USERCLASSTYPE_FULL);
    if (lpszLabel)
        *lpszLabel = type;
    if (lpszType)
        *lpszType = type;
    if (lpszShortType)
        *lpszShortType = GetUserType(object, USERCLASSTYPE_SHORT);
    if (lpszLocation) {
        // A blank display name falls back to the executable's file name.
        QString application = QGuiApplication::applicationDisplayName().trimmed();
        if (application.isEmpty())
            application = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        const QString title = FRichEdit->Title();
        *lpszLocation = title.trimmed().isEmpty()
                            ? application
                            : QStringLiteral("%1 - %2").arg(title, application);
    }
    return S_OK;
}

HRESULT TOleUIObjInfo::GetConvertInfo(uint32_t, QUuid* ClassID) const {
    if (ClassID)
        *ClassID = FReObject.clsid;
    return S_OK;
}

HRESULT TOleUIObjInfo::ConvertObject(uint32_t, const QUuid&) {
    return E_NOTIMPL;
}

bool TOleUIObjInfo::CanSwitchView() const {
    const model::OleObjectData* ole = oleOf(FReObject);
    // Only package objects can switch, and only if their content form does not itself display as
    // an icon.
    if (!ole || !packageContents(*ole))
        return false;
    const auto asContent = withPackageAspect(*ole, false);
    return asContent && !packageShowsIcon(*asContent);
}

HRESULT TOleUIObjInfo::GetViewInfo(uint32_t, QImage* hMetaPict, uint32_t* dvAspect,
                                   int32_t* nCurrentScale) const {
    const model::OleObjectData* ole = oleOf(FReObject);
    const auto* picture = dynamic_cast<const model::PictureObject*>(FReObject.poleobj.get());
    if (hMetaPict) {
        *hMetaPict = QImage();
        // When shown as an icon, the object's own result picture is the icon. A package shown as
        // content takes its icon from an icon-aspect copy; otherwise the image stays null.
        if (ole && FReObject.dvaspect == DVASPECT_ICON)
            *hMetaPict = imageOf(ole->result.get());
        else if (ole && packageContents(*ole))
            if (const auto icon = withPackageAspect(*ole, true))
                *hMetaPict = imageOf(icon->result.get());
    }
    if (dvAspect)
        *dvAspect = FReObject.dvaspect;
    if (nCurrentScale)
        *nCurrentScale = picture ? picture->scaleX : ole && ole->result ? ole->result->scaleX : 100;
    return S_OK;
}

HRESULT TOleUIObjInfo::SetViewInfo(uint32_t, const QImage*, uint32_t dvAspect, int32_t, bool) {
    if (!FRichEdit->RichEditOle() || !FRichEdit->HandleAllocated())
        return E_NOTIMPL;
    const bool isIcon = FReObject.dvaspect == DVASPECT_ICON;
    // Aspects other than icon and content keep the current one, so they end up in the no-change
    // return.
    const bool asIcon = dvAspect == DVASPECT_ICON      ? true
                        : dvAspect == DVASPECT_CONTENT ? false
                                                       : isIcon;
    // Deactivation happens before the no-change check, so even a request that changes nothing ends
    // in-place activity.
    FRichEdit->RichEditOle()->InPlaceDeactivate();
    if (asIcon == isIcon)
        return S_OK;
    const model::OleObjectData* ole = oleOf(FReObject);
    if (!ole || !packageContents(*ole) || (!asIcon && !CanSwitchView()))
        return E_FAIL;
    auto changed = withPackageAspect(*ole, asIcon);
    if (!changed)
        return E_FAIL;
    // Switching to content fits the object to the engine's wrap width in twips before it is
    // inserted.
    if (!asIcon)
        fitObjectToWidth(*changed, FRichEdit->Engine()->WrapWidthTwips());
    // If the engine refuses the replacement, FReObject stays as it was and E_FAIL is returned.
    if (!FRichEdit->Engine()->ReplaceObject(FReObject.cp, changed))
        return E_FAIL;
    FReObject.poleobj = std::move(changed);
    FReObject.dvaspect = asIcon ? DVASPECT_ICON : DVASPECT_CONTENT;
    return S_OK;
}
