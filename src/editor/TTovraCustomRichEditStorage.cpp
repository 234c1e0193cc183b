// The editor's binding to a rich storage: which item it shows, loading it, and letting go of a
// storage that is destroyed.

#include "editor/TTovraCustomRichEdit.h"
#include "framework/AnsiCodePage.h"
#include "framework/PropertyStore.h"

#include <QBuffer>

namespace {
const QString kItemProperty = QStringLiteral("RichStorageItem");
const QString kOldItemProperty = QStringLiteral("RichStorageIndex");
} // namespace

bool TTovraCustomRichEdit::StorageBound() const {
    const TTovraCustomRichStorage* storage = RichStorage();
    return storage && FRichStorageItem >= 0 && FRichStorageItem < storage->Count();
}

void TTovraCustomRichEdit::SetRichStorage(TTovraCustomRichStorage* value) {
    if (value == RichStorage())
        return;
    if (TTovraCustomRichStorage* old = RichStorage())
        old->UnRegisterChanges(FStorageLink.get());
    if (value)
        value->RegisterChanges(FStorageLink.get());
    ReloadFromStorage();
}

void TTovraCustomRichEdit::SetRichStorageItem(int32_t value) {
    FRichStorageItem = value;
    ReloadFromStorage();
}

void TTovraCustomRichEdit::ReloadFromStorage() {
    if (!StorageBound())
        return;
    QBuffer stream;
    stream.setData(StringToStreamText(RichStorage()->ItemText(FRichStorageItem)));
    stream.open(QIODevice::ReadOnly);
    // Protected text would refuse to be replaced.
    SelectAll();
    FSelAttributes->SetProtected(false);
    Lines()->LoadFromStream(stream);
}

void TTovraCustomRichEdit::StorageReleased() {
    // The storage still holds its items here, so whether this editor showed one of them is
    // decided from the storage as it was.
    const bool wasBound = StorageBound();
    if (TTovraCustomRichStorage* storage = RichStorage())
        storage->UnRegisterChanges(FStorageLink.get());
    if (wasBound)
        Lines()->Clear();
}

void TTovraCustomRichEdit::WriteProperties(TWriter& Writer) const {
    if (FRichStorageItem != -1)
        Writer.WriteInteger(kItemProperty, FRichStorageItem);
    if (!StorageBound())
        Lines()->WriteProperties(Writer);
}

void TTovraCustomRichEdit::ReadProperties(const TReader& Reader) {
    if (Reader.HasProperty(kOldItemProperty))
        SetRichStorageItem(Reader.ReadInteger(kOldItemProperty, -1));
    if (Reader.HasProperty(kItemProperty))
        SetRichStorageItem(Reader.ReadInteger(kItemProperty, -1));
    if (!StorageBound())
        Lines()->ReadProperties(Reader);
}
