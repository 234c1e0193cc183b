// The editor's context menu: the application's menu or a built-in editing menu, with the
// selected object's properties and verbs added for one showing.
#include "editor/TTovraCustomRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/MessageBoxes.h"
#include "framework/TovraException.h"
#include "resources/TovraStrings.h"

namespace {

// Menus and verbs are supplied by two process-wide hooks, a popup builder and a verb runner, which
// every editor shares and which are set through the Register functions. GetPopupMenu picks the
// application's menu or, failing that, a default menu the builder fills once. For a selected
// object it then adds Properties and a submenu of the object's verbs for one showing. ContextPopup
// shows the menu at the click or at the caret, and a chosen verb goes through VerbClick to the
// runner.
TTovraCustomRichEdit::TTovraPopupBuilder& popupBuilder() {
    static TTovraCustomRichEdit::TTovraPopupBuilder builder = nullptr;
    return builder;
}

TTovraCustomRichEdit::TTovraVerbRunner& verbRunner() {
    static TTovraCustomRichEdit::TTovraVerbRunner runner = nullptr;
    return runner;
}

} // namespace

void TTovraCustomRichEdit::RegisterDefaultPopupBuilder(TTovraPopupBuilder builder) {
    // An editor's default menu is filled only once, so a builder registered later reaches only
    // editors that have not built theirs yet.
    popupBuilder() = builder;
}

void TTovraCustomRichEdit::RegisterVerbRunner(TTovraVerbRunner runner) {
    verbRunner() = runner;
}

QMenu* TTovraCustomRichEdit::GetPopupMenu() {
    // The separator and the Properties action added to the result are owned by FPopupVerbMenu, so
    // deleting it removes them from that menu.
    FPopupVerbMenu.reset(); // takes its entries out of the menu they were added to last time
    QMenu* result = FPopupMenu.data();
    // The default menu is used only when the application set none and showing it is enabled;
    // otherwise result may stay null.
    if (!result && FShowDefaultPopup) {
        if (!FDefaultPopup) {
            FDefaultPopup = std::make_unique<QMenu>();
            FDefaultPopup->setObjectName(QStringLiteral("DefaultPopup"));
            if (popupBuilder())
                popupBuilder()(this, FDefaultPopup.get());
        }
        result = FDefaultPopup.get();
    }
    if (!FAutoVerbMenu || SelectionType() != TTovraRichSelectionType{stObject} || !FRichEditOle)
        return result;
    richedit::objects::REOBJECT object;
    if (FRichEditOle->GetObject(richedit::REO_IOB_SELECTION, object,
                                richedit::REO_GETOBJ_POLEOBJ) != richedit::S_OK ||
        !object.poleobj || (object.dwFlags & richedit::REO_INPLACEACTIVE))
        return result;

    FPopupVerbMenu = std::make_unique<QMenu>();
    FPopupVerbMenu->setObjectName(QStringLiteral("PopupVerbMenu"));
    for (const richedit::objects::OLEVERB& verb :
         richedit::objects::EnumVerbs(object.poleobj.get())) {
        // Listing stops at the first verb with a negative number or not meant for the container
        // menu; no verb after it is listed.
        if (verb.lVerb < 0 || !(verb.grfAttribs & richedit::objects::OLEVERBATTRIB_ONCONTAINERMENU))
            break;
        QAction* item = FPopupVerbMenu->addAction(verb.lpszVerbName);
        item->setData(verb.lVerb);
        // Verb 0 becomes the submenu's default action.
        if (verb.lVerb == 0)
            FPopupVerbMenu->setDefaultAction(item);
        const int32_t number = verb.lVerb;
        // A verb that fails (an application that cannot start) says so in a message box;
        // nothing unwinds through the event loop.
        connect(item, &QAction::triggered, this, [this, number] {
            try {
                VerbClick(number);
            } catch (const std::exception& error) {
                ShowErrorMessage(error, this);
            }
        });
    }
    const QString type =
        richedit::objects::GetUserType(object.poleobj.get(), richedit::objects::USERCLASSTYPE_FULL);
    auto* properties =
        new QAction(LoadStr(sidObjectProperties).replace(u"%s"_qs, type), FPopupVerbMenu.get());
    properties->setObjectName(QStringLiteral("ObjectProperties"));
    connect(properties, &QAction::triggered, this, [this] {
        try {
            PropertiesClick();
        } catch (const std::exception& error) {
            ShowErrorMessage(error, this);
        }
    });
    // A non-empty menu gets a separator and Properties at its end; the verb submenu, titled with
    // the object's type, is added only when there are verbs.
    if (result && !result->actions().isEmpty()) {
        auto* separator = new QAction(FPopupVerbMenu.get());
        separator->setSeparator(true);
        result->addAction(separator);
        result->addAction(properties);
        if (!FPopupVerbMenu->actions().isEmpty()) {
            FPopupVerbMenu->setTitle(type);
            result->addMenu(FPopupVerbMenu.get());
        }
    } else if (!FPopupVerbMenu->actions().isEmpty()) {
        FPopupVerbMenu->insertAction(FPopupVerbMenu->actions().first(), properties);
        result = FPopupVerbMenu.get();
    }
    return result;
}

bool TTovraCustomRichEdit::ContextPopup(QPoint MousePos) {
    bool handled = false;
    // When the handler sets handled, this returns false and shows nothing.
    if (FOnContextPopup)
        FOnContextPopup(this, MousePos, handled);
    if (handled || !HandleAllocated())
        return false;
    QMenu* menu = GetPopupMenu();
    if (!menu || menu->actions().isEmpty())
        return false;
    QWidget* port = EngineWindow()->viewport();
    // A widget still holding the mouse grab releases it, so the menu receives the input.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QPoint at = MousePos;
    // A negative x marks a request from the keyboard. The menu then opens one font height below
    // the selection start.
    if (MousePos.x() < 0) {
        // Asked for from the keyboard: at the selection start.
        const richedit::POINT p = Engine()->EM_POSFROMCHAR(SelStart());
        at = QPoint(p.x, p.y + fontMetrics().height());
    }
    menu->popup(port->mapToGlobal(at));
    return true;
}

void TTovraCustomRichEdit::VerbClick(int32_t Verb) {
    if (!FRichEditOle)
        return;
    richedit::objects::REOBJECT object;
    // Without a selected object, or while that object is active in place, nothing happens and
    // nothing is thrown.
    if (FRichEditOle->GetObject(richedit::REO_IOB_SELECTION, object,
                                richedit::REO_GETOBJ_POLEOBJ) != richedit::S_OK ||
        (object.dwFlags & richedit::REO_INPLACEACTIVE))
        return;
    // Having no runner, or a runner that returns false, is reported as EOleError with E_NOTIMPL.
    if (!verbRunner() || !verbRunner()(this, Verb))
        throw EOleError(QStringLiteral("The object cannot do this."), richedit::E_NOTIMPL);
}

void TTovraCustomRichEdit::PropertiesClick() {
    ObjectPropertiesDialog();
}
