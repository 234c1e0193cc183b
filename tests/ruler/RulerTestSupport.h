#pragma once

// Mouse input reaches the window through the platform, as the desktop's would: the press goes to
// the widget under the pointer, which keeps the pointer until the release.
#define QTEST_QPA_MOUSE_HANDLING

#include "editor/TTovraRichEdit.h"
#include "editor/TTovraRichEditWindow.h"
#include "engine/surface/RichEditEngine.h"
#include "framework/ScreenMetrics.h"
#include "framework/TPrinter.h"
#include "ruler/TTovraRTFRuler.h"

#include <QApplication>
#include <QPageLayout>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

// Three paragraphs: indented with two tab stops (left 36 pt, first line 18 pt further in, right
// 36 pt, stops at 72 and 144 pt), plain, and hanging (left 72 pt, first line 36 pt out).
inline const char* kRulerDocument =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24"
    "\\pard\\li720\\fi360\\ri720\\tx1440\\tx2880 Indented paragraph with\\tab two\\tab stops.\\par"
    "\\pard Plain paragraph.\\par"
    "\\pard\\li1440\\fi-720 Hanging paragraph.\\par}";

// An editor with its ruler in a shown window at 96 pixels per inch, laying text out for Letter
// paper (8.5 inches, 816 pixels) with one-inch margins: the text column is 624 pixels wide.
// Mouse input goes through the window as the desktop would send it.
class RulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterRuler();
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        edit = new TTovraRichEdit(&window);
        layout->addWidget(edit);
        window.resize(900, 400);
        TPrinter& printer = Printer();
        printer.SetPrinterIndex(int(printer.Printers().indexOf(TPrinter::PdfPrinterName())));
        printer.SetPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        edit->SetShowRuler(true);
        edit->SetMode(edModePrinterSupport);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        setMargins(72, 72);
        ruler = qobject_cast<TTovraRTFRuler*>(edit->Ruler());
        ASSERT_NE(ruler, nullptr);
        load(kRulerDocument);
        caretInto(QStringLiteral("Indented"));
    }

    void load(const char* rtf) {
        edit->SetRTFText(QString::fromLatin1(rtf));
        engine().EM_EMPTYUNDOBUFFER();
    }
    void setMargins(double left, double right) {
        TTovraRichPageMargins m;
        m.SetUnits(edit->Measurement());
        m.SetLeft(left);
        m.SetRight(right);
        edit->SetPageMargins(m);
        QApplication::processEvents();
    }
    // Puts the caret into the paragraph that holds word.
    void caretInto(const QString& word) {
        const int32_t at = edit->FindText(word, 0, edit->GetTextLen(), {stSearchDown});
        ASSERT_GE(at, 0) << word.toStdString();
        edit->SetSelRange(at + 1, 0);
    }

    richedit::RichEditEngine& engine() { return *edit->Engine(); }
    TIndentImage* marker(TIndentID id) { return ruler->IndentImage(id); }
    // The point a marker marks, in ruler pixels.
    int hotSpot(TIndentID id) { return marker(id)->Left() + 4; }
    int hostLeft() { return edit->GetEditRect().left; }

    struct Indents {
        int32_t left = 0, first = 0, right = 0;
        friend bool operator==(const Indents&, const Indents&) = default;
    };
    Indents indents() {
        Indents i;
        edit->Paragraph().GetIndents(i.left, i.first, i.right);
        return i;
    }
    std::vector<int32_t> tabEntries() {
        richedit::PARAFORMAT2 pf;
        engine().EM_GETPARAFORMAT(pf);
        return std::vector<int32_t>(pf.rgxTabs, pf.rgxTabs + pf.cTabCount);
    }

    // Mouse input at ruler points, through the window.
    void press(QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(ruler, button, Qt::NoModifier, inWindow(at));
    }
    void moveTo(QPoint at) { QTest::mouseMove(ruler, inWindow(at)); }
    // A ruler point kept inside the window, as the pointer stays on the screen.
    QPoint inWindow(QPoint at) {
        const QPoint w = ruler->mapTo(&window, at);
        const QPoint kept(std::clamp(w.x(), 0, window.width() - 1),
                          std::clamp(w.y(), 0, window.height() - 1));
        return ruler->mapFrom(&window, kept);
    }
    void release(QPoint at, Qt::MouseButton button = Qt::LeftButton,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseRelease(ruler, button, modifiers, inWindow(at));
    }
    // Presses at from, moves there in steps of three pixels as a hand would, and releases.
    void drag(QPoint from, QPoint to, Qt::MouseButton button = Qt::LeftButton) {
        press(from, button);
        QPoint at = from;
        to = inWindow(to);
        while (at != to) {
            const QPoint step = to - at;
            at += QPoint(std::clamp(step.x(), -3, 3), std::clamp(step.y(), -3, 3));
            moveTo(at);
        }
        release(to, button);
    }
    // Drags an indent marker by dx pixels, holding it at its point.
    void dragMarker(TIndentID id, int dx) {
        const QPoint from(hotSpot(id), marker(id)->y() + 4);
        drag(from, from + QPoint(dx, 0));
    }

    ScopedScreenMetricsHook dpi{96};
    QWidget window;
    TTovraRichEdit* edit = nullptr;
    TTovraRTFRuler* ruler = nullptr;
};
