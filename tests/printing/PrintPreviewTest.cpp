#include "editor/TTovraRichEdit.h"
#include "framework/TPrinter.h"
#include "printing/TPreviewPage.h"
#include "printing/TRTFPrintPreviewMode.h"
#include "printing/TTovraRichfrmPrintPreview.h"

#include <QApplication>
#include <QDialog>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

class PrintPreviewTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window);
        edit = new TTovraRichEdit(&window);
        layout->addWidget(edit);
        window.show();
        TPrinter& printer = Printer();
        printer.SetPrinterIndex(int(printer.Printers().indexOf(TPrinter::PdfPrinterName())));
        printer.SetPageLayout(
            QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, QMarginsF()));
        edit->SetMode(edModePrinterSupport);
    }
    // A document of n pages: each page ends with a paragraph that is followed by a page break.
    void pages(int n) {
        QString rtf = u"{\\rtf1\\ansi "_qs;
        for (int i = 0; i < n; ++i)
            rtf += u"{\\pard Page %1\\par}"_qs.arg(i + 1) + (i + 1 < n ? u"\\page "_qs : QString());
        edit->SetRTFText(rtf + u"}"_qs);
    }
    QWidget window;
    TTovraRichEdit* edit = nullptr;
};

} // namespace

TEST_F(PrintPreviewTest, PagesListAndGridGroups) {
    pages(5);
    bool printed = true;
    QTimer::singleShot(100, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* form = qobject_cast<TTovraRichfrmPrintPreview*>(modal);
        // Whatever happens below, the window closes.
        const auto close = qScopeGuard([&] {
            if (modal)
                static_cast<QDialog*>(modal)->reject();
        });
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(form->Pages().size(), 5u);
        EXPECT_EQ(form->Pages().back()->LastChar(), -1);
        // The list: pages 10 pixels apart, each visible.
        form->ArrangePages(2);
        EXPECT_EQ(form->Pages()[0]->y(), 10);
        EXPECT_EQ(form->Pages()[1]->y(), 10 + form->Pages()[0]->height() + 10);
        EXPECT_TRUE(form->Pages()[4]->isVisible());
        // A 2 x 2 grid: two groups; the second shows page 5 only.
        form->ArrangePagesEx(2, 2);
        EXPECT_EQ(form->VScrollBar()->maximum(), 1);
        EXPECT_TRUE(form->Pages()[0]->isVisible());
        EXPECT_FALSE(form->Pages()[4]->isVisible());
        form->btnLastClick();
        EXPECT_FALSE(form->Pages()[0]->isVisible());
        EXPECT_TRUE(form->Pages()[4]->isVisible());
        printed = false;
    });
    EXPECT_FALSE(TTovraRichfrmPrintPreview::Execute(edit));
    EXPECT_FALSE(printed);
}

TEST(PrintPreviewModeTest, ThePointerChoosesRowsAndColumns) {
    TRTFPrintPreviewMode picker;
    struct Case {
        QPoint At;
        int Rows, Cols;
    } cases[] = {{{2, 2}, 1, 1},  {{31, 2}, 1, 2},  {{59, 2}, 1, 3},
                 {{2, 31}, 2, 1}, {{59, 31}, 2, 3}, {{1, 40}, 0, 0}};
    for (const Case& c : cases) {
        picker.PointAt(c.At);
        EXPECT_EQ(picker.RowCount(), c.Rows) << c.At.x() << "," << c.At.y();
        EXPECT_EQ(picker.ColCount(), c.Cols) << c.At.x() << "," << c.At.y();
    }
}

// A long document's pages are built while the window waits for input; pages that join later are
// placed where the arrangement and the scrolling at that moment put them.
TEST_F(PrintPreviewTest, PagesBuiltLaterJoinTheArrangement) {
    constexpr int kPages = 120;
    pages(kPages);
    QTimer poll;
    int round = 0;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* form = qobject_cast<TTovraRichfrmPrintPreview*>(QApplication::activeModalWidget());
        if (!form)
            return;
        if (round++ == 0) {
            // Scrolled while pages are still coming (or not, on a fast machine).
            form->VScrollBar()->setValue(std::min(form->VScrollBar()->maximum(), 300));
            return;
        }
        if (!form->PagesComplete())
            return;
        poll.stop();
        const auto close = qScopeGuard([&] { form->reject(); });
        ASSERT_EQ(int(form->Pages().size()), kPages);
        const int scrolled = form->VScrollBar()->value();
        const int step = form->Pages()[0]->height() + 10;
        for (int i = 0; i < kPages; ++i)
            ASSERT_EQ(form->Pages()[size_t(i)]->y(), 10 + i * step - scrolled) << "page " << i;
        EXPECT_EQ(form->VScrollBar()->maximum(), (kPages - 1) * step);

        // In a grid of 2 x 3, 20 groups; the later pages sit in their group's places.
        form->ArrangePagesEx(2, 3);
        EXPECT_EQ(form->VScrollBar()->maximum(), kPages / 6 - 1);
        form->btnLastClick();
        const auto& all = form->Pages();
        for (int k = 0; k < 6; ++k) {
            const TPreviewPage* p = all[size_t(kPages - 6 + k)];
            EXPECT_TRUE(p->isVisible());
            EXPECT_EQ(p->x(), all[size_t(k)]->x());
            EXPECT_EQ(p->y(), all[size_t(k)]->y());
        }
        EXPECT_FALSE(all[0]->isVisible());
    });
    poll.start();
    EXPECT_FALSE(TTovraRichfrmPrintPreview::Execute(edit));
}
