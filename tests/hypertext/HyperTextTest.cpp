// The hypertext engine: links and bookmarks as hidden marker text.

#include "hypertext/HyperTextTestSupport.h"

#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/ShellOpener.h"
#include "framework/TStringList.h"

#include <QBuffer>
#include <QTest>

namespace {

TEST_F(HyperTextTest, InsertLinkFramesTheSelectionWithHiddenMarkers) {
    setText(QStringLiteral("0123456789Home and more"));
    // Selects Home. Afterwards the start marker fills 10 to 13, Home 14 to 17, and the
    // 13-character tail ^A/HR:URL=www^B fills 18 to 30. The address is trimmed.
    edit->SetSelRange(10, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral(" www ")));
    EXPECT_EQ(shown(), QStringLiteral("0123456789^AHR^BHome^A/HR:URL=www^B and more"));
    // Every marker character is hidden, and only the display text carries the link attribute.
    for (int32_t p = 0; p < edit->GetTextLen(); ++p) {
        const bool display = p >= 14 && p < 18;
        EXPECT_EQ(hiddenAt(p), p >= 10 && p < 31 && !display) << p;
        EXPECT_EQ(linkAt(p), display) << p;
    }
    edit->SetSelRange(15, 1);
    EXPECT_TRUE(edit->SelAttributes().Protected()); // ProtectLinks is on by default

    bool internal = true;
    QString address;
    EXPECT_TRUE(hyper.GetLinkParams(16, internal, address));
    EXPECT_FALSE(internal);
    EXPECT_EQ(address, QStringLiteral("www"));
}

TEST_F(HyperTextTest, InsertLinkRefusesWhatItCannotMark) {
    setText(QStringLiteral("Home"));
    // Three inputs are refused without changing the text: an empty selection, an address that is
    // blank after trimming, and a hypertext object with no editor. The unattached object reports
    // bookmark position (0, 0).
    edit->SetSelRange(1, 0);
    EXPECT_FALSE(hyper.InsertLink(false, QStringLiteral("x"))); // no selection
    edit->SetSelRange(0, 4);
    EXPECT_FALSE(hyper.InsertLink(false, QStringLiteral("   "))); // blank address
    EXPECT_EQ(shown(), QStringLiteral("Home"));
    TTovraRichHyperText none;
    EXPECT_FALSE(none.InsertLink(false, QStringLiteral("x")));
    EXPECT_FALSE(none.DeleteLink());
    EXPECT_EQ(none.GetBookMarkPos(QStringLiteral("a")), QPoint(0, 0));
}

TEST_F(HyperTextTest, ALinkNeverStartsAtPositionZero) {
    setText(QStringLiteral("Home"));
    // A selection starting at 0 gets a space inserted first, so the start marker lies at 1.
    // Passing true asks for an internal link, written LNK.
    edit->SetSelRange(0, 4);
    ASSERT_TRUE(hyper.InsertLink(true, QStringLiteral("spot")));
    EXPECT_EQ(shown(), QStringLiteral(" ^AHR^BHome^A/HR:LNK=spot^B"));
}

TEST_F(HyperTextTest, LookupAnswersOnlyInsideTheDisplayText) {
    setText(QStringLiteral("ab^AHR^Bshow^A/HR:url=x.org^B^AHR^Bin^A/HR:LNK=mark^B"));
    struct Case {
        int32_t pos;
        bool found;
        bool internal;
        QString address;
    };
    // Positions: ab at 0 and 1, start marker 2 to 5, show 6 to 9, its 15-character tail 10 to 24,
    // the second start marker 25 to 28, in at 29 and 30.
    const Case cases[] = {
        {2, false, false, {}},                     // the start marker itself
        {6, true, false, QStringLiteral("x.org")}, // "url" in any case is a web link
        {9, true, false, QStringLiteral("x.org")}, // the last display character
        {10, false, false, {}},                    // the first character of the tail
        {30, true, true, QStringLiteral("mark")},  // LNK: a link to a bookmark
    };
    for (const Case& c : cases) {
        // Both outputs are seeded with other values, so a failed lookup must reset them to false
        // and empty.
        bool internal = true;
        QString address = QStringLiteral("stale");
        EXPECT_EQ(hyper.GetLinkParams(c.pos, internal, address), c.found) << c.pos;
        EXPECT_EQ(internal, c.internal) << c.pos;
        EXPECT_EQ(address, c.address) << c.pos;
    }
}

TEST_F(HyperTextTest, DisplayTextsOfMoreThan45CharactersAreNoLinks) {
    // The first display text (45 x's at 5 to 49) makes a link; the second (46 y's at 70 to 115)
    // does not.
    const QString d45(45, u'x'), d46(46, u'y');
    setText(u"a^AHR^B"_qs + d45 + u"^A/HR:URL=one^B b ^AHR^B"_qs + d46 +
            u"^A/HR:URL=two^B c ^AHR^Bz^A/HR:URL=three^B"_qs);
    bool internal = false;
    QString address;
    EXPECT_TRUE(hyper.GetLinkParams(10, internal, address));
    EXPECT_FALSE(hyper.GetLinkParams(80, internal, address));
    // Marking stops at the first start marker that makes no link.
    hyper.MarkAllLink(false);
    EXPECT_TRUE(linkAt(10));
    EXPECT_FALSE(linkAt(80));
    EXPECT_FALSE(linkAt(edit->GetTextLen() - 13));
}

TEST_F(HyperTextTest, ChangeLinkRewritesTheTailOrDeletes) {
    setText(QStringLiteral("xx Home yy"));
    edit->SetSelRange(3, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral("a.org")));
    const QString before = shown();
    edit->SetSelRange(8, 0);
    // The caret at 8 lies inside Home (7 to 10). An unchanged address leaves text and caret alone.
    // A new internal address rewrites only the tail, and a blank one removes both markers.
    EXPECT_TRUE(hyper.ChangeLink(false, QStringLiteral("a.org")));
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(edit->SelStart(), 8);
    EXPECT_TRUE(hyper.ChangeLink(true, QStringLiteral(" spot ")));
    EXPECT_EQ(shown(), QStringLiteral("xx ^AHR^BHome^A/HR:LNK=spot^B yy"));
    EXPECT_TRUE(linkAt(8));
    edit->SetSelRange(8, 1);
    EXPECT_TRUE(edit->SelAttributes().Protected());
    edit->SetSelRange(8, 0);
    EXPECT_TRUE(hyper.ChangeLink(false, QStringLiteral("  ")));
    EXPECT_EQ(shown(), QStringLiteral("xx Home yy"));
}

TEST_F(HyperTextTest, DeleteLinkLeavesPlainText) {
    setText(QStringLiteral("xx Home yy"));
    edit->SetSelRange(3, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral("a.org")));
    edit->SetSelRange(1, 0);
    // Position 1 and the text's end lie outside the link, while 9 lies inside Home. After deletion
    // Home stands at 3 to 6 with no link, protection or hiding.
    EXPECT_FALSE(hyper.DeleteLink());
    edit->SetSelRange(edit->GetTextLen(), 0);
    EXPECT_FALSE(hyper.DeleteLink());
    edit->SetSelRange(9, 0);
    EXPECT_TRUE(hyper.DeleteLink());
    EXPECT_EQ(shown(), QStringLiteral("xx Home yy"));
    for (int32_t p = 3; p < 7; ++p) {
        edit->SetSelRange(p, 1);
        EXPECT_FALSE(edit->SelAttributes().Link());
        EXPECT_FALSE(edit->SelAttributes().Protected());
        EXPECT_FALSE(edit->SelAttributes().Hidden());
    }
}

TEST_F(HyperTextTest, InsertLinkedTextPutsTheCaretPastTheTail) {
    setText(QStringLiteral("ab"));
    edit->SetSelRange(1, 0);
    // At caret 1 the marker fills 1 to 4, site 5 to 8 and the 15-character tail 9 to 23. The caret
    // therefore ends at 24, just before b.
    hyper.InsertLinkedText(false, QStringLiteral("site"), QStringLiteral("w.org"));
    EXPECT_EQ(shown(), QStringLiteral("a^AHR^Bsite^A/HR:URL=w.org^Bb"));
    EXPECT_EQ(edit->SelStart(), 24);
}

TEST_F(HyperTextTest, ValidLinkSelection) {
    setText(QStringLiteral("xx Home yy"));
    edit->SetSelRange(3, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral("a.org")));
    edit->SetSelRange(9, 0);
    EXPECT_TRUE(hyper.ValidLinkSelection());
    edit->SetSelRange(1, 0);
    EXPECT_FALSE(hyper.ValidLinkSelection());
}

TEST_F(HyperTextTest, BookmarksAreListedFoundAndRemoved) {
    setText(QStringLiteral("^ABM^Bzero^A/BM^Bone ^ABM^Ba^A/BM^B two ^ABM^B^A/BM^B three "
                           "^ABM^Bb^A/BM^B ^ABM^Ba^A/BM^B"));
    TStringList marks;
    hyper.GetBookMarks(marks);
    // The bookmark at position 0 and the one with an empty name are left out. Duplicates are kept
    // in text order, and each line ends in CR LF.
    EXPECT_EQ(marks.Text(), QStringLiteral("a\r\nb\r\na\r\n")); // none at 0, no empty name

    edit->SetSelRange(3, 2);
    // Deleting an unknown name, or a bookmark lying after the selection, leaves the selection
    // unchanged.
    hyper.DeleteBookMark(QStringLiteral("missing"));
    EXPECT_EQ(edit->SelStart(), 3);
    const QString before = shown();
    hyper.DeleteBookMark(QStringLiteral("b"));
    EXPECT_EQ(shown(), QString(before).remove(QStringLiteral("^ABM^Bb^A/BM^B")));
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 2);

    // The first bookmark named a starts at 17: the 4-character start, zero, the 5-character end
    // and "one " fill 0 to 16. The caret lands on that marker with nothing selected.
    hyper.GoToBookMark(QStringLiteral("a"));
    EXPECT_EQ(edit->SelStart(), 17);
    EXPECT_EQ(edit->SelLength(), 0);
}

TEST_F(HyperTextTest, InsertBookMarkAtTheCaretIsHidden) {
    setText(QStringLiteral("abc"));
    edit->SetSelRange(1, 1);
    // The bookmark goes in at the selection's start without replacing the selected b, and its name
    // keeps the leading space. Its 11 marker characters fill 1 to 11.
    hyper.InsertBookMark(QStringLiteral(" x"));
    EXPECT_EQ(shown(), QStringLiteral("a^ABM^B x^A/BM^Bbc"));
    for (int32_t p = 1; p < 12; ++p)
        EXPECT_TRUE(hiddenAt(p)) << p;
    EXPECT_FALSE(hiddenAt(12));
    TStringList marks;
    hyper.GetBookMarks(marks);
    EXPECT_EQ(marks.Text(), QStringLiteral(" x\r\n"));
}

TEST_F(HyperTextTest, BookmarkPositionGrowsDownTheText) {
    setText(QStringLiteral("first line\rsecond ^ABM^Bhere^A/BM^B"));
    // The bookmark sits on the second line after other text, so both coordinates must be positive.
    const QPoint pos = hyper.GetBookMarkPos(QStringLiteral("here"));
    EXPECT_GT(pos.x(), 0);
    EXPECT_GT(pos.y(), 0);
    EXPECT_EQ(hyper.GetBookMarkPos(QStringLiteral("gone")), QPoint(0, 0));
}

TEST_F(HyperTextTest, MarkLinksForLabelCollectsAndColoursByIndex) {
    setText(QStringLiteral("a ^AHR^Bone^A/HR:URL=u1^B b ^AHR^Btwo^A/HR:LNK=m^B"));
    TTovraRichHyperLinks links;
    // The display text one fills 6 to 8 and two fills 28 to 30. The test expects the first
    // coloured 8 in both colours and the second 16, with the link attribute cleared.
    hyper.MarkLinksForLabel(links);
    ASSERT_EQ(links.Count(), 2);
    EXPECT_FALSE(links.Items(0)->LinkType());
    EXPECT_EQ(links.Items(0)->LinkAddress(), QStringLiteral("u1"));
    EXPECT_TRUE(links.Items(1)->LinkType());
    edit->SetSelRange(6, 1);
    EXPECT_EQ(uint32_t(edit->SelAttributes().Color()), 8u);
    EXPECT_EQ(uint32_t(edit->SelAttributes().BackColor()), 8u);
    EXPECT_FALSE(edit->SelAttributes().Link());
    edit->SetSelRange(28, 1);
    EXPECT_EQ(uint32_t(edit->SelAttributes().Color()), 16u);
}

// Links from the text survive a save and load, and a click leads where they point.
TEST_F(HyperTextTest, LinksSurviveSavingAndClicksFollowThem) {
    setText(QStringLiteral("Go home. Then go there. ^ABM^Bspot^A/BM^BSpot"));
    // In Go home., home sits at 3 to 6; once linked it moves to 7 to 10. The click range 8 to 12
    // and linkAt(8) rely on this.
    edit->SetSelRange(3, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral("http://home.example/")));
    const int32_t there = int32_t(edit->Text().indexOf(u"there"));
    edit->SetSelRange(there, 5);
    ASSERT_TRUE(hyper.InsertLink(true, QStringLiteral("spot")));

    // An in-memory buffer stands in for the file: saving, clearing, rewinding and loading must
    // give back the same link markup.
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    edit->Lines()->SaveToStream(file);
    edit->Clear();
    file.seek(0);
    edit->Lines()->LoadFromStream(file);
    EXPECT_TRUE(shown().contains(u"^AHR^Bhome^A/HR:URL=http://home.example/^B"))
        << shown().toStdString() << "\n"
        << QString::fromLatin1(file.data()).toStdString();
    EXPECT_TRUE(linkAt(8));

    QStringList opened;
    // The hook records each target instead of passing it to the desktop, and reports success.
    ScopedShellOpenHook hook([&](const QString& target) {
        opened << target;
        return true;
    });
    // A synthetic EN_LINK notification for a left-button release over the display text, as the
    // engine sends for a click.
    richedit::ENLINK click{};
    click.nmhdr.code = richedit::EN_LINK;
    click.msg = richedit::msg::WM_LBUTTONUP;
    click.chrg = {8, 12};
    edit->Engine()->SendNotification(click.nmhdr);
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://home.example/")});

    // The internal link moves the caret to its bookmark.
    const int32_t inside = int32_t(edit->Text().indexOf(u"there"));
    click.chrg = {inside, inside + 5};
    edit->SetSelRange(0, 0);
    edit->Engine()->SendNotification(click.nmhdr);
    // The internal link puts the caret on the spot bookmark's start marker and opens nothing
    // further.
    EXPECT_EQ(edit->SelStart(), int32_t(edit->Text().indexOf(QChar(1) + u"BM"_qs)));
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(HyperTextTest, AClickOnAWwwLinkOpensItAsAWebPage) {
    setText(QStringLiteral("go Home now"));
    edit->SetSelRange(3, 4);
    ASSERT_TRUE(hyper.InsertLink(false, QStringLiteral("www.example.org")));
    QStringList opened;
    ScopedShellOpenHook hook([&](const QString& target) {
        opened << target;
        return true;
    });
    // The resize and event pass give the view a layout, so the character's position maps to a
    // viewport point; the small offset lands inside the glyph.
    edit->resize(400, 200);
    QApplication::processEvents();
    QWidget* port = edit->EngineWindow()->viewport();
    const richedit::POINT at = edit->Engine()->EM_POSFROMCHAR(8);
    QTest::mouseClick(port, Qt::LeftButton, {}, QPoint(at.x + 2, at.y + 4));
    EXPECT_EQ(opened, QStringList{QStringLiteral("http://www.example.org")});
}

TEST_F(HyperTextTest, LinksAndBookmarksFromOtherWordProcessorsKeepWorking) {
    // RTF HYPERLINK fields, one using \l to target a bookmark, and bkmkstart/bkmkend groups are
    // read in and must be written back in the same RTF form.
    edit->SetRTFText(QStringLiteral(
        "{\\rtf1 {\\field{\\*\\fldinst{HYPERLINK \"https://x.example/\"}}{\\fldrslt{web}}} and "
        "{\\field{\\*\\fldinst{HYPERLINK \\\\l \"Far\"}}{\\fldrslt{inside}}}\\par "
        "more\\par {\\*\\bkmkstart Far}there{\\*\\bkmkend Far}}"));
    QBuffer file;
    file.open(QIODevice::ReadWrite);
    edit->Lines()->SaveToStream(file);
    EXPECT_TRUE(file.data().contains("bkmkstart Far"));
    EXPECT_TRUE(file.data().contains("HYPERLINK \\\\l \"Far\"")) << file.data().constData();
    edit->Clear();
    file.seek(0);
    edit->Lines()->LoadFromStream(file);

    QStringList opened;
    ScopedShellOpenHook hook([&](const QString& target) {
        opened << target;
        return true;
    });
    richedit::ENLINK click{};
    click.nmhdr.code = richedit::EN_LINK;
    click.msg = richedit::msg::WM_LBUTTONUP;
    // After reloading, the ranges 0 to 3 and 8 to 14 cover the display texts web and inside.
    click.chrg = {0, 3};
    edit->Engine()->SendNotification(click.nmhdr);
    EXPECT_EQ(opened, QStringList{QStringLiteral("https://x.example/")});
    click.chrg = {8, 14};
    edit->Engine()->SendNotification(click.nmhdr);
    EXPECT_EQ(edit->SelStart(), int32_t(edit->Text().indexOf(u"there")));
    hyper.GoToBookMark(QStringLiteral("Far"));
    EXPECT_EQ(edit->SelStart(), int32_t(edit->Text().indexOf(u"there")));
}

} // namespace
