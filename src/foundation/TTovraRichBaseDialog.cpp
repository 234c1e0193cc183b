#include "foundation/TTovraRichBaseDialog.h"

#include "foundation/DialogPlacement.h"

#include <QWidget>

namespace {

// The form that owns a component: its owner when that is a window, else the owner's owner when
// that is one.
QWidget* owningForm(const QObject* component) {
    QObject* owner = component->parent();
    if (auto* w = qobject_cast<QWidget*>(owner); w && w->isWindow())
        return w;
    if (owner)
        if (auto* w = qobject_cast<QWidget*>(owner->parent()); w && w->isWindow())
            return w;
    return nullptr;
}

} // namespace

void TTovraRichBaseDialog::PlaceDialog(QWidget* F, QWidget* O, int X, int Y) {
    if (FOnCustomize)
        FOnCustomize(F);
    if (O) {
        CenterOnOwner(O, F, false);
    } else if (Foptions.contains(rdoCenterDialog)) {
        if (!Foptions.contains(rdoCenterOwnerForm))
            CenterOnScreen(F);
        else
            CenterOnOwner(owningForm(this), F, false);
    } else {
        if (X != -1)
            F->move(X, F->y());
        if (Y != -1)
            F->move(F->x(), Y);
    }
}
