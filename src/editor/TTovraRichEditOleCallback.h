#pragma once

#include "engine/objects/RichEditOleCallback.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QWidget;
class TTovraCustomRichEdit;

// The in-place frame object of a form: what an object active in place talks to about the
// form's menus and borders. One per form, created on demand, owned by the form. Objects open in
// their own applications on this desktop, so there is no menu to merge; the frame keeps what it
// was told so that it gives its own back when asked.
class TInPlaceFrame : public QObject, public richedit::objects::IOleInPlaceFrame {
    Q_OBJECT
public:
    // The form's frame object, created when the form has none.
    static TInPlaceFrame* Of(QWidget* form);

    QWidget* Form() const;
    quintptr GetWindow() const override;
    richedit::HRESULT SetBorderSpace(const richedit::RECT* widths) override;
    richedit::HRESULT SetMenu(const void* sharedMenu) override;
    bool HasSharedMenu() const { return FSharedMenu != nullptr; }
    bool HasBorderSpace() const { return FHasBorderSpace; }

private:
    explicit TInPlaceFrame(QWidget* form);
    const void* FSharedMenu = nullptr;
    bool FHasBorderSpace = false;
};

// The editor's answers to its engine about embedded objects: fresh storage in memory, the
// editor's form (or the main form of a multiple-document frame) as the in-place frame with the
// frame menu's accelerators, permission for every object and all data, and the editor's own
// context menu and clipboard data. One per editor, living as long as the editor.
class TTovraRichEditOleCallback : public richedit::objects::IRichEditOleCallback {
public:
    explicit TTovraRichEditOleCallback(TTovraCustomRichEdit* RichEdit) : FRichEdit(RichEdit) {}
    ~TTovraRichEditOleCallback() override { DestroyAccelTable(); }
    TTovraRichEditOleCallback(const TTovraRichEditOleCallback&) = delete;
    TTovraRichEditOleCallback& operator=(const TTovraRichEditOleCallback&) = delete;

    richedit::HRESULT GetNewStorage(std::shared_ptr<richedit::objects::IStorage>& stg) override;
    richedit::HRESULT
    GetInPlaceContext(richedit::objects::IOleInPlaceFrame*& Frame,
                      richedit::objects::IOleInPlaceUIWindow*& Doc,
                      richedit::objects::OLEINPLACEFRAMEINFO* lpFrameInfo) override;
    richedit::HRESULT ShowContainerUI(bool fShow) override;
    richedit::HRESULT QueryInsertObject(const QUuid& clsid,
                                        const std::shared_ptr<richedit::objects::IStorage>& stg,
                                        int32_t cp) override;
    richedit::HRESULT DeleteObject(const richedit::model::ObjectRef& oleobj) override;
    richedit::HRESULT QueryAcceptData(richedit::objects::IDataObject* dataobj, uint16_t& cfFormat,
                                      uint32_t reco, bool fReally, const void* hMetaPict) override;
    richedit::HRESULT ContextSensitiveHelp(bool fEnterMode) override;
    richedit::HRESULT
    GetClipboardData(const richedit::CHARRANGE& chrg, uint32_t reco,
                     std::shared_ptr<richedit::objects::IDataObject>& dataobj) override;
    richedit::HRESULT GetDragDropEffect(bool fDrag, uint32_t grfKeyState,
                                        uint32_t& dwEffect) override;
    richedit::HRESULT GetContextMenu(uint16_t seltype, const richedit::model::ObjectRef& oleobj,
                                     const richedit::CHARRANGE& chrg, void*& menu) override;

    TInPlaceFrame* DocForm() const { return FDocForm; }
    TInPlaceFrame* FrameForm() const { return FFrameForm; }
    uint32_t AccelCount() const { return FAccelCount; }

    // A new compound storage in memory; throws std::bad_alloc when there is no memory for it.
    static std::shared_ptr<richedit::objects::IStorage> NewStorage();

private:
    void CreateFormFrames();
    void CreateAccelTable();
    void DestroyAccelTable();

    QPointer<TInPlaceFrame> FDocForm;
    QPointer<TInPlaceFrame> FFrameForm;
    QList<QKeySequence> FAccelTable;
    uint32_t FAccelCount = 0;
    bool FAutoScroll = false;
    TTovraCustomRichEdit* FRichEdit;
};

// The form an editor sits on: the document window of a multiple-document frame it is in, or its
// top-level window; none for an editor that is a window of its own.
QWidget* EditorParentForm(const QWidget* editor);
