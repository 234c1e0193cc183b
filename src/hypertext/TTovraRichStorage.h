#pragma once

#include "editor/TTovraCustomRichStorage.h"
#include "editor/TovraRichEditTypes.h"
#include "framework/TStringList.h"

#include <QString>

#include <memory>
#include <vector>

class TReader;
class TWriter;
class TTovraRichStorage;
class TTovraRichStorageItems;

// One stored document: a name and the lines of its Rich Text Format code (or plain text), with
// the click events of the editors that show it.
class TTovraRichStorageItem {
public:
    explicit TTovraRichStorageItem(TTovraRichStorageItems* aCollection);
    ~TTovraRichStorageItem();
    TTovraRichStorageItem(const TTovraRichStorageItem&) = delete;
    TTovraRichStorageItem& operator=(const TTovraRichStorageItem&) = delete;

    TTovraRichStorageItems* Collection() const { return FCollection; }
    // The item's position in its collection; setting it moves the item.
    int32_t Index() const;
    void SetIndex(int32_t value);
    const QString& Name() const { return FName; }
    void SetName(const QString& value);
    // Name, or the class name for an unnamed item.
    QString GetDisplayName() const;
    const QString& DisplayName() const { return FDisplayName; }
    TStrings* Lines() const { return FLines.get(); }
    void SetLines(const TStrings* value) { FLines->Assign(value); }
    const TTovraRichURLClickEvent& OnURLClick() const { return FOnURLClick; }
    void SetOnURLClick(TTovraRichURLClickEvent value) { FOnURLClick = std::move(value); }
    const TTovraRichURLClickEvent& OnLinkClick() const { return FOnLinkClick; }
    void SetOnLinkClick(TTovraRichURLClickEvent value) { FOnLinkClick = std::move(value); }

    // Copies another item's lines and name.
    void Assign(const TTovraRichStorageItem& Source);
    // Reads a string list's text as the stored document.
    void Assign(const TStrings& Source);
    // Raises OnLinkClick.
    void DoLinkClick(QObject* aSender, const QString& aURLText, TMouseButton aButton);

    void WriteProperties(TWriter& Writer) const;
    void ReadProperties(const TReader& Reader);

private:
    TTovraRichStorageItems* FCollection;
    QString FName;
    QString FDisplayName;
    std::unique_ptr<TStringList> FLines;
    TTovraRichURLClickEvent FOnURLClick;
    TTovraRichURLClickEvent FOnLinkClick;
};

// The storage's items; any addition, removal, move or change tells the storage.
class TTovraRichStorageItems {
public:
    explicit TTovraRichStorageItems(TTovraRichStorage* aOwner) : FOwner(aOwner) {}
    TTovraRichStorageItems(const TTovraRichStorageItems&) = delete;
    TTovraRichStorageItems& operator=(const TTovraRichStorageItems&) = delete;

    TTovraRichStorage* Storage() const { return FOwner; }
    TTovraRichStorageItem* Add();
    void Delete(int32_t Index);
    void Clear();
    int32_t Count() const { return int32_t(FItems.size()); }
    TTovraRichStorageItem* GetItem(int32_t Index) const { return FItems.at(size_t(Index)).get(); }
    TTovraRichStorageItem* Items(int32_t Index) const { return GetItem(Index); }
    void SetItem(int32_t Index, const TTovraRichStorageItem& Value) {
        GetItem(Index)->Assign(Value);
    }
    int32_t IndexOf(const TTovraRichStorageItem* Item) const;
    void Move(int32_t CurIndex, int32_t NewIndex);

    // Changes between these tell the storage once, at the outermost EndUpdate.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate();
    // The update notification: tells the storage of a change unless updating.
    void Changed();

private:
    TTovraRichStorage* FOwner;
    std::vector<std::unique_ptr<TTovraRichStorageItem>> FItems;
    int32_t FUpdateCount = 0;
    bool FChangedWhileUpdating = false;
};

// A non-visual component that keeps a list of named rich-text documents. An editor shows one
// of them through its RichStorage and RichStorageItem; every change of the storage makes every
// editor registered with it load its item again.
class TTovraRichStorage : public TTovraCustomRichStorage {
    Q_OBJECT
public:
    explicit TTovraRichStorage(QObject* AOwner = nullptr);
    // Tells the editors first, while the items still exist, then frees the items.
    ~TTovraRichStorage() override;

    // The items, created on first use.
    TTovraRichStorageItems* Items();
    void SetItems(const TTovraRichStorageItems* value);
    int32_t Count() const override { return FItems ? FItems->Count() : 0; }
    QString ItemText(int32_t Index) const override;
    bool ItemURLClick(int32_t Index, QObject* Sender, const QString& URLText,
                      TMouseButton Button) override;
    void ItemLinkClick(int32_t Index, QObject* Sender, const QString& URLText,
                       TMouseButton Button) override;

    // The change step: every registered editor loads its item again.
    void Changed() { DoChange(); }

    // The stored form: "Items", each with "Name" and "Lines" (an item may carry the older
    // "Text" instead, which is read only). Changes made while reading are not propagated.
    void WriteProperties(TWriter& Writer) const;
    void ReadProperties(const TReader& Reader);

private:
    std::unique_ptr<TTovraRichStorageItems> FItems;
};
