/*
 * Gives the editor class a builder for its default context menu, and the builder fills each menu
 * with newly made actions. The builder ignores the editor it receives, so every editor gets the
 * same six items, with a separator after Paste.
 */
#include "actions/TTovraRichEditPopupActions.h"

#include "actions/TTovraRichEditEditActions.h"
#include "actions/TTovraRichEditFormatActions.h"
#include "actions/TTovraRichEditTextAttributes.h"
#include "editor/TTovraCustomRichEdit.h"

#include <QMenu>

namespace {

// The menu is the action's QObject parent, so the action is deleted with the menu; the typed
// pointer is returned for further setup.
template <class A> A* AddActionItem(QMenu* menu) {
    auto* action = new A(menu);
    menu->addAction(action);
    return action;
}

void buildPopup(TTovraCustomRichEdit*, QMenu* menu) {
    AddActionItem<TTovraRichEditCut>(menu);
    AddActionItem<TTovraRichEditCopy>(menu);
    AddActionItem<TTovraRichEditPaste>(menu);
    menu->addSeparator();
    AddActionItem<TTovraRichEditTextAttributes>(menu);
    // Set after creation, so this entry toggles bullets instead of using the default nsNone.
    AddActionItem<TTovraRichEditNumbering>(menu)->SetNumbering(nsBullet);
    AddActionItem<TTovraRichEditParagraph>(menu);
}

} // namespace

void RegisterEditorPopupActions() {
    TTovraCustomRichEdit::RegisterDefaultPopupBuilder(buildPopup);
}
