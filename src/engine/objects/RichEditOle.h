#pragma once

#include "engine/api/RichEditConstants.h"
#include "engine/model/EmbeddedObject.h"

#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>

namespace richedit {
class RichEditEngine;
}

namespace richedit::objects {

class IRichEditOleCallback;
class IStorage;

// What the engine tells of one embedded object.
struct REOBJECT {
    uint32_t cbStruct = 56;
    int32_t cp = 0;                 // the object's character position
    QUuid clsid;                    // its class, when it names one
    model::ObjectRef poleobj;       // the object itself (with REO_GETOBJ_POLEOBJ)
    std::shared_ptr<IStorage> pstg; // the storage the host gave it, if any
    uint32_t dvaspect = DVASPECT_CONTENT;
    uint32_t dwFlags = 0;
    uint32_t dwUser = 0;
    int32_t sizelWidth = 0; // its size in hundredths of a millimetre
    int32_t sizelHeight = 0;
};

// The engine's interface to the embedded objects of its document: how many there are, each
// one's place, kind and state, the names objects show for their container, and in-place
// activation.
class RichEditOle {
public:
    explicit RichEditOle(RichEditEngine& engine) : engine_(engine) {}

    int32_t GetObjectCount() const;
    // Calls f(cp, object) for every object in text order, in one pass over the document.
    void ForEachObject(const std::function<void(int32_t cp, const model::ObjectRef&)>& f) const;
    // Object number index (from 0, in text order), or REO_IOB_SELECTION for the object that is
    // the whole selection, or REO_IOB_USE_CP for the object at object.cp. flags choose which
    // interfaces come with it. E_INVALIDARG when there is no such object.
    HRESULT GetObject(int32_t index, REOBJECT& object, uint32_t flags) const;
    // Puts object.poleobj at object.cp (REO_CP_SELECTION: in place of the selection) as one
    // undoable edit. E_INVALIDARG without an object; S_FALSE when the engine refuses it
    // (read-only, plain text, protected text), leaving the document unchanged.
    HRESULT InsertObject(const REOBJECT& object);
    // The application and document names objects show when they are opened.
    HRESULT SetHostNames(const QString& application, const QString& document);
    const QString& HostApplication() const { return application_; }
    const QString& HostDocument() const { return document_; }
    // Ends in-place activation of the active object, if one is.
    HRESULT InPlaceDeactivate();
    // The host's callback, asked before an object goes in (QueryInsertObject).
    void SetCallback(IRichEditOleCallback* callback) { callback_ = callback; }
    IRichEditOleCallback* Callback() const { return callback_; }

private:
    RichEditEngine& engine_;
    QString application_;
    QString document_;
    IRichEditOleCallback* callback_ = nullptr;
};

} // namespace richedit::objects
