#pragma once

#include "framework/NotifyEvent.h"

#include <QObject>

#include <cstdint>

// The root of the non-visual components: a change notification that a pair of
// BeginUpdate / EndUpdate calls holds back until the outermost EndUpdate.
class TTovraCustomComponent : public QObject {
    Q_OBJECT
public:
    explicit TTovraCustomComponent(QObject* AOwner = nullptr) : QObject(AOwner) {}

    void BeginUpdate() { ++FUpdateCount; }
    // Ends one BeginUpdate; at the outermost one, aValue True raises the change notification
    // (also when no BeginUpdate came before).
    void EndUpdate(bool aValue);
    bool IsUpdating() const { return FUpdateCount != 0; }

protected:
    // Raises OnChange unless updating.
    virtual void DoChange();
    // The same, for handlers that receive the sender of another event.
    virtual void DoChangeSender(QObject* /*ignored*/) { DoChange(); }

    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }

private:
    TNotifyEvent FOnChange;
    uint16_t FUpdateCount = 0;
};

// The base of the editor's companion components (storage, dialog components).
class TTovraRichComponent : public TTovraCustomComponent {
    Q_OBJECT
public:
    using TTovraCustomComponent::TTovraCustomComponent;
};
