#include "editor/TTovraCustomRichStorage.h"

#include <algorithm>

TTovraRTFChangeLink::~TTovraRTFChangeLink() {
    if (FSender)
        FSender->UnRegisterChanges(this);
}

void TTovraRTFChangeLink::Change() {
    if (FOnChange)
        FOnChange(FSender);
}

TTovraCustomRichStorage::~TTovraCustomRichStorage() {
    // The derived storage has told its clients already; whatever registered since (or when a
    // storage never told them) is let go without asking anything of the storage, whose items
    // are gone by now.
    while (!FClients.empty())
        UnRegisterChanges(FClients.back());
}

void TTovraCustomRichStorage::RegisterChanges(TTovraRTFChangeLink* aValue) {
    if (!aValue)
        return;
    aValue->SetSender(this);
    FClients.push_back(aValue);
}

void TTovraCustomRichStorage::UnRegisterChanges(TTovraRTFChangeLink* aValue) {
    const auto it = std::find(FClients.begin(), FClients.end(), aValue);
    if (it == FClients.end())
        return;
    FClients.erase(it);
    aValue->SetSender(nullptr);
}

void TTovraCustomRichStorage::DoChange() {
    if (FLoading)
        return;
    // A client may unregister (or register another) while it reloads: walk a copy, and skip
    // links that have left in the meantime.
    const std::vector<TTovraRTFChangeLink*> clients = FClients;
    for (TTovraRTFChangeLink* link : clients)
        if (std::find(FClients.begin(), FClients.end(), link) != FClients.end())
            link->Change();
}

void TTovraCustomRichStorage::ReleaseClients() {
    while (!FClients.empty()) {
        TTovraRTFChangeLink* link = FClients.back();
        // The client decides from the storage as it still is; its handler may unregister the
        // link itself.
        if (link->OnStorageRelease())
            link->OnStorageRelease()(this);
        UnRegisterChanges(link);
    }
}
