#pragma once

#include "actions/TTovraRichEditAction.h"

// Prints the document; with ShowDialog the desktop's print dialog comes first. Enabled while
// the editor lays its text out as the printer does (printer-support mode).
class TTovraRichEditPrint : public TTovraRichEditOutTo {
    Q_OBJECT
public:
    explicit TTovraRichEditPrint(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

    bool ShowDialog() const { return FShowDialog; }
    void SetShowDialog(bool value) { FShowDialog = value; }

protected:
    bool CanExecute(QObject* Target) override;

private:
    bool FShowDialog = false;
};

// Shows the print preview; enabled in printer-support mode, like printing.
class TTovraRichEditPreview : public TTovraRichEditOutTo {
    Q_OBJECT
public:
    explicit TTovraRichEditPreview(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};
