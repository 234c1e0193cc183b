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
