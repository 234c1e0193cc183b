/*
 * Keeps an ordered list of named text documents, each held as a string list, and writes and reads
 * them as a collection of name-and-lines records. Each item reports edits to its name or lines to
 * its collection. The collection forwards these to the storage's Changed, or, while a
 * BeginUpdate/EndUpdate bracket is open, sends a single notice when the outermost bracket closes.
 * The storage creates its collection on first use and answers index-checked queries for item text
 * and link clicks. When reading its stored form, it clears and rebuilds the items between
 * SetLoading(true) and SetLoading(false).
 */
#include "hypertext/TTovraRichStorage.h"

#include "framework/AnsiCodePage.h"
#include "framework/PropertyStore.h"

#include <QBuffer>

#include <algorithm>

namespace {
// These are the property keys of the stored form. kText is only read, as a fallback for items
// stored without kLines.
const QString kItems = QStringLiteral("Items");
const QString kName = QStringLiteral("Name");
const QString kLines = QStringLiteral("Lines");
const QString kText = QStringLiteral("Text");

// Converts the string to stream bytes and lets the list split them, so line breaks inside the text
// become separate entries.
void readText(TStrings& lines, const QString& text) {
    QBuffer stream;
    stream.setData(StringToStreamText(text));
    stream.open(QIODevice::ReadOnly);
    lines.LoadFromStream(stream);
}
} // namespace

// ---- Item ----

TTovraRichStorageItem::TTovraRichStorageItem(TTovraRichStorageItems* aCollection)
    : FCollection(aCollection), FLines(std::make_unique<TStringList>()) {
    // FName is still empty here, so the display name starts as the class name.
    FDisplayName = GetDisplayName();
    // Every edit to the lines notifies the collection; an item with no collection edits without
    // notice.
    FLines->SetOnChange([this](QObject*) {
        if (FCollection)
            FCollection->Changed();
    });
}

TTovraRichStorageItem::~TTovraRichStorageItem() {
    // Detaches the change handler first, so nothing the list raises while it is freed reaches this
    // item.
    FLines->SetOnChange({});
}

int32_t TTovraRichStorageItem::Index() const {
    // A detached item reports -1, the same value IndexOf gives for an item it does not hold.
    return FCollection ? FCollection->IndexOf(this) : -1;
}

void TTovraRichStorageItem::SetIndex(int32_t value) {
    // Move clamps the target into range, so with three items SetIndex(7) puts this item at index
    // 2.
    if (FCollection)
        FCollection->Move(Index(), value);
}

void TTovraRichStorageItem::SetName(const QString& value) {
    // Setting the name it already has sends no change notice.
    if (value == FName)
        return;
    FName = value;
    FDisplayName = GetDisplayName();
    if (FCollection)
        FCollection->Changed();
}

QString TTovraRichStorageItem::GetDisplayName() const {
    // Only an empty name falls back; a name of blanks is shown as it is.
    return FName.isEmpty() ? QStringLiteral("TTovraRichStorageItem") : FName;
}

void TTovraRichStorageItem::Assign(const TTovraRichStorageItem& Source) {
    if (&Source == this)
        return;
    FLines->Assign(Source.Lines());
    FName = Source.Name();
}

void TTovraRichStorageItem::Assign(const TStrings& Source) {
    // Round-trips through an in-memory stream, so the source's text is reparsed into this list's
    // own lines. The seek(0) is needed because saving leaves the position at the end, where
    // loading would find nothing.
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    Source.SaveToStream(stream);
    stream.seek(0);
    FLines->LoadFromStream(stream);
}

void TTovraRichStorageItem::DoLinkClick(QObject* aSender, const QString& aURLText,
                                        TMouseButton aButton) {
    // Without a handler the click is dropped.
    if (FOnLinkClick)
        FOnLinkClick(aSender, aURLText, aButton);
}

void TTovraRichStorageItem::WriteProperties(TWriter& Writer) const {
    // An unnamed item leaves Name out of the stored form.
    if (!FName.isEmpty())
        Writer.WriteString(kName, FName);
    QStringList lines;
    for (int32_t i = 0; i < FLines->GetCount(); ++i)
        lines << FLines->Get(i);
    // Lines is written even when empty, so an item written here never falls back to Text on
    // reading.
    Writer.WriteStrings(kLines, lines);
}

void TTovraRichStorageItem::ReadProperties(const TReader& Reader) {
    SetName(Reader.ReadString(kName));
    // Lines takes precedence. Text is consulted only when Lines is absent, and when neither is
    // present the current lines are kept.
    if (const std::optional<QStringList> lines = Reader.ReadStrings(kLines)) {
        FLines->BeginUpdate();
        FLines->Clear();
        for (const QString& line : *lines)
            FLines->Add(line);
        FLines->EndUpdate();
    } else if (Reader.HasProperty(kText)) {
        readText(*FLines, Reader.ReadString(kText));
    }
}

// ---- Items ----

TTovraRichStorageItem* TTovraRichStorageItems::Add() {
    // The item gets this collection as its back pointer, so its later edits reach Changed.
    FItems.push_back(std::make_unique<TTovraRichStorageItem>(this));
    Changed();
    return FItems.back().get();
}

void TTovraRichStorageItems::Delete(int32_t Index) {
    FItems.erase(FItems.begin() + Index);
    Changed();
}

void TTovraRichStorageItems::Clear() {
    // Clearing an empty collection sends no notice.
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
}

int32_t TTovraRichStorageItems::IndexOf(const TTovraRichStorageItem* Item) const {
    for (size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == Item)
            return int32_t(i);
    return -1;
}

void TTovraRichStorageItems::Move(int32_t CurIndex, int32_t NewIndex) {
    // The target is clamped before the comparison. With 4 items, Move(1, 10) becomes Move(1, 3),
    // and Move(3, 10) returns without a notice.
    NewIndex = std::clamp(NewIndex, 0, Count() - 1);
    if (CurIndex < 0 || CurIndex >= Count() || CurIndex == NewIndex)
        return;
    // The pointer is moved out before the erase, so the item itself survives. Insert then indexes
    // the shortened vector: Move(1, 3) with 4 items puts the item last.
    std::unique_ptr<TTovraRichStorageItem> item = std::move(FItems[size_t(CurIndex)]);
    FItems.erase(FItems.begin() + CurIndex);
    FItems.insert(FItems.begin() + NewIndex, std::move(item));
    Changed();
}

void TTovraRichStorageItems::EndUpdate() {
    // Surplus EndUpdate calls at count zero do nothing, and a bracket with no change inside sends
    // no notice.
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChangedWhileUpdating) {
        FChangedWhileUpdating = false;
        Changed();
    }
}

void TTovraRichStorageItems::Changed() {
    // Inside a bracket only the flag is set; EndUpdate sends the notice later.
    if (FUpdateCount > 0) {
        FChangedWhileUpdating = true;
        return;
    }
    if (FOwner)
        FOwner->Changed();
}

// ---- Storage ----

TTovraRichStorage::TTovraRichStorage(QObject* AOwner) : TTovraCustomRichStorage(AOwner) {}

TTovraRichStorage::~TTovraRichStorage() {
    ReleaseClients();
    FItems.reset();
}

TTovraRichStorageItems* TTovraRichStorage::Items() {
    // Count() reports 0 without creating the collection; this accessor creates it.
    if (!FItems)
        FItems = std::make_unique<TTovraRichStorageItems>(this);
    return FItems.get();
}

void TTovraRichStorage::SetItems(const TTovraRichStorageItems* value) {
    // Clears and copies inside one update bracket, so the storage is told at most once. A null
    // source leaves the storage empty.
    TTovraRichStorageItems* items = Items();
    items->BeginUpdate();
    items->Clear();
    if (value)
        for (int32_t i = 0; i < value->Count(); ++i)
            items->Add()->Assign(*value->Items(i));
    items->EndUpdate();
}

QString TTovraRichStorage::ItemText(int32_t Index) const {
    // Out-of-range indexes give an empty string rather than reaching the throwing at() in GetItem.
    if (Index < 0 || Index >= Count())
        return QString();
    return FItems->Items(Index)->Lines()->Text();
}

bool TTovraRichStorage::ItemURLClick(int32_t Index, QObject* Sender, const QString& URLText,
                                     TMouseButton Button) {
    if (Index < 0 || Index >= Count())
        return false;
    // A copy: the handler may change the item.
    const TTovraRichURLClickEvent handler = FItems->Items(Index)->OnURLClick();
    // Returning false tells the caller that no handler took the click.
    if (!handler)
        return false;
    handler(Sender, URLText, Button);
    return true;
}

void TTovraRichStorage::ItemLinkClick(int32_t Index, QObject* Sender, const QString& URLText,
                                      TMouseButton Button) {
    // Out-of-range indexes are ignored.
    if (Index >= 0 && Index < Count())
        FItems->Items(Index)->DoLinkClick(Sender, URLText, Button);
}

void TTovraRichStorage::WriteProperties(TWriter& Writer) const {
    // Builds one child writer per item, in index order, then writes them all under Items.
    std::vector<TWriter> items;
    for (int32_t i = 0; i < Count(); ++i) {
        items.emplace_back();
        FItems->Items(i)->WriteProperties(items.back());
    }
    Writer.WriteCollection(kItems, items);
}

void TTovraRichStorage::ReadProperties(const TReader& Reader) {
    const std::optional<std::vector<TReader>> items = Reader.ReadCollection(kItems);
    // A stored form without Items leaves the current items untouched.
    if (!items)
        return;
    SetLoading(true);
    // The catch resets the loading flag before rethrowing, so a failed read does not leave the
    // storage marked as loading.
    try {
        Items()->Clear();
        for (const TReader& item : *items)
            Items()->Add()->ReadProperties(item);
    } catch (...) {
        SetLoading(false);
        throw;
    }
    SetLoading(false);
}
