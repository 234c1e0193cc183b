#pragma once

#include "engine/api/RichEditConstants.h"
#include "engine/api/RichEditRecords.h"
#include "engine/model/EmbeddedObject.h"

#include <QByteArray>
#include <QKeySequence>
#include <QList>
#include <QMap>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <memory>

namespace richedit::objects {

class IDataObject;

// A compound storage held in memory: named streams and named storages inside it, as an
// object keeps its parts. Freed with its last reference.
class IStorage {
public:
    // The stream of that name, created empty when there is none.
    QByteArray& CreateStream(const QString& name) { return streams_[name]; }
    // The stream of that name, or null when there is none.
    const QByteArray* OpenStream(const QString& name) const {
        const auto it = streams_.constFind(name);
        return it == streams_.constEnd() ? nullptr : &it.value();
    }
    IStorage& CreateStorage(const QString& name) {
        std::shared_ptr<IStorage>& s = storages_[name];
        if (!s)
            s = std::make_shared<IStorage>();
        return *s;
    }
    QList<QString> StreamNames() const { return streams_.keys(); }
    QList<QString> StorageNames() const { return storages_.keys(); }

private:
    QMap<QString, QByteArray> streams_;
    QMap<QString, std::shared_ptr<IStorage>> storages_;
};

// A window that takes part in activating an object in place: the document window, and the
// frame window whose menus and borders the object may share.
class IOleInPlaceUIWindow {
public:
    virtual ~IOleInPlaceUIWindow() = default;
    virtual quintptr GetWindow() const = 0;
    // Room at the frame's edges for the object's tools; an empty request gives it back.
    virtual HRESULT SetBorderSpace(const RECT* widths) = 0;
};

class IOleInPlaceFrame : public IOleInPlaceUIWindow {
public:
    // The menu merged from the frame's and the object's; none gives the frame its own back.
    virtual HRESULT SetMenu(const void* sharedMenu) = 0;
};

// What an object active in place learns of its frame.
struct OLEINPLACEFRAMEINFO {
    uint32_t cb = 0;
    bool fMDIApp = false;
    quintptr hwndFrame = 0;
    QList<QKeySequence> haccel; // the frame's accelerators
    uint32_t cAccelEntries = 0;
};

// What the engine asks its host about embedded objects: storage for new ones, the windows for
// in-place activation, whether an object or data may come in, and the menus and data the host
// wants to give itself. The host installs one with RichEditEngine::EM_SETOLECALLBACK.
class IRichEditOleCallback {
public:
    virtual ~IRichEditOleCallback() = default;
    virtual HRESULT GetNewStorage(std::shared_ptr<IStorage>& stg) = 0;
    virtual HRESULT GetInPlaceContext(IOleInPlaceFrame*& frame, IOleInPlaceUIWindow*& doc,
                                      OLEINPLACEFRAMEINFO* frameInfo) = 0;
    virtual HRESULT ShowContainerUI(bool show) = 0;
    virtual HRESULT QueryInsertObject(const QUuid& clsid, const std::shared_ptr<IStorage>& stg,
                                      int32_t cp) = 0;
    virtual HRESULT DeleteObject(const model::ObjectRef& oleobj) = 0;
    virtual HRESULT QueryAcceptData(IDataObject* dataobj, uint16_t& cfFormat, uint32_t reco,
                                    bool really, const void* hMetaPict) = 0;
    virtual HRESULT ContextSensitiveHelp(bool enterMode) = 0;
    virtual HRESULT GetClipboardData(const CHARRANGE& chrg, uint32_t reco,
                                     std::shared_ptr<IDataObject>& dataobj) = 0;
    virtual HRESULT GetDragDropEffect(bool drag, uint32_t keyState, uint32_t& effect) = 0;
    virtual HRESULT GetContextMenu(uint16_t seltype, const model::ObjectRef& oleobj,
                                   const CHARRANGE& chrg, void*& menu) = 0;
};

} // namespace richedit::objects
