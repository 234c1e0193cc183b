#pragma once

#include "editor/TovraRichEditTypes.h"
#include "foundation/TTovraCustomComponent.h"
#include "framework/NotifyEvent.h"

#include <QString>

#include <vector>

class TTovraCustomRichStorage;

// A client's registration with a storage: raised on every change of the storage, and told once
// when the storage goes away while the client is registered.
class TTovraRTFChangeLink {
public:
    TTovraRTFChangeLink() = default;
    // Unregisters from the storage it is registered with.
    ~TTovraRTFChangeLink();
    TTovraRTFChangeLink(const TTovraRTFChangeLink&) = delete;
    TTovraRTFChangeLink& operator=(const TTovraRTFChangeLink&) = delete;

    TTovraCustomRichStorage* Sender() const { return FSender; }
    void SetSender(TTovraCustomRichStorage* value) { FSender = value; }
    const TNotifyEvent& OnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent value) { FOnChange = std::move(value); }
    // Raised while the storage that is being destroyed still holds its items, just before it
    // unregisters this link; Sender is the storage.
    const TNotifyEvent& OnStorageRelease() const { return FOnStorageRelease; }
    void SetOnStorageRelease(TNotifyEvent value) { FOnStorageRelease = std::move(value); }

    // Raises OnChange with the storage as sender.
    void Change();

private:
    TTovraCustomRichStorage* FSender = nullptr;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnStorageRelease;
};

// What an editor needs of a rich storage: its items' texts and click handlers, and the list of
// change links. The storage component itself (its collection of items) builds on it.
class TTovraCustomRichStorage : public TTovraRichComponent {
    Q_OBJECT
public:
    explicit TTovraCustomRichStorage(QObject* AOwner = nullptr) : TTovraRichComponent(AOwner) {}
    // Unregisters any clients still registered, without telling them (a derived storage tells
    // them first, through ReleaseClients, while its items still exist).
    ~TTovraCustomRichStorage() override;

    virtual int32_t Count() const = 0;
    // The stored document of item Index (its lines joined with line breaks).
    virtual QString ItemText(int32_t Index) const = 0;
    // Raises item Index's OnURLClick when it has one; answers whether it had one.
    virtual bool ItemURLClick(int32_t Index, QObject* Sender, const QString& URLText,
                              TMouseButton Button) = 0;
    // Runs item Index's link-click handling.
    virtual void ItemLinkClick(int32_t Index, QObject* Sender, const QString& URLText,
                               TMouseButton Button) = 0;

    void RegisterChanges(TTovraRTFChangeLink* aValue);
    void UnRegisterChanges(TTovraRTFChangeLink* aValue);
    int32_t ClientCount() const { return int32_t(FClients.size()); }

protected:
    // Calls Change on every client link, in list order; nothing while loading.
    void DoChange() override;
    // Tells every client, from the last to the first, that the storage goes away, and
    // unregisters it. A derived storage calls this at the start of its destructor.
    void ReleaseClients();
    bool Loading() const { return FLoading; }
    void SetLoading(bool value) { FLoading = value; }

private:
    std::vector<TTovraRTFChangeLink*> FClients;
    bool FLoading = false;
};
