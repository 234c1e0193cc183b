/*
 * Answers the rich-edit engine's embedded-object callbacks for one editor. When an object asks for
 * an in-place context, CreateFormFrames finds the editor's form and attaches a TInPlaceFrame to
 * it. If that form is a document window in an MDI area, it also attaches one to the main form.
 * CreateAccelTable then gathers the shortcuts of the frame's menu bar. ShowContainerUI(false)
 * switches off the form's AutoScroll property and marks the editor UI-active;
 * ShowContainerUI(true) undoes this and forgets both frames, so the next activation looks them up
 * again. The remaining callbacks either allow the request or decline it with E_NOTIMPL.
 */
#include "editor/TTovraRichEditOleCallback.h"

#include "editor/TTovraCustomRichEdit.h"
#include "engine/objects/OleData.h"
#include "framework/TApplication.h"

#include <QAction>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVariant>

#include <functional>

using namespace richedit;
using namespace richedit::objects;

// The first MDI sub-window or top-level window found while walking up the parents wins. An editor
// inside an MDI document therefore gets the document window, not the main window.
QWidget* EditorParentForm(const QWidget* editor) {
    if (!editor || editor->isWindow())
        return nullptr;
    for (QWidget* w = editor->parentWidget(); w; w = w->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(w) || w->isWindow())
            return w;
    return nullptr;
}

// ---- TInPlaceFrame ----

TInPlaceFrame::TInPlaceFrame(QWidget* form) : QObject(form) {
    setObjectName(QStringLiteral("InPlaceFrame"));
}

// Only direct children are searched, so a frame owned by a nested widget is not reused. A new
// frame is parented to the form and is deleted with it.
TInPlaceFrame* TInPlaceFrame::Of(QWidget* form) {
    if (!form)
        return nullptr;
    if (auto* frame = form->findChild<TInPlaceFrame*>(QString(), Qt::FindDirectChildrenOnly))
        return frame;
    return new TInPlaceFrame(form);
}

QWidget* TInPlaceFrame::Form() const {
    return qobject_cast<QWidget*>(parent());
}

quintptr TInPlaceFrame::GetWindow() const {
    // The window the form already has: asking must not make a child form a native window.
    return Form() ? quintptr(Form()->effectiveWinId()) : 0;
}

// Records only whether widths were given; the null that ShowContainerUI passes on deactivation
// clears the flag.
HRESULT TInPlaceFrame::SetBorderSpace(const RECT* widths) {
    FHasBorderSpace = widths != nullptr;
    return S_OK;
}

HRESULT TInPlaceFrame::SetMenu(const void* sharedMenu) {
    FSharedMenu = sharedMenu;
    return S_OK;
}

// ---- TTovraRichEditOleCallback ----

std::shared_ptr<IStorage> TTovraRichEditOleCallback::NewStorage() {
    return std::make_shared<IStorage>();
}

// The output is cleared first, so a failure hands back no storage. Any exception from NewStorage,
// not only std::bad_alloc, becomes E_OUTOFMEMORY.
HRESULT TTovraRichEditOleCallback::GetNewStorage(std::shared_ptr<IStorage>& stg) {
    stg.reset();
    try {
        stg = NewStorage();
        return S_OK;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
}

// Does nothing while FFrameForm is set; ShowContainerUI(true) clears it for the next activation. A
// null editor yields no form, so AllowInPlace is never reached on it.
void TTovraRichEditOleCallback::CreateFormFrames() {
    QWidget* form = EditorParentForm(FRichEdit);
    if (!form || FFrameForm || !FRichEdit->AllowInPlace())
        return;
    FDocForm = TInPlaceFrame::Of(form);
    FFrameForm = FDocForm;
    // A document window of a multiple-document frame: the frame is the main form.
    if (qobject_cast<QMdiSubWindow*>(form) && TApplication::MainForm())
        FFrameForm = TInPlaceFrame::Of(TApplication::MainForm());
}

// Built only while the list is empty, and DestroyAccelTable empties it. A QMainWindow's menu
// widget is preferred; otherwise the first QMenuBar found under the form is used.
void TTovraRichEditOleCallback::CreateAccelTable() {
    if (!FAccelTable.isEmpty() || !FFrameForm || !FFrameForm->Form())
        return;
    // The frame's own menus keep their shortcuts while an object is active: all of them here,
    // since the object's menus are never merged into the frame's on this desktop.
    const auto* window = qobject_cast<QMainWindow*>(FFrameForm->Form());
    QMenuBar* bar = window ? qobject_cast<QMenuBar*>(window->menuWidget())
                           : FFrameForm->Form()->findChild<QMenuBar*>();
    if (!bar)
        return;
    // Descends into every submenu and appends each non-empty shortcut of every action, duplicates
    // included.
    std::function<void(const QList<QAction*>&)> collect = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu())
                collect(a->menu()->actions());
            for (const QKeySequence& key : a->shortcuts())
                if (!key.isEmpty())
                    FAccelTable.append(key);
        }
    };
    collect(bar->actions());
    FAccelCount = uint32_t(FAccelTable.size());
}

void TTovraRichEditOleCallback::DestroyAccelTable() {
    FAccelTable.clear();
    FAccelCount = 0;
}

// Both outputs are nulled before any early return, so E_NOTIMPL never leaves a stale frame behind.
HRESULT TTovraRichEditOleCallback::GetInPlaceContext(IOleInPlaceFrame*& Frame,
                                                     IOleInPlaceUIWindow*& Doc,
                                                     OLEINPLACEFRAMEINFO* lpFrameInfo) {
    Frame = nullptr;
    Doc = nullptr;
    CreateFormFrames();
    if (!FFrameForm || !FRichEdit->AllowInPlace())
        return E_NOTIMPL;
    Frame = FFrameForm;
    Doc = FDocForm;
    CreateAccelTable();
    if (lpFrameInfo) {
        lpFrameInfo->fMDIApp = false;
        lpFrameInfo->hwndFrame = FFrameForm->GetWindow();
        lpFrameInfo->haccel = FAccelTable;
        lpFrameInfo->cAccelEntries = FAccelCount;
    }
    return S_OK;
}

HRESULT TTovraRichEditOleCallback::ShowContainerUI(bool fShow) {
    if (!fShow)
        CreateFormFrames();
    if (!FFrameForm)
        return E_NOTIMPL;
    QWidget* form = FFrameForm->Form();
    // The property is written only when the form already has it, so a form without one never gains
    // a dynamic property.
    constexpr const char* kAutoScroll = "AutoScroll";
    if (!fShow) {
        // The object's own interface is up: the form stops scrolling to follow the focus.
        FAutoScroll = form && form->property(kAutoScroll).toBool();
        if (form && form->property(kAutoScroll).isValid())
            form->setProperty(kAutoScroll, false);
        FRichEdit->SetUIActive(true);
    } else {
        // Restores the form through the frame form, which is the main form in the MDI case, then
        // drops both frames.
        FFrameForm->SetMenu(nullptr);
        FFrameForm->SetBorderSpace(nullptr);
        FRichEdit->SetUIActive(false);
        DestroyAccelTable();
        if (form && form->property(kAutoScroll).isValid())
            form->setProperty(kAutoScroll, FAutoScroll);
        FFrameForm = nullptr;
        FDocForm = nullptr;
    }
    return S_OK;
}

HRESULT TTovraRichEditOleCallback::QueryInsertObject(const QUuid&, const std::shared_ptr<IStorage>&,
                                                     int32_t) {
    return S_OK;
}

// A null reference is skipped; the deletion is allowed either way.
HRESULT TTovraRichEditOleCallback::DeleteObject(const model::ObjectRef& oleobj) {
    if (oleobj)
        oleobj->Close(false);
    return S_OK;
}

HRESULT TTovraRichEditOleCallback::QueryAcceptData(IDataObject*, uint16_t&, uint32_t, bool,
                                                   const void*) {
    return S_OK;
}

HRESULT TTovraRichEditOleCallback::ContextSensitiveHelp(bool) {
    return S_OK;
}

HRESULT TTovraRichEditOleCallback::GetClipboardData(const CHARRANGE&, uint32_t,
                                                    std::shared_ptr<IDataObject>& dataobj) {
    dataobj.reset();
    return E_NOTIMPL;
}

HRESULT TTovraRichEditOleCallback::GetDragDropEffect(bool, uint32_t, uint32_t&) {
    return E_NOTIMPL;
}

HRESULT TTovraRichEditOleCallback::GetContextMenu(uint16_t, const model::ObjectRef&,
                                                  const CHARRANGE&, void*& menu) {
    menu = nullptr;
    return E_NOTIMPL;
}
