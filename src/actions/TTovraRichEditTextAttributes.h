#pragma once

#include "actions/TTovraRichEditAction.h"

// Opens the font dialog on the selection's character format; enabled while the editor can be
// edited.
class TTovraRichEditTextAttributes : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditTextAttributes(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;
};
