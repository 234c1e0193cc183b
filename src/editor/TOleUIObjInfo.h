#pragma once

#include "engine/objects/RichEditOle.h"

#include <QImage>
#include <QString>
#include <QUuid>

#include <cstdint>

class TTovraCustomRichEdit;

// What the object-properties dialog learns of, and changes in, the editor's selected object:
// its names, size and place, its class, and how it is shown (content or icon, scale).
class TOleUIObjInfo {
public:
    TOleUIObjInfo(TTovraCustomRichEdit* RichEdit, const richedit::objects::REOBJECT& ReObject)
        : FRichEdit(RichEdit), FReObject(ReObject) {}

    // Size in bytes of the object's file (-1: not known; for a link, the linked file's size
    // now); label and type the full user type name, short type the short one; location
    // "<document title> - <application>" or the application alone. Null outputs are skipped.
    richedit::HRESULT GetObjectInfo(uint32_t dwObject, qint64* dwObjSize, QString* lpszLabel,
                                    QString* lpszType, QString* lpszShortType,
                                    QString* lpszLocation) const;
    richedit::HRESULT GetConvertInfo(uint32_t dwObject, QUuid* ClassID) const;
    richedit::HRESULT ConvertObject(uint32_t dwObject, const QUuid& clsidNew);
    // The object's icon picture (its icon when shown as one, else the icon of its kind), its
    // aspect and its scale in per cent.
    richedit::HRESULT GetViewInfo(uint32_t dwObject, QImage* hMetaPict, uint32_t* dvAspect,
                                  int32_t* nCurrentScale) const;
    // Shows the object as an icon (DVASPECT_ICON), as its content (DVASPECT_CONTENT) or as it
    // is (anything else), as one undoable change. E_NOTIMPL without the engine's object
    // interface, E_FAIL when the object cannot be shown that way.
    richedit::HRESULT SetViewInfo(uint32_t dwObject, const QImage* hMetaPict, uint32_t dvAspect,
                                  int32_t nCurrentScale, bool bRelativeToOrig);

    // Whether the object can be shown the other way (an embedded picture file can; a file that
    // is no picture has no content to show, and other objects keep the picture they came with).
    bool CanSwitchView() const;
    const richedit::objects::REOBJECT& ReObject() const { return FReObject; }

private:
    TTovraCustomRichEdit* FRichEdit;
    richedit::objects::REOBJECT FReObject;
};
