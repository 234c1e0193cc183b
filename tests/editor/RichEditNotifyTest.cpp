/*
 * Drives an editor widget through simulated keys, mouse clicks, drags and clipboard actions, then
 * checks which handlers and Qt signals it raises and what text results. Two local helpers prepare
 * input. setLink marks a character range as a link through the engine's character-format call.
 * dropFiles delivers file URLs as a drag-enter followed by a drop. Each test installs handlers
 * with the SetOn setters, acts, and compares what the handlers recorded. Several tests check that
 * installing a handler replaces the default action, such as asking the shell to open a link.
 */
#include "editor/EditorTestSupport.h"

#include "framework/ShellOpener.h"

#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QSignalSpy>
#include <QUrl>
#include <QVBoxLayout>

using namespace richedit;

namespace {

void setLink(RichEditEngine& e, int32_t from, int32_t to) {
    e.EM_EXSETSEL({from, to});
    CHARFORMAT2W cf;
    cf.dwMask = CFM_LINK;
    cf.dwEffects = CFE_LINK;
    e.EM_SETCHARFORMAT(SCF_SELECTION, cf);
    e.EM_EXSETSEL({0, 0});
}

// The events are sent synchronously, so the stack-held mime data outlives both of them.
void dropFiles(QWidget* target, QPoint pos, const QStringList& paths) {
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& p : paths)
        urls.append(QUrl::fromLocalFile(p));
    data.setUrls(urls);
    QDragEnterEvent enter(pos, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A target that ignores the enter would never get a drop from a real drag, so none is sent
    // here either. This is how a window that takes no files shows up: its drop-file handler is
    // never reached.
    if (!enter.isAccepted())
        return;
    QDropEvent drop(QPointF(pos), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

} // namespace

TEST_F(EditorTest, ProtectedTextIsRefusedUnlessAHandlerAllowsIt) {
    edit->SetText(u"open guarded"_qs);
    protect(5, 12);
    // Selects 2 characters from 6, "ua", inside the protected "guarded" (5 to 12), so typing would
    // replace them.
    edit->SetSelRange(6, 2);
    QTest::keyClicks(edit->EngineWindow(), u"x"_qs);
    EXPECT_EQ(edit->Text(), u"open guarded"_qs) << "no handler: refused";

    edit->CopyToClipboard();
    // The refused edit left the selection at 6 to 8, so the copy holds "ua".
    EXPECT_EQ(QApplication::clipboard()->text(), u"ua"_qs) << "copying is always allowed";

    int32_t from = -1, to = -1;
    // The handler gets the edited range as start and end: 6 and 8 for the 2-character selection at
    // 6. Setting allow lets the typing through, turning "guarded" into "gxrded".
    edit->SetOnProtectChange([&](QObject* sender, int32_t s, int32_t e, bool& allow) {
        EXPECT_EQ(sender, edit.get());
        from = s;
        to = e;
        allow = true;
    });
    edit->SetSelRange(6, 2);
    QTest::keyClicks(edit->EngineWindow(), u"x"_qs);
    EXPECT_EQ(edit->Text(), u"open gxrded"_qs);
    EXPECT_EQ(from, 6);
    EXPECT_EQ(to, 8);
}

TEST_F(EditorTest, SelectionChangeRunsTheChainAndChangeFollowsEdits) {
    int selections = 0, changes = 0;
    edit->SetOnSelectionChange([&](QObject*) { ++selections; });
    edit->SetOnChange([&](QObject*) { ++changes; });
    QTest::keyClicks(edit->EngineWindow(), u"ab"_qs);
    // One change per typed character.
    EXPECT_EQ(changes, 2);
    // The caret moves with each typed character, so there are at least two selection changes; the
    // exact count is not fixed, so only a bound is checked.
    EXPECT_GE(selections, 2);
    const int before = selections;
    QTest::keyClick(edit->EngineWindow(), Qt::Key_Left);
    // A caret move alone raises exactly one selection change.
    EXPECT_EQ(selections, before + 1);
    QRect asked;
    edit->SetOnResizeRequest([&](QObject*, QRect& r) { asked = r; });
    QTest::keyClick(edit->EngineWindow(), Qt::Key_Return);
    // A new line makes the content taller, and the resize request reports the new size through the
    // handler's rectangle.
    EXPECT_GT(asked.height(), 10) << "the content grew a line";
}

// The Qt way to the same: signals beside the events, properties beside the setters.
TEST_F(EditorTest, QtSignalsAndPropertiesMirrorTheEventsAndSetters) {
    QSignalSpy selections(edit.get(), &TTovraCustomRichEdit::SelectionChanged);
    QSignalSpy changes(edit.get(), &TTovraBaseCustomRichEdit::Changed);
    int events = 0;
    // Installing the event handler must not silence the signal, and the signal must not replace
    // the event; both counts are checked.
    edit->SetOnChange([&](QObject*) { ++events; });
    QTest::keyClicks(edit->EngineWindow(), u"ab"_qs);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(events, 2) << "the event still runs";
    EXPECT_GE(selections.count(), 2);

    // Pairs a property name and a value to set with a reader that goes through the matching C++
    // getter.
    struct Case {
        const char* property;
        QVariant value;
        std::function<QVariant()> read;
    };
    // The cases run in sequence on one editor, so each later setter runs with the earlier values
    // still in place.
    const Case cases[] = {
        {"readOnly", true, [&] { return QVariant(edit->ReadOnly()); }},
        {"wordWrap", false, [&] { return QVariant(edit->WordWrap()); }},
        {"maxLength", 500, [&] { return QVariant(int(edit->MaxLength())); }},
        {"plainText", true, [&] { return QVariant(edit->PlainText()); }},
        {"hideSelection", false, [&] { return QVariant(edit->HideSelection()); }},
        {"showRuler", false, [&] { return QVariant(edit->ShowRuler()); }},
        {"wantTabs", true, [&] { return QVariant(edit->WantTabs()); }},
        {"wantReturns", false, [&] { return QVariant(edit->WantReturns()); }},
        {"allowObjects", false, [&] { return QVariant(edit->AllowObjects()); }},
        {"autoUrlDetect", true, [&] { return QVariant(edit->AutoURLDetect()); }},
        {"autoVerbMenu", false, [&] { return QVariant(edit->AutoVerbMenu()); }},
        {"hideScrollBars", false, [&] { return QVariant(edit->HideScrollBars()); }},
        {"undoLimit", 7, [&] { return QVariant(int(edit->UndoLimit())); }},
        {"acceptDropFiles", true, [&] { return QVariant(edit->AcceptDropFiles()); }},
        {"protectLinks", false, [&] { return QVariant(edit->ProtectLinks()); }},
        {"showDefaultPopup", false, [&] { return QVariant(edit->ShowDefaultPopup()); }},
        {"printerLayout", true, [&] { return QVariant(edit->Mode() == edModePrinterSupport); }},
        {"zoom", 2, [&] { return QVariant(int(edit->Zoom())); }},
    };
    // QObject::setProperty returns true only for a declared property. Reading back through both
    // the getter and property() catches a property wired to the wrong setter or getter, and the
    // failure message names it.
    for (const Case& c : cases) {
        EXPECT_TRUE(edit->setProperty(c.property, c.value)) << c.property;
        EXPECT_EQ(c.read(), c.value) << c.property;
        EXPECT_EQ(edit->property(c.property), c.value) << c.property;
    }
}

TEST_F(EditorTest, UrlClicksOpenTheShellOrRaiseTheHandler) {
    edit->SetText(u"go http://example.org now"_qs);
    setLink(engine(), 3, 21);
    QStringList opened;
    // The hook records each target passed to the shell opener, so the test sees what would be
    // opened without opening it.
    ScopedShellOpenHook hook([&](const QString& target) {
        opened.append(target);
        return true;
    });
    // Character 8 lies inside the link (3 to 21).
    click(pointOf(8));
    EXPECT_EQ(opened, QStringList{u"http://example.org"_qs}) << "a left click opens the link";
    EXPECT_EQ(edit->SelStart(), 8) << "and places the caret";
    click(pointOf(8), Qt::RightButton);
    EXPECT_EQ(opened.size(), 1) << "a right click does nothing";

    QStringList handled;
    // With this handler installed, both buttons reach it. The suffix records which button was
    // used.
    edit->SetOnURLClick([&](QObject*, const QString& text, TMouseButton button) {
        handled.append(text + (button == mbRight ? u" right"_qs : u" left"_qs));
    });
    click(pointOf(8));
    click(pointOf(8), Qt::RightButton);
    EXPECT_EQ(handled,
              QStringList({u"http://example.org left"_qs, u"http://example.org right"_qs}));
    EXPECT_EQ(opened.size(), 1) << "with a handler only the handler runs";
}

TEST_F(EditorTest, LinksOfTheBookmarkKindRaiseOnLinkClick) {
    // A link kept in the text: hidden start marker, display text, hidden tail with the target.
    edit->SetText(u"see \001HR\002Chapter\001/HR:LNK=intro\002 here"_qs);
    // Marks "Chapter" as the link. It starts at 8, after "see " and the start marker with its
    // brackets, and its 7 characters end at 15.
    setLink(engine(), 8, 15);
    QStringList opened;
    ScopedShellOpenHook hook([&](const QString& t) {
        opened.append(t);
        return true;
    });
    QString clicked;
    edit->SetOnLinkClick([&](QObject*, const QString& text, TMouseButton) { clicked = text; });
    click(pointOf(10));
    // The handler receives the target from the hidden tail rather than the display text, and the
    // shell is not asked.
    EXPECT_EQ(clicked, u"intro"_qs);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(EditorTest, HoverReportsEachLinkOnceAndLeavingAfterTwoInputs) {
    edit->SetText(u"http://one.example next http://two.example"_qs);
    // The two links are 0 to 18 and 24 to 42, with " next " between them.
    setLink(engine(), 0, 18);
    setLink(engine(), 24, 42);
    std::vector<std::pair<QString, bool>> reports;
    edit->SetOnLinkMouseMove(
        [&](QObject*, const QString& text, bool isLink) { reports.emplace_back(text, isLink); });
    auto move = [&](QPoint p) { mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton); };
    move(pointOf(3));
    move(pointOf(5));
    // Two moves within the first link produce a single report.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, u"http://one.example"_qs);
    EXPECT_FALSE(reports[0].second);
    move(pointOf(30));
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].first, u"http://two.example"_qs);
    // Position 20 falls in " next ", outside both links.
    move(pointOf(20)); // off the links: the first filtered input
    EXPECT_EQ(reports.size(), 2u);
    move(pointOf(21)); // the second
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[2], std::make_pair(QString(), false));
    // Returning to the first link after leaving reports it again, because the last report was the
    // empty one.
    move(pointOf(3));
    ASSERT_EQ(reports.size(), 4u);
    EXPECT_EQ(reports[3].first, u"http://one.example"_qs);
}

TEST_F(EditorTest, DroppedFilesReportTheFirstAndInsertNothing) {
    edit->SetText(u"text"_qs);
    QStringList dropped;
    bool accept = true;
    edit->SetOnDropFile([&](QObject*, const QString& name, bool& a) {
        dropped.append(name);
        a = accept;
    });
    dropFiles(port(), pointOf(1), {u"/tmp/a.rtf"_qs, u"/tmp/b.rtf"_qs, u"/tmp/c.rtf"_qs});
    // Three files were dropped, but only the first path reaches the handler, and none of them is
    // inserted into the text.
    EXPECT_EQ(dropped, QStringList{u"/tmp/a.rtf"_qs});
    EXPECT_EQ(edit->Text(), u"text"_qs);
    // Refusing through the bool does not stop the handler from being called, so dropped grows to
    // 2.
    accept = false;
    dropFiles(port(), pointOf(1), {u"/tmp/d.rtf"_qs});
    EXPECT_EQ(dropped.size(), 2);
    // With files not accepted, the drag-enter is refused, and dropFiles sends no drop.
    edit->SetAcceptDropFiles(false);
    dropFiles(port(), pointOf(1), {u"/tmp/e.rtf"_qs});
    EXPECT_EQ(dropped.size(), 2) << "the window takes no files";
}

TEST_F(EditorTest, PlainTextPastesWithoutFormatting) {
    edit->SetPlainText(true);
    auto* data = new QMimeData; // the clipboard owns it
    data->setData(u"text/rtf"_qs, "{\\rtf1 {\\b Bold}}");
    data->setText(u"Caf\u00E9 \u4F60\u597D"_qs);
    QApplication::clipboard()->setMimeData(data);
    QTest::keyClick(edit->EngineWindow(), Qt::Key_V, Qt::ControlModifier);
    // In plain-text mode the text flavour is used, so the RTF's "Bold" would show if its
    // formatting path were taken.
    EXPECT_EQ(edit->Text(), u"Caf\u00E9 \u4F60\u597D"_qs) << "the text, every character kept";
    edit->SelectAll();
    // The window-message path over a full selection must also take the text flavour, replacing
    // everything with the same string.
    edit->EngineWindow()->WM_PASTE();
    EXPECT_EQ(edit->Text(), u"Caf\u00E9 \u4F60\u597D"_qs);
}

TEST_F(EditorTest, EscapeClosesTheDialogAroundTheEditor) {
    QDialog dialog;
    auto* inner = new TTovraRichEdit(&dialog); // the dialog owns it
    auto* layout = new QVBoxLayout(&dialog);   // the dialog owns it
    layout->addWidget(inner);
    dialog.show();
    QApplication::processEvents();
    inner->HandleNeeded();
    // Escape typed in the editor rejects and hides the dialog that holds it.
    QTest::keyClick(inner->EngineWindow(), Qt::Key_Escape);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(EditorTest, SaveClipboardAsksTheHandlerWhenTheWindowGoes) {
    edit->SetText(u"keep me"_qs);
    edit->SelectAll();
    edit->CopyToClipboard();
    int asked = 0;
    edit->SetOnSaveClipboard([&](QObject*, int32_t, int32_t chars, bool& save) {
        ++asked;
        // "keep me" is 7 characters.
        EXPECT_EQ(chars, 7);
        save = false;
    });
    // Destroying the editor raises the save-clipboard handler exactly once. With save set to
    // false, the copied text does not outlive the editor.
    edit.reset();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QApplication::clipboard()->text(), QString()) << "the handler let it go";
}

TEST_F(EditorTest, AHyperlinkFieldOpensItsTargetNotItsText) {
    edit->SetRTFText(QStringLiteral("{\\rtf1 See {\\field{\\*\\fldinst{HYPERLINK "
                                    "\"https://example.org/a\"}}{\\fldrslt{the site}}} now}"));
    // Only the field result is text; the instruction holding the URL is not.
    ASSERT_EQ(edit->Text(), u"See the site now"_qs);
    QStringList opened;
    ScopedShellOpenHook hook([&](const QString& t) {
        opened.append(t);
        return true;
    });
    // Position 6 lies inside "the site" (4 to 12). The click opens the field's URL, not that
    // display text.
    click(pointOf(6));
    EXPECT_EQ(opened, QStringList{u"https://example.org/a"_qs});
}
