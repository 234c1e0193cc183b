/*
 * Tests the editor's OLE callback, which the engine asks about new storage, inserting, accepting
 * data, the clipboard, dragging, context menus and in-place activation. It also tests the object
 * information used by the object dialogs. Helpers build a main window with menu shortcuts and two
 * editors, an object that records how it was closed, and a callback that refuses every insertion.
 * The in-place tests check which forms act as frame and document and what the frame info counts as
 * accelerators. They also check that ShowContainerUI(false) claims the form and that
 * ShowContainerUI(true) gives back and forgets everything.
 */
#include "dialogs/DialogTestSupport.h"

#include "editor/TOleUIObjInfo.h"
#include "editor/TTovraRichEditOleCallback.h"
#include "engine/model/PictureObject.h"
#include "engine/objects/FilePackage.h"
#include "engine/objects/ObjectVerbs.h"
#include "engine/objects/OleData.h"
#include "engine/objects/RichEditOle.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/TApplication.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTemporaryDir>

using namespace richedit;
using namespace richedit::objects;

namespace {

// An object that tells how it was closed.
class ClosingObject : public model::EmbeddedObject {
public:
    // Records the save flag of each Close call, so a test sees both how often and how it was
    // closed.
    void Close(bool save) override { closes.push_back(save); }
    std::vector<bool> closes;
};

// Always a 40 by 30 red PNG, so the stored size can be compared with a second call.
QByteArray pngBytes() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An editor on a main window whose menus have commands with shortcuts.
struct FramedEditor {
    // Three commands carry shortcuts, Open, Save and one entry in a submenu; About has none. That
    // gives the in-place frame exactly three accelerators. The second editor lets another control
    // hold the form's active-object state first.
    FramedEditor() {
        QMenu* file = window.menuBar()->addMenu(u"&File"_qs);
        file->addAction(u"&Open"_qs)->setShortcut(QKeySequence(u"Ctrl+O"_qs));
        file->addAction(u"&Save"_qs)->setShortcut(QKeySequence(u"Ctrl+S"_qs));
        file->addMenu(u"&Recent"_qs)->addAction(u"One"_qs)->setShortcut(QKeySequence(u"Ctrl+1"_qs));
        window.menuBar()->addMenu(u"&Help"_qs)->addAction(u"&About"_qs);
        auto* central = new QWidget(&window);
        auto* layout = new QVBoxLayout(central);
        edit = new TTovraRichEdit(central);
        other = new TTovraRichEdit(central);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.setCentralWidget(central);
        window.show();
        edit->HandleNeeded();
    }
    QMainWindow window;
    TTovraRichEdit* edit;
    TTovraRichEdit* other;
};

// Reads the form's ActiveOleControl property; null when the property is unset or holds no object.
QObject* activeObjectControl(QWidget& form) {
    return form.property("ActiveOleControl").value<QObject*>();
}

// A host that lets no object in.
class RefusingCallback : public TTovraRichEditOleCallback {
public:
    using TTovraRichEditOleCallback::TTovraRichEditOleCallback;
    // S_FALSE is the refusal; asked counts how often the engine asked.
    HRESULT QueryInsertObject(const QUuid&, const std::shared_ptr<IStorage>&, int32_t) override {
        ++asked;
        return S_FALSE;
    }
    int asked = 0;
};

} // namespace

TEST(OleCallback, AnswersEveryQuestionOfTheEngine) {
    DialogTestWindow w;
    TTovraRichEditOleCallback& cb = *w.edit->OleCallback();

    std::shared_ptr<IStorage> storage;
    // Each call gives a new storage, which starts without a CONTENTS stream.
    EXPECT_EQ(cb.GetNewStorage(storage), S_OK);
    ASSERT_TRUE(storage);
    storage->CreateStream(u"CONTENTS"_qs) = "data";
    ASSERT_TRUE(storage->OpenStream(u"CONTENTS"_qs));
    EXPECT_EQ(*storage->OpenStream(u"CONTENTS"_qs), QByteArray("data"));
    std::shared_ptr<IStorage> second;
    cb.GetNewStorage(second);
    EXPECT_NE(second, storage) << "a new storage each time";
    EXPECT_EQ(second->OpenStream(u"CONTENTS"_qs), nullptr);

    EXPECT_EQ(cb.QueryInsertObject(QUuid(), storage, 0), S_OK);
    uint16_t format = CF_TEXT;
    // The format is left as offered when the data is accepted.
    EXPECT_EQ(cb.QueryAcceptData(nullptr, format, 0, true, nullptr), S_OK);
    EXPECT_EQ(format, CF_TEXT) << "accepted as offered";
    EXPECT_EQ(cb.ContextSensitiveHelp(true), S_OK);
    std::shared_ptr<IDataObject> data;
    // E_NOTIMPL tells the engine to use its own data, effects or menu. Each output is checked to
    // be left empty or unchanged.
    EXPECT_EQ(cb.GetClipboardData({0, 1}, 0, data), E_NOTIMPL) << "the engine's own data";
    EXPECT_FALSE(data);
    uint32_t effect = 7;
    EXPECT_EQ(cb.GetDragDropEffect(true, 0, effect), E_NOTIMPL);
    EXPECT_EQ(effect, 7u) << "the engine's own effects";
    // menu starts non-null, so the test sees the callback clear it.
    void* menu = &effect;
    EXPECT_EQ(cb.GetContextMenu(0, nullptr, {0, 0}, menu), E_NOTIMPL) << "the editor's menu";
    EXPECT_EQ(menu, nullptr);

    auto object = std::make_shared<ClosingObject>();
    EXPECT_EQ(cb.DeleteObject(object), S_OK);
    EXPECT_EQ(object->closes, std::vector<bool>{false}) << "closed without saving";
    // DeleteObject closes the object without saving and also accepts a null object.
    EXPECT_EQ(cb.DeleteObject(nullptr), S_OK);
}

TEST(OleCallback, TheInPlaceFrameIsTheEditorsFormWithItsMenuShortcutsUnlessInPlaceIsOff) {
    FramedEditor f;
    TTovraRichEditOleCallback& cb = *f.edit->OleCallback();
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* doc = nullptr;
    OLEINPLACEFRAMEINFO info;
    ASSERT_EQ(cb.GetInPlaceContext(frame, doc, &info), S_OK);
    ASSERT_TRUE(frame);
    // A plain editor on a form gets that one form as both frame and document.
    EXPECT_EQ(static_cast<IOleInPlaceUIWindow*>(frame), doc) << "one form is frame and document";
    EXPECT_EQ(cb.FrameForm()->Form(), &f.window);
    EXPECT_EQ(info.hwndFrame, quintptr(f.window.winId()));
    EXPECT_FALSE(info.fMDIApp);
    // Accelerators are counted across the whole menu bar, submenus included, and commands without
    // a shortcut are skipped.
    EXPECT_EQ(info.cAccelEntries, 3u) << "Open, Save and the submenu's entry";
    EXPECT_TRUE(info.haccel.contains(QKeySequence(u"Ctrl+1"_qs)));
    EXPECT_EQ(TInPlaceFrame::Of(&f.window), cb.FrameForm()) << "one frame object per form";

    // The object gives its interface back: everything is forgotten.
    EXPECT_EQ(cb.ShowContainerUI(true), S_OK);
    EXPECT_EQ(cb.FrameForm(), nullptr);
    EXPECT_EQ(cb.AccelCount(), 0u);

    f.edit->SetAllowInPlace(false);
    // Non-null markers that are never used; they show that the refusal clears both outputs.
    frame = reinterpret_cast<IOleInPlaceFrame*>(&info);
    doc = frame;
    EXPECT_EQ(cb.GetInPlaceContext(frame, doc, &info), E_NOTIMPL);
    EXPECT_EQ(frame, nullptr);
    EXPECT_EQ(doc, nullptr);
    EXPECT_EQ(cb.ShowContainerUI(false), E_NOTIMPL);

    // An editor that is a window of its own has no form to offer.
    TTovraRichEdit alone;
    alone.HandleNeeded();
    // An editor without a parent window has no form and refuses, even without a frame info to
    // fill.
    EXPECT_EQ(alone.OleCallback()->GetInPlaceContext(frame, doc, nullptr), E_NOTIMPL);
}

TEST(OleCallback, InAMultipleDocumentFrameTheFrameIsTheMainForm) {
    QMainWindow main;
    auto* area = new QMdiArea(&main);
    main.setCentralWidget(area);
    auto* edit = new TTovraRichEdit;
    QMdiSubWindow* child = area->addSubWindow(edit);
    main.show();
    TApplication::SetMainForm(&main);
    IOleInPlaceFrame* frame = nullptr;
    IOleInPlaceUIWindow* doc = nullptr;
    ASSERT_EQ(edit->OleCallback()->GetInPlaceContext(frame, doc, nullptr), S_OK);
    // Inside an MDI child, the document is the child window and the frame is the application's
    // main form, so the two differ.
    EXPECT_EQ(edit->OleCallback()->DocForm()->Form(), child);
    EXPECT_EQ(edit->OleCallback()->FrameForm()->Form(), &main);
    EXPECT_NE(static_cast<IOleInPlaceUIWindow*>(frame), doc);
    // The main form is set application-wide, so it is cleared for later tests.
    TApplication::SetMainForm(nullptr);
}

TEST(OleCallback, WhileAnObjectShowsItsInterfaceTheEditorIsTheFormsActiveObjectControl) {
    FramedEditor f;
    TTovraRichEditOleCallback& cb = *f.edit->OleCallback();
    f.window.setProperty("AutoScroll", true);
    // Another editor holds the active state first, so the test can see it handed over.
    f.other->SetUIActive(true);
    EXPECT_EQ(activeObjectControl(f.window), f.other);

    ASSERT_EQ(cb.ShowContainerUI(false), S_OK);
    EXPECT_EQ(activeObjectControl(f.window), f.edit) << "the other control left its state";
    // The form's AutoScroll is turned off while an object shows its interface and turned back on
    // afterwards.
    EXPECT_FALSE(f.window.property("AutoScroll").toBool()) << "no scrolling meanwhile";
    EXPECT_TRUE(cb.FrameForm());

    ASSERT_EQ(cb.ShowContainerUI(true), S_OK);
    EXPECT_EQ(activeObjectControl(f.window), nullptr);
    EXPECT_TRUE(f.window.property("AutoScroll").toBool()) << "restored";
    // Giving the interface back also drops the shared menu and the border space and forgets both
    // forms.
    EXPECT_FALSE(TInPlaceFrame::Of(&f.window)->HasSharedMenu());
    EXPECT_FALSE(TInPlaceFrame::Of(&f.window)->HasBorderSpace());
    EXPECT_EQ(cb.FrameForm(), nullptr);
    EXPECT_EQ(cb.DocForm(), nullptr);
}

TEST(OleCallback, TheEngineAsksTheHostBeforeAnObjectGoesIn) {
    DialogTestWindow w;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"red.png"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes());
    file.close();
    w.edit->SetText(u"ab"_qs);
    RefusingCallback refusing(w.edit);
    // The engine gets a plain pointer to the local refusing. The editor's own callback is set back
    // before refusing is destroyed.
    w.edit->Engine()->EM_SETOLECALLBACK(&refusing);
    EXPECT_FALSE(w.edit->InsertObjectFromFile(path, false));
    EXPECT_EQ(refusing.asked, 1);
    EXPECT_EQ(w.edit->Text(), u"ab"_qs) << "refused: nothing changed";
    w.edit->Engine()->EM_SETOLECALLBACK(w.edit->OleCallback());
    EXPECT_TRUE(w.edit->InsertObjectFromFile(path, false));
    // With the editor's own callback back, the same file goes in as one object character.
    EXPECT_EQ(w.edit->Text().count(QChar(0xFFFC)), 1);
}

TEST(OleUIObjInfo, TellsTheObjectsNamesSizeAndPlaceAndSwitchesItsViewAsOneStep) {
    DialogTestWindow w;
    QTemporaryDir dir;
    const QString path = dir.filePath(u"red.png"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pngBytes());
    file.close();
    // The title is set first, because the location names the document as "title - application".
    w.edit->SetTitle(u"Report"_qs);
    ASSERT_TRUE(w.edit->InsertObjectFromFile(path, false));
    REOBJECT record;
    record.cp = 0;
    ASSERT_EQ(w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, record, REO_GETOBJ_POLEOBJ), S_OK);
    TOleUIObjInfo info(w.edit, record);

    qint64 size = 0;
    QString label, type, shortType, location;
    // The size is the embedded file's byte count, and without a separate label the label equals
    // the full type name.
    EXPECT_EQ(info.GetObjectInfo(0, &size, &label, &type, &shortType, &location), S_OK);
    EXPECT_EQ(size, pngBytes().size()) << "the embedded file's bytes";
    EXPECT_EQ(type, GetUserType(record.poleobj.get(), USERCLASSTYPE_FULL));
    EXPECT_EQ(label, type);
    EXPECT_FALSE(shortType.isEmpty());
    EXPECT_TRUE(location.startsWith(u"Report - "_qs)) << location.toStdString();
    // A title of spaces counts as none, so the location gives the application alone.
    w.edit->SetTitle(u"  "_qs);
    info.GetObjectInfo(0, nullptr, nullptr, nullptr, nullptr, &location);
    EXPECT_FALSE(location.contains(u" - "_qs)) << "the application alone";
    QUuid clsid = QUuid::createUuid();
    // clsid starts as a random value, so a match shows it was overwritten with the object's class.
    EXPECT_EQ(info.GetConvertInfo(0, &clsid), S_OK);
    EXPECT_EQ(clsid, record.clsid);
    EXPECT_EQ(info.ConvertObject(0, QUuid()), E_NOTIMPL);

    QImage icon;
    uint32_t aspect = 0;
    int32_t scale = 0;
    EXPECT_EQ(info.GetViewInfo(0, &icon, &aspect, &scale), S_OK);
    EXPECT_EQ(aspect, uint32_t(DVASPECT_CONTENT));
    // The scale reported is the one the picture is shown at, scaleX of its result.
    EXPECT_EQ(scale, dynamic_cast<const model::OleObjectData&>(*record.poleobj).result->scaleX)
        << "as shown (fitted to the editor's width)";
    EXPECT_FALSE(icon.isNull()) << "the icon of its kind";
    EXPECT_TRUE(info.CanSwitchView());

    const auto shownAsIcon = [&] {
        REOBJECT now;
        now.cp = 0;
        w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, now, REO_GETOBJ_POLEOBJ);
        return packageShowsIcon(dynamic_cast<const model::OleObjectData&>(*now.poleobj));
    };
    // Aspect 0 keeps the current view.
    EXPECT_EQ(info.SetViewInfo(0, nullptr, 0, 100, false), S_OK) << "as it is";
    EXPECT_FALSE(shownAsIcon());
    EXPECT_EQ(info.SetViewInfo(0, nullptr, DVASPECT_ICON, 100, false), S_OK);
    EXPECT_TRUE(shownAsIcon());
    // Switching to the icon view is undone in one step.
    w.edit->Undo();
    EXPECT_FALSE(shownAsIcon()) << "one undo step";

    // A picture of the document itself has no other view.
    w.edit->SetText(QString());
    QImage bitmap(10, 10, QImage::Format_RGB32);
    bitmap.fill(Qt::blue);
    // A bitmap inserted into the document has no icon view, so a switch fails and leaves the
    // single object in place.
    w.edit->InsertBitmap(&bitmap);
    REOBJECT picture;
    picture.cp = 0;
    ASSERT_EQ(w.edit->RichEditOle()->GetObject(REO_IOB_USE_CP, picture, REO_GETOBJ_POLEOBJ), S_OK);
    TOleUIObjInfo pictureInfo(w.edit, picture);
    EXPECT_FALSE(pictureInfo.CanSwitchView());
    EXPECT_EQ(pictureInfo.SetViewInfo(0, nullptr, DVASPECT_ICON, 100, false), E_FAIL);
    EXPECT_EQ(w.edit->Text(), QString(QChar(0xFFFC)));
}
