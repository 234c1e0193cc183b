/*
 * Tests how the editor hosts its ruler. The ruler is a child of the editor laid over the top of
 * the viewport, and it shifts the text rectangle down and right. Switching it off and on keeps the
 * document, but not the ruler's own handlers. Its markers, scale, margin boundaries and scrolling
 * are tied to the caret's paragraph, the editor's mode and unit, and the horizontal scroll
 * position. Pixel numbers assume 96 pixels per inch, so 72 pt is 96 pixels and 36 pt is 48.
 */
#include "RulerTestSupport.h"

#include <QImage>
#include <QPainter>

namespace {

// The viewport's top-left corner in the editor's coordinates. The ruler is expected to start
// exactly here, both at first and after it is recreated.
QPoint viewportOrigin(TTovraRichEdit* edit) {
    return edit->EngineWindow()->viewport()->mapTo(edit, QPoint(0, 0));
}

} // namespace

TEST_F(RulerTest, TheRulerLiesOverTheTopOfTheTextArea) {
    const QWidget* port = edit->EngineWindow()->viewport();
    EXPECT_EQ(ruler->parentWidget(), edit);
    EXPECT_EQ(ruler->geometry(), QRect(viewportOrigin(edit), QSize(port->width(), 25)));
    richedit::RECT r = edit->GetEditRect();
    // 27 here is the same value checked again after the ruler returns.
    EXPECT_EQ(r.top, 25 + 2) << "the text starts below the ruler";
    EXPECT_EQ(r.left, 5 + 96) << "the one-inch margin, right of the ruler's frame";
    EXPECT_EQ(ruler->HostRect(), r);

    // Wider window, wider ruler.
    window.resize(1000, 400);
    QApplication::processEvents();
    EXPECT_EQ(ruler->width(), port->width());

    // Switching the ruler off keeps the document, the caret and the undo history.
    edit->SetSelText(QStringLiteral("typed "));
    const int32_t caret = edit->SelStart();
    edit->SetShowRuler(false);
    EXPECT_EQ(edit->Ruler(), nullptr);
    EXPECT_EQ(edit->findChild<TTovraRTFRuler*>(), nullptr);
    r = edit->GetEditRect();
    // Without the ruler the offsets drop by 25 and by 4: top 27 becomes 2, and left 5 + 96 becomes
    // 1 + 96.
    EXPECT_EQ(r.top, 2);
    EXPECT_EQ(r.left, 1 + 96);
    EXPECT_EQ(edit->SelStart(), caret);
    // The undo history must survive the ruler's removal, not only the text.
    EXPECT_TRUE(engine().EM_CANUNDO());
    edit->SetShowRuler(true);
    ASSERT_NE(edit->Ruler(), nullptr);
    EXPECT_EQ(edit->GetEditRect().top, 27);
    EXPECT_EQ(edit->Ruler()->geometry().topLeft(), viewportOrigin(edit));
}

TEST_F(RulerTest, TheEditorRepublishesTheRulersEventsWhileItHasOne) {
    int calls = 0;
    const TTovraRTFRulerEvent handler = [&](QObject*, int32_t) { ++calls; };
    edit->SetOnRulerTabChange(handler);
    EXPECT_TRUE(bool(ruler->OnRulerTabChange())) << "stored in the ruler";
    EXPECT_TRUE(bool(edit->OnRulerTabChange()));
    edit->SetShowRuler(false);
    EXPECT_FALSE(bool(edit->OnRulerTabChange()));
    // The editor keeps no copy of its own, so the handler set while hidden is lost when the ruler
    // is rebuilt.
    edit->SetOnRulerTabChange(handler); // dropped: there is no ruler
    edit->SetShowRuler(true);
    EXPECT_FALSE(bool(edit->OnRulerTabChange())) << "a new ruler starts without handlers";
}

TEST_F(RulerTest, TheMarkersFollowTheCaret) {
    const int HL = hostLeft();
    const int HR = edit->GetEditRect().right;
    struct FollowCase {
        const char* word;
        int left, first, right; // hot spots in ruler pixels
        size_t stops;
    };
    // "Indented" comes back last, so the markers must return after visiting other paragraphs.
    // Hanging: the left indent is 72 pt (96 px) and the first line sits at 36 pt (48 px).
    const FollowCase cases[] = {
        {"Indented", HL + 48, HL + 72, HR - 48, 2},
        {"Hanging", HL + 96, HL + 48, HR, 0},
        {"Plain", HL, HL, HR, 0},
        {"Indented", HL + 48, HL + 72, HR - 48, 2},
    };
    for (const FollowCase& c : cases) {
        SCOPED_TRACE(c.word);
        caretInto(QString::fromLatin1(c.word));
        EXPECT_EQ(hotSpot(riLeft), c.left);
        EXPECT_EQ(hotSpot(riBothLeft), c.left);
        EXPECT_EQ(hotSpot(riFirst), c.first);
        EXPECT_EQ(hotSpot(riRight), c.right);
        size_t stops = 0;
        for (const TRulerTabImage* tab : ruler->Tabs())
            stops += tab->TabStop() ? 1 : 0;
        EXPECT_EQ(stops, c.stops);
    }
    // Typing keeps them; a format written elsewhere moves them at once.
    caretInto(QStringLiteral("Plain"));
    edit->SetSelText(QStringLiteral("x"));
    EXPECT_EQ(hotSpot(riLeft), HL);
    edit->Paragraph().SetLeftIndent(18);
    // 18 pt becomes 24 pixels, with no caret move needed.
    EXPECT_EQ(hotSpot(riLeft), HL + 24);
}

TEST_F(RulerTest, TheModeAndTheUnitReachTheRuler) {
    EXPECT_EQ(ruler->Mode(), rmWithMargins);
    EXPECT_EQ(ruler->MarginLeft(), 72);
    EXPECT_EQ(ruler->MarginRight(), 72);
    EXPECT_TRUE(marker(riRight)->isVisible());
    edit->SetMode(edModeAppOnly);
    EXPECT_EQ(ruler->Mode(), rmWithoutMargins);
    EXPECT_EQ(ruler->MarginLeft(), 0);
    EXPECT_EQ(ruler->MarginRight(), 0);
    EXPECT_FALSE(marker(riRight)->isVisible()) << "text wraps at the window";
    edit->SetMode(edModePrinterSupport);
    EXPECT_EQ(ruler->MarginLeft(), 72);
    EXPECT_TRUE(marker(riRight)->isVisible());

    // The scale's minor tick and the markers in each unit; the margins stay put.
    struct UnitCase {
        TTovraUnits unit;
        double tick;
    };
    // Minor ticks are 6 pt = 8 px, 1/8 inch = 12 px, and 2.5 mm = 96 / 25.4 × 2.5 ≈ 9.45 px.
    const UnitCase units[] = {{unInches, 12}, {unMillimeters, 96 / 25.4 * 10 / 4}, {unPoints, 8}};
    for (const UnitCase& u : units) {
        edit->SetMeasurement(u.unit);
        EXPECT_EQ(ruler->Measurement(), u.unit);
        EXPECT_NEAR(ruler->RulerTab(), u.tick, 1e-9);
        EXPECT_EQ(hostLeft(), 5 + 96);
        // 36 pt is 48 px, but it is shown in whole ticks of the unit, hence a tolerance of 2.
        EXPECT_NEAR(hotSpot(riLeft), hostLeft() + 48, 2) << "36 pt in whole units";
    }
}

TEST_F(RulerTest, InAppOnlyModeTheLeftIndentStaysInsideTheWindowsColumn) {
    // Without margins the right marker is hidden; the column's right edge bounds the left
    // markers, also after the window has changed its width.
    edit->SetMode(edModeAppOnly);
    caretInto(QStringLiteral("Plain"));
    for (int width : {900, 450}) {
        SCOPED_TRACE(width);
        window.resize(width, 400);
        QApplication::processEvents();
        const richedit::RECT column = edit->GetEditRect();
        dragMarker(riLeft, 2000);
        const int leftPixels = UnitsToPixels(unPoints, indents().left);
        // The left marker must sit at most one 8-pixel tick short of the limit 92 px before the
        // column's right edge, at either window width.
        EXPECT_LE(column.left + leftPixels, column.right - 92 + 1);
        EXPECT_GE(column.left + leftPixels, column.right - 92 - 8);
        edit->Undo();
    }
}

TEST_F(RulerTest, AMarginBoundaryFollowsThePointerAndSetsThePageMargin) {
    const int HL = hostLeft();
    const int leftHot = hotSpot(riLeft);
    // The left boundary lies between the margin and the column; grab it above the markers.
    const QPoint boundary(5 + 96, 8);
    press(boundary);
    for (int dx = 3; dx <= 48; dx += 3)
        moveTo(boundary + QPoint(dx, 0));
    // 72 pt plus 48 px (36 pt) gives 108 pt.
    EXPECT_EQ(ruler->MarginLeft(), 108) << "the ruler shows the margin as it is dragged";
    EXPECT_EQ(hotSpot(riLeft), leftHot + 48) << "the paragraph's markers go with it";
    EXPECT_DOUBLE_EQ(edit->PageMargins().Left(), 72) << "nothing written before the release";
    release(boundary + QPoint(48, 0));
    EXPECT_DOUBLE_EQ(edit->PageMargins().Left(), 108);
    EXPECT_EQ(hostLeft(), HL + 48);
    // A Letter page is 816 px wide; minus two one-inch margins that is 624, and the wider left
    // margin takes 48 more.
    EXPECT_EQ(edit->PrinterPageWidth(), 624 - 48);
    EXPECT_EQ(hotSpot(riLeft), hostLeft() + 48) << "the indent stays an indent";
    EXPECT_EQ(indents(), (Indents{36, 18, 36}));

    // The right boundary, with the right button as well; it keeps 92 pixels of text.
    const int rightLine = ruler->GetRulerRight() - 96;
    drag({rightLine, 8}, {rightLine - 24, 8}, Qt::RightButton);
    // 24 px is 18 pt, so 72 + 18 = 90.
    EXPECT_DOUBLE_EQ(edit->PageMargins().Right(), 90);
    EXPECT_EQ(edit->PrinterPageWidth(), 624 - 48 - 24);
    // A right-button press can add a tab stop (see the end of the file), so this checks that the
    // boundary grab took precedence.
    EXPECT_EQ(tabEntries().size(), 2u) << "no tab stop was added";
    // The left boundary is now at 5 + 144 after the earlier 48-px move; dragging it far right
    // leaves the 92-pixel minimum column.
    drag({5 + 144, 8}, {5 + 144 + 2000, 8});
    EXPECT_EQ(edit->PrinterPageWidth(), 92);
}

TEST_F(RulerTest, MarkersAreNamedAndStandOutInALightAndADarkPalette) {
    EXPECT_EQ(marker(riFirst)->toolTip(), QStringLiteral("First line indent"));
    EXPECT_EQ(marker(riLeft)->toolTip(), QStringLiteral("Left indent"));
    EXPECT_EQ(marker(riRight)->toolTip(), QStringLiteral("Right indent"));
    EXPECT_EQ(marker(riBothLeft)->toolTip(), QStringLiteral("First line and left indent"));

    const QPalette light = QApplication::palette();
    QPalette dark = light;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Base, QColor(0x2A, 0x2A, 0x2A));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Dark, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::Light, QColor(0x50, 0x50, 0x50));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    for (const QPalette& palette : {light, dark}) {
        QApplication::setPalette(palette);
        for (qreal ratio : {1.0, 2.0}) {
            SCOPED_TRACE(ratio);
            QImage image(ruler->size() * ratio, QImage::Format_RGB32);
            image.setDevicePixelRatio(ratio);
            ruler->render(&image);
            // The first-line marker's outline differs clearly from the text area under it.
            const QColor base = palette.color(QPalette::Base);
            const QPoint edge = marker(riFirst)->pos() + QPoint(2, 0);
            const QColor outline = image.pixelColor(edge * ratio);
            // Lightness runs 0 to 255, so a gap above 100 is clearly visible in both palettes.
            EXPECT_GT(std::abs(outline.lightness() - base.lightness()), 100);
            // A minor tick is exactly one ruler pixel wide: crisp, without blurred edges.
            const int tick = hostLeft() + 8;
            const int row = int(12 * ratio);
            const QColor ink = palette.color(QPalette::Text);
            // At ratio 2 the tick fills device pixels 2·tick and 2·tick + 1; the device pixels
            // just outside it on each side must be plain background.
            for (int dx = 0; dx < int(ratio); ++dx)
                EXPECT_EQ(image.pixelColor(int(tick * ratio) + dx, row), ink) << dx;
            EXPECT_EQ(image.pixelColor(int(tick * ratio) - 1, row), base);
            EXPECT_EQ(image.pixelColor(int((tick + 1) * ratio), row), base);
        }
    }
    // Restores the application palette so later tests are not painted dark.
    QApplication::setPalette(light);
}

TEST_F(RulerTest, TheScaleAndTheMarkersScrollSidewaysWithTheText) {
    // Lines that do not wrap scroll sideways, and the ruler with them.
    edit->SetMode(edModeAppOnly);
    edit->SetWordWrap(false);
    load("{\\rtf1\\ansi\\pard\\li720\\tx1440 Indented\\tab paragraph with a line much longer "
         "than the window is wide, so that it runs on past the right edge and further on.\\par}");
    caretInto(QStringLiteral("Indented"));
    const int left = hotSpot(riLeft);
    const int firstTab = ruler->Tabs().front()->Left();
    // Scrolling is only possible because word wrap is off and the line runs past the window.
    engine().EM_SETSCROLLPOS({60, 0});
    QApplication::processEvents();
    ASSERT_EQ(engine().EM_GETSCROLLPOS().x, 60);
    // Everything the ruler draws shifts left by the same 60 pixels.
    EXPECT_EQ(ruler->HostRect().left, edit->GetEditRect().left - 60);
    EXPECT_EQ(hotSpot(riLeft), left - 60);
    EXPECT_EQ(ruler->Tabs().front()->Left(), firstTab - 60);
    // Drags measure from where the text is.
    dragMarker(riLeft, 24);
    // \li720 is 36 pt; the 24-pixel drag adds 18 pt.
    EXPECT_EQ(indents().left, 36 + 18);
    // 100 pixels from the text's left edge is 75 pt, that is 1500 twips, which joins the existing
    // \tx1440 stop.
    const int x = ruler->HostRect().left + 100;
    press({x, 8}, Qt::RightButton);
    release({x, 8}, Qt::RightButton);
    EXPECT_EQ(tabEntries(), (std::vector<int32_t>{1440, 1500}));
}
