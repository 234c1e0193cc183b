#pragma once

#include "actions/TTovraRichEditAction.h"

// Inserts characters picked in the character map at the caret.
class TTovraRichEditInsertChar : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditInsertChar(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;
};

// Inserts an embedded object chosen in the insert-object dialog at the caret.
class TTovraRichEditInsertObject : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditInsertObject(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;
};

// Inserts the current date and time, in a format chosen in the date and time dialog, at the
// caret.
class TTovraRichEditInsertDateTime : public TTovraRichEditBaseEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditInsertDateTime(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;
};

// Shows the statistics of the editor's document; available in a read-only editor too.
class TTovraRichEditStatistics : public TTovraRichEditAction {
    Q_OBJECT
public:
    explicit TTovraRichEditStatistics(QObject* parent = nullptr);
    void ExecuteTarget(QObject* Target) override;

protected:
    bool CanExecute(QObject* Target) override;
};
