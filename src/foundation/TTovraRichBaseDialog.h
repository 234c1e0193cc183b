#pragma once

#include "foundation/TTovraCustomComponent.h"
#include "framework/TSet.h"

#include <cstdint>

class QWidget;

enum TTovraRichDialogOption : uint8_t { rdoShowHelpButton, rdoCenterDialog, rdoCenterOwnerForm };
using TTovraRichDialogOptions = TSet<TTovraRichDialogOption>;

// Where the editor places its dialogs: over the editor's own window, over the main window, or
// in the middle of the screen.
enum TTovraRichDialogPosition : uint8_t { rdpOwner, rdpMainForm, rdpScreen };

// The base of the dialog components: a component whose Execute shows a form of its own, placed
// by PlaceDialog.
class TTovraRichBaseDialog : public TTovraRichComponent {
    Q_OBJECT
public:
    explicit TTovraRichBaseDialog(QObject* AOwner = nullptr) : TTovraRichComponent(AOwner) {}

    // Shows the dialog over AOwner (or placed by Options, or at X, Y when neither centres it);
    // answers whether the person confirmed it.
    virtual bool Execute(QWidget* AOwner, int X, int Y) = 0;

    TTovraRichDialogOptions Options() const { return Foptions; }
    void SetOptions(TTovraRichDialogOptions value) { Foptions = value; }
    const TNotifyEvent& OnCustomize() const { return FOnCustomize; }
    void SetOnCustomize(TNotifyEvent value) { FOnCustomize = std::move(value); }
    const TNotifyEvent& OnHelpClick() const { return FOnHelp; }
    void SetOnHelpClick(TNotifyEvent value) { FOnHelp = std::move(value); }

    // Calls OnCustomize with F, then places F: over O when given; otherwise by the centring
    // options (on the screen, or over the form that owns this component); otherwise at X and Y
    // where they are not -1.
    void PlaceDialog(QWidget* F, QWidget* O, int X, int Y);

protected:
    TNotifyEvent FOnCustomize;
    TNotifyEvent FOnHelp;
    TTovraRichDialogOptions Foptions{rdoCenterDialog, rdoCenterOwnerForm};
};
