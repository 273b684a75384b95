// The printable page of the application's printer in twips: measured on a
// printer, and a default page when the desktop has none (the page setup and
// the print rectangle never work on an empty page).
#include "viewengine/engine/PrintablePage.h"

#include "platform/ui/QtApplication.h"
#include "platform/ui/qt/ApplicationPrinter.h"

#include <gtest/gtest.h>

namespace {

class PrintablePageTest : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureQtApplication(); }
    void TearDown() override {
        QPrinter& printer = ui::ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString());
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        printer.setResolution(ui::kPrintResolution);
    }
};

TEST_F(PrintablePageTest, APrinterGivesItsPrintableAreaInTwips) {
    QPrinter& printer = ui::ApplicationPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName("never-written.pdf"); // no job starts here
    printer.setResolution(144);
    printer.setPageSize(QPageSize(QPageSize::Letter));
    printer.setPageMargins(QMarginsF(0.5, 0.25, 0.5, 0.25), QPageLayout::Inch);
    const SIZE page = GetPrintablePageTwips();
    EXPECT_NEAR(page.cx, 7.5 * 1440, 10);
    EXPECT_NEAR(page.cy, 10.5 * 1440, 10);
}

TEST_F(PrintablePageTest, WithoutAPrinterTheDefaultPageStandsIn) {
    // A desktop without printers leaves a PDF writer with no file to write.
    QPrinter& printer = ui::ApplicationPrinter();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString());
    ASSERT_FALSE(ui::PrinterAvailable(printer));
    const SIZE page = GetPrintablePageTwips();
    EXPECT_EQ(page.cx, PRINTABLE_PAGE_DEFAULT_TWIPS.cx);
    EXPECT_EQ(page.cy, PRINTABLE_PAGE_DEFAULT_TWIPS.cy);
}

} // namespace
