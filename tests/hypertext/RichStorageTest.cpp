// The rich storage and the editors bound to it: loading, reloading on every change, clicks, the
// stored form, and destruction in either order.

#include "editor/TTovraRichEdit.h"
#include "framework/PropertyStore.h"
#include "framework/TStringList.h"
#include "hypertext/TTovraRichStorage.h"

#include <QApplication>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Wraps text as a minimal RTF group, so "zero" becomes "{\rtf1 zero}" and loads as the plain word.
QString rtfOf(const QString& text) {
    return u"{\\rtf1 "_qs + text + u"}"_qs;
}

// Each test starts with three stored items whose texts are zero, one and two, and an editor on the
// same form that is not yet bound.
class RichStorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage = new TTovraRichStorage(&form);
        for (const char* text : {"zero", "one", "two"}) {
            TTovraRichStorageItem* item = storage->Items()->Add();
            item->Lines()->SetText(rtfOf(QString::fromLatin1(text)));
        }
        edit = new TTovraRichEdit(&form);
        form.show();
        QApplication::processEvents();
    }
    // Compared trimmed because loaded rich text can carry surrounding whitespace.
    QString text(TTovraRichEdit* e) { return e->Text().trimmed(); }

    QWidget form;
    TTovraRichStorage* storage = nullptr;
    TTovraRichEdit* edit = nullptr;
};

// Setting the storage alone leaves the item index at -1, so nothing loads; index 3 equals Count
// and is ignored; index 1 loads "one" and registers the editor as the storage's single client.
TEST_F(RichStorageTest, BindingLoadsTheItemOnlyForAValidIndex) {
    edit->SetText(QStringLiteral("own"));
    edit->SetRichStorage(storage);
    EXPECT_FALSE(edit->StorageBound()); // item -1
    EXPECT_EQ(text(edit), QStringLiteral("own"));
    edit->SetRichStorageItem(3); // equal to Count
    EXPECT_EQ(text(edit), QStringLiteral("own"));
    edit->SetRichStorageItem(1);
    EXPECT_TRUE(edit->StorageBound());
    EXPECT_EQ(text(edit), QStringLiteral("one"));
    EXPECT_EQ(storage->ClientCount(), 1);
}

// Protected formatting does not block the replacement on load, and item text without an RTF header
// loads as plain text with its braces intact.
TEST_F(RichStorageTest, ProtectedTextIsReplacedAndPlainTextLoads) {
    edit->SetText(QStringLiteral("guarded"));
    edit->SelectAll();
    edit->SelAttributes().SetProtected(true);
    edit->SetRichStorage(storage);
    edit->SetRichStorageItem(0);
    EXPECT_EQ(text(edit), QStringLiteral("zero"));
    storage->Items()->Items(2)->Lines()->SetText(QStringLiteral("just {plain} text"));
    edit->SetRichStorageItem(2);
    EXPECT_EQ(text(edit), QStringLiteral("just {plain} text"));
}

// Editors bound to items 0 and 2 of the same storage both reload when item 2 changes, and the
// unsaved text in edit is lost.
TEST_F(RichStorageTest, AnyChangeReloadsEveryBoundEditor) {
    auto* other = new TTovraRichEdit(&form);
    edit->SetRichStorage(storage);
    edit->SetRichStorageItem(0);
    other->SetRichStorage(storage);
    other->SetRichStorageItem(2);
    edit->SetText(QStringLiteral("unsaved edit"));
    storage->Items()->Items(2)->Lines()->SetText(rtfOf(QStringLiteral("TWO")));
    EXPECT_EQ(text(other), QStringLiteral("TWO"));
    EXPECT_EQ(text(edit), QStringLiteral("zero")) << "an editor of another item reloads as well";

    // Each step changes the collection and tells whether edit, bound to item 0, reloads; setting
    // the same name a second time is no change and causes no reload.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool reloads;
    };
    const Step steps[] = {
        {"add", [&] { storage->Items()->Add(); }, true},
        {"rename", [&] { storage->Items()->Items(1)->SetName(QStringLiteral("n")); }, true},
        {"same name", [&] { storage->Items()->Items(1)->SetName(QStringLiteral("n")); }, false},
        {"move", [&] { storage->Items()->Items(2)->SetIndex(0); }, true},
        {"delete", [&] { storage->Items()->Delete(3); }, true},
    };
    for (const Step& step : steps) {
        edit->SetText(QStringLiteral("dirty"));
        step.change();
        EXPECT_EQ(text(edit) != QStringLiteral("dirty"), step.reloads) << step.what;
    }
    // After "add" there are four items; the move puts the item holding "TWO" at index 0, and
    // "delete" then removes the added item at index 3.
    EXPECT_EQ(text(edit), QStringLiteral("TWO")) << "item 0 is the moved one";
}

TEST_F(RichStorageTest, ClicksReachTheItemAndTheEditor) {
    edit->SetRichStorage(storage);
    edit->SetRichStorageItem(1);
    QStringList calls;
    // Each callback records a prefix naming which handler ran, so the list shows the order of the
    // calls.
    storage->Items()->Items(1)->SetOnURLClick(
        [&](QObject* sender, const QString& url, TMouseButton) {
            calls << (sender == edit ? u"item url "_qs : u"?"_qs) + url;
        });
    storage->Items()->Items(1)->SetOnLinkClick(
        [&](QObject*, const QString& url, TMouseButton) { calls << u"item link "_qs + url; });
    edit->SetOnURLClick(
        [&](QObject*, const QString& url, TMouseButton) { calls << u"edit url "_qs + url; });
    edit->SetOnLinkClick(
        [&](QObject*, const QString& url, TMouseButton) { calls << u"edit link "_qs + url; });
    // A URL click reaches the item's handler first, which sees the editor as its sender, then the
    // editor's; a link click reaches the editor's handler first, then the item's.
    edit->DoURLClick(QStringLiteral("u"), mbLeft);
    edit->DoLinkClick(QStringLiteral("l"), mbLeft);
    EXPECT_EQ(calls, QStringList({u"item url u"_qs, u"edit url u"_qs, u"edit link l"_qs,
                                  u"item link l"_qs}));
}

// Deleting the storage clears the storage pointer in every editor, but only the bound editor loses
// its text; the unbound one keeps "mine".
TEST_F(RichStorageTest, DestroyingTheStorageFirstClearsOnlyBoundEditors) {
    auto* unbound = new TTovraRichEdit(&form);
    unbound->SetText(QStringLiteral("mine"));
    unbound->SetRichStorage(storage); // item -1
    edit->SetRichStorage(storage);
    edit->SetRichStorageItem(1);
    delete storage;
    EXPECT_EQ(edit->RichStorage(), nullptr);
    EXPECT_EQ(unbound->RichStorage(), nullptr);
    EXPECT_TRUE(text(edit).isEmpty());
    EXPECT_EQ(text(unbound), QStringLiteral("mine"));
    // With no storage left, choosing an item loads nothing and leaves the text empty.
    edit->SetRichStorageItem(0); // nothing to load from, and nothing read from the freed items
    EXPECT_TRUE(text(edit).isEmpty());
}

// Deleting an editor removes it from the storage's clients, so a later change to an item has no
// editor to reload.
TEST_F(RichStorageTest, DestroyingTheEditorFirstUnregistersIt) {
    edit->SetRichStorage(storage);
    edit->SetRichStorageItem(1);
    delete edit;
    EXPECT_EQ(storage->ClientCount(), 0);
    storage->Items()->Items(0)->Lines()->Add(QStringLiteral("x")); // nobody to tell
}

// Both destruction orders are tried with separate owners, and then with one owner holding both, so
// neither side may touch the other once it is freed.
TEST_F(RichStorageTest, OwnersDestroyEitherFirst) {
    // Storage and editors with other owners, destroyed by their owners in both orders.
    for (const bool storageFirst : {true, false}) {
        auto storageOwner = std::make_unique<QObject>();
        auto editorOwner = std::make_unique<QWidget>();
        auto* s = new TTovraRichStorage(storageOwner.get());
        s->Items()->Add()->Lines()->SetText(rtfOf(QStringLiteral("a")));
        auto* e1 = new TTovraRichEdit(editorOwner.get());
        auto* e2 = new TTovraRichEdit(editorOwner.get());
        e1->SetRichStorage(s);
        e1->SetRichStorageItem(0);
        e2->SetRichStorage(s);
        if (storageFirst) {
            storageOwner.reset();
            EXPECT_EQ(e1->RichStorage(), nullptr);
            editorOwner.reset();
        } else {
            editorOwner.reset();
            EXPECT_EQ(s->ClientCount(), 0);
            storageOwner.reset();
        }
    }
    // One form owning both, destroyed with them in whatever order Qt chooses.
    auto owner = std::make_unique<QWidget>();
    auto* e = new TTovraRichEdit(owner.get());
    auto* s = new TTovraRichStorage(owner.get());
    s->Items()->Add();
    e->SetRichStorage(s);
    e->SetRichStorageItem(0);
    owner.reset();
}

TEST_F(RichStorageTest, AnEditorThatReplacesItsStorageLeavesTheOld) {
    TTovraRichStorage second;
    second.Items()->Add()->Lines()->SetText(rtfOf(QStringLiteral("second")));
    // An item index set before any storage is kept and takes effect when the storage is set, which
    // is why "zero" loads at once.
    edit->SetRichStorageItem(0);
    edit->SetRichStorage(storage);
    EXPECT_EQ(text(edit), QStringLiteral("zero"));
    // Replacing the storage moves the registration: the old storage drops to zero clients, the new
    // one has one, and setting nullptr drops that to zero.
    edit->SetRichStorage(&second);
    EXPECT_EQ(text(edit), QStringLiteral("second"));
    EXPECT_EQ(storage->ClientCount(), 0);
    EXPECT_EQ(second.ClientCount(), 1);
    edit->SetRichStorage(nullptr);
    EXPECT_EQ(second.ClientCount(), 0);
}

TEST_F(RichStorageTest, ItemsAssignFromItemsAndStringLists) {
    TTovraRichStorageItem* a = storage->Items()->Items(0);
    TTovraRichStorageItem* b = storage->Items()->Items(1);
    a->SetName(QStringLiteral("first"));
    // Assign copies both the name and the lines.
    b->Assign(*a);
    EXPECT_EQ(b->Name(), QStringLiteral("first"));
    EXPECT_EQ(b->Lines()->Text(), a->Lines()->Text());
    EXPECT_EQ(a->GetDisplayName(), QStringLiteral("first"));
    // An item with no name shows its class name as its display name.
    EXPECT_EQ(storage->Items()->Items(2)->GetDisplayName(),
              QStringLiteral("TTovraRichStorageItem"));
    TStringList list;
    list.Add(QStringLiteral("x"));
    list.Add(QStringLiteral("y"));
    // Assigning a string list stores its lines joined with CRLF, each line ending in one, so
    // "x","y" becomes "x\r\ny\r\n".
    b->Assign(list);
    EXPECT_EQ(b->Lines()->Text(), QStringLiteral("x\r\ny\r\n"));
}

TEST_F(RichStorageTest, TheStoredFormRoundTripsAndReadsTheOlderText) {
    storage->Items()->Items(1)->SetName(QStringLiteral("One"));
    TWriter writer;
    // Writing and reading back keeps the item count, names and text.
    storage->WriteProperties(writer);
    TTovraRichStorage copy;
    copy.ReadProperties(TReader::FromJson(writer.ToJson()));
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(copy.Items()->Items(1)->Name(), QStringLiteral("One"));
    EXPECT_EQ(copy.ItemText(2), storage->ItemText(2));

    TTovraRichStorage old;
    // The older stored form keeps each item's rich text in a "Text" string, and that form still
    // loads.
    old.ReadProperties(TReader::FromJson(R"({"Items":[{"Name":"legacy","Text":"{\\rtf1 old}"}]})"));
    ASSERT_EQ(old.Count(), 1);
    EXPECT_EQ(old.ItemText(0).trimmed(), QStringLiteral("{\\rtf1 old}"));

    // An editor bound to an item stores no lines of its own; an unbound one does.
    edit->SetText(QStringLiteral("own"));
    TWriter unbound;
    // An unbound editor writes its own lines under "Strings"; once bound it writes only the item
    // index under "RichStorageItem".
    edit->WriteProperties(unbound);
    EXPECT_TRUE(unbound.Properties().contains(u"Strings"_qs));
    edit->SetRichStorage(storage);
    edit->SetRichStorageItem(0);
    TWriter bound;
    edit->WriteProperties(bound);
    EXPECT_FALSE(bound.Properties().contains(u"Strings"_qs));
    EXPECT_EQ(bound.Properties().value(u"RichStorageItem"_qs).toInt(), 0);
    TTovraRichEdit reader(&form);
    // The older key "RichStorageIndex" is read into the same item index.
    reader.ReadProperties(TReader::FromJson(R"({"RichStorageIndex":2})"));
    EXPECT_EQ(reader.RichStorageItem(), 2);
}

} // namespace
