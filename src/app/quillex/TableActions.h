#pragma once

#include "actions/TTovraRichEditAction.h"

#include <functional>

namespace richedit {
class RichEditEngine;
}

// A command of the Table menu: a change to the rows or columns of the table at the selection,
// run by the editor's engine as one undo step. Enabled while the editor can be edited and its
// selection stands in a table.
class TTableEditAction : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    using TCommand = std::function<bool(richedit::RichEditEngine&)>;
    TTableEditAction(QObject* parent, TCommand command);

protected:
    bool CanExecute(QObject* Target) override;
    bool DoExecute(TTovraCustomRichEdit* Editor) override;

private:
    TCommand FCommand;
};
