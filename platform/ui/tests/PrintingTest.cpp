// Printing through a view's print loop on the printer device context: the
// hooks in order, one page per page asked for, drawn with the same pixel
// rules as the screen, checked by rasterising the PDF the printer wrote;
// a cancelled preparation prints nothing; the preview runs the same pages.
#include "UiTestSupport.h"

#include "platform/ui/PrintInfo.h"
#include "platform/ui/PrinterDc.h"
#include "platform/ui/View.h"
#include "platform/ui/qt/ApplicationPrinter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <string>
#include <vector>

namespace {

constexpr int kResolution = 50; // small pages keep the test quick

// Prints `pages` pages: page n has a black square in the n-th quarter of
// the page, counted clockwise from the top left.
class PagesView : public CView {
public:
    UINT pages = 2;
    BOOL prepare = TRUE;
    std::vector<std::string> hooks;

    BOOL OnPreparePrinting(CPrintInfo* info) override {
        hooks.push_back("prepare");
        info->SetMaxPage(pages);
        return prepare && DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC* dc, CPrintInfo*) override {
        hooks.push_back(dc->IsPrinting() ? "begin printing" : "begin");
    }
    void OnPrepareDC(CDC*) override { hooks.push_back("prepare dc"); }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        hooks.push_back("page " + std::to_string(info->m_nCurPage));
        const CRect& page = info->m_rectDraw;
        const int w = page.Width() / 2;
        const int h = page.Height() / 2;
        const int quarter = static_cast<int>(info->m_nCurPage - 1) % 4;
        const int x = quarter == 1 || quarter == 2 ? w : 0;
        const int y = quarter >= 2 ? h : 0;
        dc->SelectStockObject(BLACK_BRUSH);
        dc->Rectangle(x + w / 4, y + h / 4, x + 3 * w / 4, y + 3 * h / 4);
        // A second XOR rectangle over the first removes its middle again.
        dc->SetROP2(R2_XORPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        dc->Rectangle(x + 3 * w / 8, y + 3 * h / 8, x + 5 * w / 8, y + 5 * h / 8);
        dc->SetROP2(R2_COPYPEN);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { hooks.push_back("end"); }
    void OnDraw(CDC*) override {}
};

class PrintingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath("printed.pdf");
        QPrinter& printer = ui::ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(kResolution);
        ASSERT_TRUE(view.Create(nullptr, WS_POPUP, CRect(0, 0, 100, 100), nullptr));
    }
    void TearDown() override {
        QPrinter& printer = ui::ApplicationPrinter();
        printer.setOutputFileName(QString());
        printer.setResolution(ui::kPrintResolution);
    }

    // The pages of the PDF as grey images, rasterised by poppler.
    std::vector<QImage> Rasterise() {
        QProcess run;
        run.start("pdftoppm", {"-r", "20", "-gray", pdf, folder.filePath("page")});
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        std::vector<QImage> pages;
        const QStringList files =
            QDir(folder.path()).entryList({"page*.pgm"}, QDir::Files, QDir::Name);
        for (const QString& file : files) {
            pages.push_back(QImage(folder.filePath(file)));
        }
        return pages;
    }

    // Dark pixels per quarter (clockwise from the top left), and in the middle
    // of each quarter's square.
    struct Ink {
        std::vector<int> quarters = std::vector<int>(4, 0);
        std::vector<int> middles = std::vector<int>(4, 0);
    };
    static Ink InkOf(const QImage& page) {
        Ink ink;
        const int w = page.width() / 2;
        const int h = page.height() / 2;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) >= 128) {
                    continue;
                }
                const bool right = x >= w;
                const bool bottom = y >= h;
                const int quarter = bottom ? (right ? 2 : 3) : (right ? 1 : 0);
                ++ink.quarters[static_cast<size_t>(quarter)];
                const int mx = x - (right ? w : 0);
                const int my = y - (bottom ? h : 0);
                if (std::abs(mx - w / 2) < w / 16 && std::abs(my - h / 2) < h / 16) {
                    ++ink.middles[static_cast<size_t>(quarter)];
                }
            }
        }
        return ink;
    }

    QTemporaryDir folder;
    QString pdf;
    PagesView view;
};

TEST_F(PrintingTest, EachPageIsPrintedWhereItsViewDrawsIt) {
    view.pages = 3;
    view.OnFilePrintDirect();
    EXPECT_EQ(view.hooks,
              (std::vector<std::string>{"prepare", "begin printing", "prepare dc", "page 1",
                                        "prepare dc", "page 2", "prepare dc", "page 3", "end"}));
    ASSERT_TRUE(QFile::exists(pdf));
    const std::vector<QImage> pages = Rasterise();
    ASSERT_EQ(pages.size(), 3u);
    for (size_t n = 0; n < pages.size(); ++n) {
        const Ink ink = InkOf(pages[n]);
        for (size_t quarter = 0; quarter < 4; ++quarter) {
            if (quarter == n) {
                EXPECT_GT(ink.quarters[quarter], 20) << "page " << n + 1;
                EXPECT_EQ(ink.middles[quarter], 0) << "the XOR rectangle cleared the middle";
            } else {
                EXPECT_EQ(ink.quarters[quarter], 0) << "page " << n + 1 << " quarter " << quarter;
            }
        }
    }
}

TEST_F(PrintingTest, APrinterDcAnswersForThePrinter) {
    CPrinterDC dc;
    ASSERT_TRUE(dc.CreateForApplicationPrinter());
    EXPECT_TRUE(dc.IsPrinting());
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), kResolution);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), kResolution);
    const QRect printable = ui::ApplicationPrinter().pageLayout().paintRectPixels(kResolution);
    EXPECT_EQ(dc.GetDeviceCaps(HORZRES), printable.width());
    EXPECT_EQ(dc.GetDeviceCaps(VERTRES), printable.height());
    // Pages outside a job, or a page left open, are refused.
    EXPECT_EQ(dc.StartPage(), SP_ERROR);
    ASSERT_GT(dc.StartDoc("job"), 0);
    EXPECT_EQ(dc.StartDoc("again"), SP_ERROR);
    ASSERT_GT(dc.StartPage(), 0);
    EXPECT_EQ(dc.EndDoc(), SP_ERROR);
    EXPECT_GT(dc.EndPage(), 0);
    EXPECT_GT(dc.EndDoc(), 0);
    EXPECT_EQ(dc.GetPageCount(), 1);
    EXPECT_EQ(Rasterise().size(), 1u);
}

TEST_F(PrintingTest, ACancelledPreparationPrintsNothing) {
    view.prepare = FALSE;
    view.OnFilePrintDirect();
    EXPECT_EQ(view.hooks, (std::vector<std::string>{"prepare"}));
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(PrintingTest, ThePreviewShowsThePagesOfTheLoop) {
    view.pages = 2;
    int shownPages = -1;
    auto* look = new QTimer(qApp);
    QObject::connect(look, &QTimer::timeout, [&shownPages, look] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(window);
            if (preview != nullptr && preview->isVisible()) {
                auto* pages = preview->findChild<QPrintPreviewWidget*>();
                pages->updatePreview();
                shownPages = pages->pageCount();
                look->stop();
                look->deleteLater();
                preview->reject();
                return;
            }
        }
    });
    look->start(10);
    view.OnFilePrintPreview();
    EXPECT_EQ(shownPages, 2);
    ASSERT_GE(view.hooks.size(), 7u);
    EXPECT_EQ(view.hooks[0], "prepare");
    EXPECT_EQ(view.hooks[1], "begin printing");
    EXPECT_EQ(view.hooks.back(), "end");
    EXPECT_FALSE(QFile::exists(pdf)); // nothing went to the printer
}

} // namespace
