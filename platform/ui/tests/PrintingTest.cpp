// Printing through a view's print loop on the printer device context: the
// hooks in order, one page per page asked for, drawn with the same pixel
// rules as the screen, checked by rasterising the PDF the printer wrote;
// a cancelled preparation prints nothing; the preview runs the same pages
// and shows them over the view in its frame, with paging and Close.
#include "UiTestSupport.h"

#include "platform/core/Document.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Mnemonics.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/frames/DocTemplate.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/View.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/printing/PreviewView.h"
#include "platform/ui/printing/PrintDialogs.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/printing/PrinterDc.h"
#include "platform/ui/qt/ApplicationPrinter.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/GuiThread.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrintDialog>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>

#include <string>
#include <vector>

namespace {

// Tests the view print loop against a PDF written by the application printer. PagesView records
// each hook it is called with, and for each page draws a black square whose middle an XOR
// rectangle clears, in a quarter chosen by the page number. SetUp points the shared application
// printer at a PDF in a temporary folder at a low resolution. Rasterise and InkOf turn that PDF
// back into dark-pixel counts per quarter. The preview tests build a frame around a PagesView with
// OpenPreview, draw the preview into a memory DC and count ink per quarter of a sheet with
// QuarterInk.
constexpr int kResolution = 50; // small pages keep the test quick

// Prints `pages` pages: page n has a black square in the n-th quarter of
// the page, counted clockwise from the top left.
class PagesView : public CView {
public:
    // Handed to SetMaxPage in OnPreparePrinting, so it sets how many times the loop calls OnPrint.
    UINT pages = 2;
    // When FALSE, the && below stops before DoPreparePrinting, and OnPreparePrinting returning
    // FALSE ends the loop after the "prepare" hook.
    BOOL prepare = TRUE;
    // Hook names in call order; the tests compare the whole sequence, so both the order and the
    // number of calls matter.
    std::vector<std::string> hooks;

    BOOL OnPreparePrinting(CPrintInfo* info) override {
        hooks.push_back("prepare");
        info->SetMaxPage(pages);
        return prepare && DoPreparePrinting(info);
    }
    void OnBeginPrinting(CDC* dc, CPrintInfo*) override {
        // The tests expect "begin printing" both for a real print and for the preview, so both run
        // this hook on a DC that reports IsPrinting.
        hooks.push_back(dc->IsPrinting() ? "begin printing" : "begin");
    }
    void OnPrepareDC(CDC*) override { hooks.push_back("prepare dc"); }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
        hooks.push_back("page " + std::to_string(info->m_nCurPage));
        const CRect& page = info->m_rectDraw;
        const int w = page.Width() / 2;
        const int h = page.Height() / 2;
        // Page 1 maps to quarter 0 (top left), 2 to 1 (top right), 3 to 2 (bottom right) and 4 to
        // 3 (bottom left); page 5 wraps back to 0.
        const int quarter = static_cast<int>(info->m_nCurPage - 1) % 4;
        const int x = quarter == 1 || quarter == 2 ? w : 0;
        const int y = quarter >= 2 ? h : 0;
        dc->SelectStockObject(BLACK_BRUSH);
        // The square covers the middle half of its quarter: with w = 200 it runs from x + 50 to x
        // + 150.
        dc->Rectangle(x + w / 4, y + h / 4, x + 3 * w / 4, y + 3 * h / 4);
        // A second XOR rectangle over the first removes its middle again.
        dc->SetROP2(R2_XORPEN);
        dc->SelectStockObject(WHITE_BRUSH);
        // The inner rectangle spans 3/8 to 5/8 of the quarter (75 to 125 for w = 200), which is
        // the area InkOf later expects to be free of ink.
        dc->Rectangle(x + 3 * w / 8, y + 3 * h / 8, x + 5 * w / 8, y + 5 * h / 8);
        // Restores the default mix mode so that drawing done later on the same DC is not XORed.
        dc->SetROP2(R2_COPYPEN);
    }
    void OnEndPrinting(CDC*, CPrintInfo*) override { hooks.push_back("end"); }
    void OnInitialUpdate() override { hooks.push_back("initial update"); }
    // Only OnPrint draws; nothing is painted on the screen for this view.
    void OnDraw(CDC*) override {}
};

class PrintingTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // QTemporaryDir can fail to create its folder; nothing else in the test can work without
        // it.
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath("printed.pdf");
        QPrinter& printer = ui::ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The printer object is shared by the whole application, so TearDown must undo these
        // settings.
        printer.setResolution(kResolution);
        ASSERT_TRUE(view.Create(nullptr, WS_POPUP, CRect(0, 0, 100, 100), nullptr));
    }
    void TearDown() override {
        QPrinter& printer = ui::ApplicationPrinter();
        // Clears the file name and restores the normal resolution so that later tests do not write
        // into a folder that has been deleted.
        printer.setOutputFileName(QString());
        printer.setResolution(ui::kPrintResolution);
    }

    // The pages of the PDF as grey images, rasterised by poppler.
    std::vector<QImage> Rasterise() {
        QProcess run;
        // Poppler's pdftoppm renders each page at 20 dpi in grey, writing files whose names begin
        // with "page" into the same folder.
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
                // Pixels with a grey level of 128 or more count as paper, not ink.
                if (qGray(page.pixel(x, y)) >= 128) {
                    continue;
                }
                const bool right = x >= w;
                const bool bottom = y >= h;
                // Uses the same clockwise numbering as OnPrint, so quarter n of page n + 1 is
                // where its square should be.
                const int quarter = bottom ? (right ? 2 : 3) : (right ? 1 : 0);
                ++ink.quarters[static_cast<size_t>(quarter)];
                const int mx = x - (right ? w : 0);
                const int my = y - (bottom ? h : 0);
                // The box is within w/16 of the quarter's centre, well inside the cleared 3/8 to
                // 5/8 band. For example, a page 170 pixels wide gives w = 85 and |mx - 42| < 5.
                if (std::abs(mx - w / 2) < w / 16 && std::abs(my - h / 2) < h / 16) {
                    ++ink.middles[static_cast<size_t>(quarter)];
                }
            }
        }
        return ink;
    }

    // A frame whose view prints the pages, shown, with the view's preview
    // over it; the preview (null when it did not open).
    CPreviewView* OpenPreview(UINT pages) {
        // The frame deletes itself when its window goes, so the tests end with DestroyWindow and
        // never with delete.
        previewFrame = new CFrameWnd; // deletes itself with its window
        CCreateContext context;
        // The creation context's factory makes the frame's view a PagesView, which is why the
        // static_cast below holds.
        context.m_pNewView = [] { return static_cast<CView*>(new PagesView); };
        EXPECT_TRUE(previewFrame->LoadFrame(700, WS_OVERLAPPEDWINDOW, nullptr, &context));
        previewFrame->MoveWindow(0, 0, 600, 500);
        previewFrame->ShowWindow(SW_SHOW);
        printed = static_cast<PagesView*>(previewFrame->GetActiveView());
        printed->pages = pages;
        printed->OnFilePrintPreview();
        // After OnFilePrintPreview the active view is the preview; if the preview did not open,
        // the dynamic_cast gives null.
        return dynamic_cast<CPreviewView*>(previewFrame->GetActiveView());
    }

    QTemporaryDir folder;
    QString pdf;
    PagesView view;
    CFrameWnd* previewFrame = nullptr;
    PagesView* printed = nullptr;
};

TEST_F(PrintingTest, EachPageIsPrintedWhereItsViewDrawsIt) {
    view.pages = 3;
    view.OnFilePrintDirect();
    // One prepare, one begin and one end, with a "prepare dc" before each page.
    EXPECT_EQ(view.hooks,
              (std::vector<std::string>{"prepare", "begin printing", "prepare dc", "page 1",
                                        "prepare dc", "page 2", "prepare dc", "page 3", "end"}));
    ASSERT_TRUE(QFile::exists(pdf));
    const std::vector<QImage> pages = Rasterise();
    ASSERT_EQ(pages.size(), 3u);
    for (size_t n = 0; n < pages.size(); ++n) {
        const Ink ink = InkOf(pages[n]);
        // For the first four pages, page n + 1 carries ink only in quarter n.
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
    // Both resolutions equal the 50 dpi set in SetUp, not the usual print resolution.
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSX), kResolution);
    EXPECT_EQ(dc.GetDeviceCaps(LOGPIXELSY), kResolution);
    // HORZRES and VERTRES are the printable paint rectangle in printer pixels, not the full paper
    // size.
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
    // The single page that was started and ended appears as one rasterised page.
    EXPECT_EQ(Rasterise().size(), 1u);
}

TEST_F(PrintingTest, APointFontOnThePrinterHasItsSizeOnPaper) {
    CPrinterDC dc;
    ASSERT_TRUE(dc.CreateForApplicationPrinter());
    struct Case {
        CDC* dc;
        int pixelsPerInch;
    };
    // The printer DC at 50 dpi is checked against 25 pixels; a null DC is measured at 96 pixels
    // per inch, giving 48 pixels.
    for (const Case& c : {Case{&dc, kResolution}, Case{nullptr, 96}}) {
        CFont font;
        // The size is given in tenths of a point: 360 means 36 points, half of 72 points per inch.
        ASSERT_TRUE(font.CreatePointFont(360, "DejaVu Sans", c.dc)); // 36 points: half an inch
        LOGFONT logFont{};
        font.GetLogFont(&logFont);
        // A negative lfHeight is a character height, so at 50 dpi -lfHeight must be 25.
        EXPECT_EQ(-logFont.lfHeight, c.pixelsPerInch / 2) << c.pixelsPerInch;
        // Drawn text has that size on the DC it is for.
        if (c.dc != nullptr) {
            CFont* old = dc.SelectObject(&font);
            const CSize extent = dc.GetTextExtent("H");
            dc.SelectObject(old);
            // The height of "H" lies between the font size and one inch: 25 to 50 pixels at 50
            // dpi.
            EXPECT_GE(extent.cy, c.pixelsPerInch / 2);
            EXPECT_LE(extent.cy, c.pixelsPerInch);
        }
    }
}

TEST_F(PrintingTest, ACancelledPreparationPrintsNothing) {
    view.prepare = FALSE;
    view.OnFilePrintDirect();
    EXPECT_EQ(view.hooks, (std::vector<std::string>{"prepare"}));
    // The document was never started, so the printer wrote no file.
    EXPECT_FALSE(QFile::exists(pdf));
}

// Dark pixels of the DC in each quarter of the rectangle (clockwise from the top left).
std::vector<int> QuarterInk(CDC& dc, const CRect& sheet) {
    std::vector<int> quarters(4, 0);
    const CPoint middle = sheet.CenterPoint();
    // Only pixels inside the outermost one-pixel ring of the sheet are counted, with quarters
    // split at the sheet's centre.
    for (int y = sheet.top + 1; y < sheet.bottom - 1; ++y) {
        for (int x = sheet.left + 1; x < sheet.right - 1; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            // A pixel is light when R + G + B averages 128 or more.
            if (GetRValue(c) + GetGValue(c) + GetBValue(c) >= 3 * 128) {
                continue;
            }
            const bool right = x >= middle.x;
            const bool bottom = y >= middle.y;
            ++quarters[bottom ? (right ? 2 : 3) : (right ? 1 : 0)];
        }
    }
    return quarters;
}

TEST_F(PrintingTest, ThePreviewShowsThePagesOfTheLoopOverTheView) {
    CPreviewView* preview = OpenPreview(3);
    CFrameWnd* frame = previewFrame;
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetPrintView(), printed);
    EXPECT_EQ(printed->GetPreviewView(), preview);
    EXPECT_EQ(preview->GetPageCount(), 3);
    // The preview runs the complete print loop up front, with the same hooks as a real print.
    EXPECT_EQ(printed->hooks,
              (std::vector<std::string>{"prepare", "begin printing", "prepare dc", "page 1",
                                        "prepare dc", "page 2", "prepare dc", "page 3", "end"}));
    EXPECT_FALSE(QFile::exists(pdf)); // nothing went to the printer
    CRect covered, under;
    preview->GetWindowRect(&covered);
    printed->GetWindowRect(&under);
    // The preview takes exactly the place of the printed view in the frame.
    EXPECT_EQ(covered, under) << "the preview lies over the printed view";
    ASSERT_NE(preview->GetToolBar(), nullptr);
    EXPECT_TRUE(preview->GetToolBar()->GetDlgItem(static_cast<int>(ID_PREVIEW_PRINT)) != nullptr);

    // Page 1's square shows in the top-left quarter of the sheet.
    CRect client;
    preview->GetClientRect(&client);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    // Drawing into an offscreen bitmap lets the test read pixels back without depending on what
    // the screen shows.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height()));
    dc.SelectObject(&bitmap);
    preview->OnDraw(&dc);
    const CRect sheet(preview->GetPageRect(1));
    ASSERT_FALSE(sheet.IsRectEmpty());
    std::vector<int> ink = QuarterInk(dc, sheet);
    EXPECT_GT(ink[0], 10);
    EXPECT_EQ(ink[1] + ink[2] + ink[3], 0);

    // Paging: the next page, then two pages, up to the last.
    CWnd* next = preview->GetToolBar()->GetDlgItem(static_cast<int>(ID_PREVIEW_NEXT));
    ASSERT_NE(next, nullptr);
    EXPECT_TRUE(next->IsWindowEnabled());
    // Next shows page 2, whose square lies in the top-right quarter (index 1).
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_NEXT, 0);
    EXPECT_EQ(preview->GetCurrentPage(), 2u);
    preview->OnDraw(&dc);
    ink = QuarterInk(dc, CRect(preview->GetPageRect(2)));
    EXPECT_GT(ink[1], 10);
    EXPECT_EQ(ink[0] + ink[2] + ink[3], 0);
    // In two-page mode pages 2 and 3 are both shown; since 3 is the last page, Next is disabled.
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_NUMPAGE, 0);
    EXPECT_TRUE(preview->IsTwoPages());
    EXPECT_FALSE(CRect(preview->GetPageRect(3)).IsRectEmpty());
    EXPECT_FALSE(next->IsWindowEnabled());
    // Zooming in leaves two-page mode and sets the zoom to 1.
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_ZOOMIN, 0);
    EXPECT_EQ(preview->GetZoom(), 1);
    EXPECT_FALSE(preview->IsTwoPages());

    // Close gives the frame back.
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
    EXPECT_EQ(frame->GetActiveView(), printed);
    EXPECT_EQ(printed->GetPreviewView(), nullptr);
    frame->DestroyWindow();
}

// The preview's own toolbar (print, paging, one or two pages, zoom, close)
// shares no mnemonic among its buttons in any language.
TEST_F(PrintingTest, ThePreviewsButtonsHaveMnemonicsOfTheirOwnInEveryLanguage) {
    // Each language builds a new preview; the frame is destroyed at the end of each pass and
    // English is restored afterwards.
    for (const char* language : kResourceLanguages) {
        SetResourceLanguage(language);
        CPreviewView* preview = OpenPreview(3);
        ASSERT_NE(preview, nullptr) << language;
        ASSERT_NE(preview->GetToolBar(), nullptr);
        std::vector<std::string> texts;
        for (UINT id : {ID_PREVIEW_PRINT, ID_PREVIEW_NEXT, ID_PREVIEW_PREV, ID_PREVIEW_NUMPAGE,
                        ID_PREVIEW_ZOOMIN, ID_PREVIEW_ZOOMOUT, ID_PREVIEW_CLOSE}) {
            CWnd* button = preview->GetToolBar()->GetDlgItem(static_cast<int>(id));
            ASSERT_NE(button, nullptr) << id;
            texts.emplace_back(button->GetWindowText());
        }
        EXPECT_EQ(FindSharedMnemonics(texts), std::vector<std::string>{}) << language;
        preview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
        previewFrame->DestroyWindow();
    }
    SetResourceLanguage("en");
}

TEST_F(PrintingTest, AZoomedPageScrollsBelowTheToolbarStrip) {
    CPreviewView* preview = OpenPreview(1);
    CFrameWnd* frame = previewFrame;
    ASSERT_NE(preview, nullptr);
    CRect bar;
    preview->GetToolBar()->GetWindowRect(&bar);
    preview->ScreenToClient(&bar);
    CRect client;
    preview->GetClientRect(&client);
    // Only the scroll bars that are direct children of the preview's widget count as its bars.
    const auto scrollBars = [preview] {
        return ui::WidgetOf(preview)->findChildren<QScrollBar*>(Qt::FindDirectChildrenOnly);
    };
    const auto shown = [&scrollBars](Qt::Orientation orientation) -> QScrollBar* {
        for (QScrollBar* bar : scrollBars()) {
            if (bar->orientation() == orientation && bar->isVisible()) {
                return bar;
            }
        }
        return nullptr;
    };
    EXPECT_EQ(shown(Qt::Horizontal), nullptr) << "the whole page fits";
    EXPECT_EQ(shown(Qt::Vertical), nullptr);

    // After two zoom steps the page is taller than the client area, so a vertical bar must appear.
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_ZOOMIN, 0);
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_ZOOMIN, 0);
    const CRect page(preview->GetPageRect(1));
    ASSERT_GT(page.Height(), client.Height()) << "zoomed in, the page is taller than the view";
    QScrollBar* vertical = shown(Qt::Vertical);
    ASSERT_NE(vertical, nullptr);
    EXPECT_GE(page.top, bar.bottom) << "the page starts below the strip";

    // The strip stays as the toolbar left it: the pages do not reach it.
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height()));
    dc.SelectObject(&bitmap);
    // The whole client is filled with magenta first, so any strip pixel of another colour was
    // drawn by OnDraw.
    constexpr COLORREF kUntouched = RGB(255, 0, 255);
    // The strip runs from the client's top to the toolbar's bottom, across the full width.
    const CRect strip(0, 0, client.Width(), bar.bottom);
    dc.FillSolidRect(&client, kUntouched);
    preview->OnDraw(&dc);
    int touched = 0;
    for (int y = strip.top; y < strip.bottom; ++y) {
        for (int x = strip.left; x < strip.right; ++x) {
            touched += dc.GetPixel(x, y) != kUntouched ? 1 : 0;
        }
    }
    EXPECT_EQ(touched, 0);

    // Scrolled to the end, the page's bottom shows above the view's bottom.
    vertical->setValue(vertical->maximum());
    const CRect scrolled(preview->GetPageRect(1));
    // Scrolling moves the page up by exactly the scroll bar's range.
    EXPECT_EQ(page.top - scrolled.top, vertical->maximum());
    EXPECT_LE(scrolled.bottom, client.bottom);
    EXPECT_GT(scrolled.bottom, bar.bottom);

    // Back to the whole page, the bars go.
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_ZOOMOUT, 0);
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_ZOOMOUT, 0);
    EXPECT_EQ(shown(Qt::Vertical), nullptr);
    EXPECT_EQ(shown(Qt::Horizontal), nullptr);
    frame->DestroyWindow();
}

TEST_F(PrintingTest, ADocumentStartedDuringThePreviewClosesItAndReachesThePrintedView) {
    // The three factories make the document, the frame and a PagesView as the frame's view.
    CSingleDocTemplate docTemplate(
        700, [] { return new CDocument; }, [] { return new CFrameWnd; },
        [] { return static_cast<CView*>(new PagesView); });
    ASSERT_NE(docTemplate.OpenDocumentFile(nullptr), nullptr);
    CFrameWnd* frame = docTemplate.GetFrame();
    ASSERT_NE(frame, nullptr);
    auto* printed = static_cast<PagesView*>(frame->GetActiveView());
    printed->OnFilePrintPreview();
    ASSERT_NE(printed->GetPreviewView(), nullptr);

    printed->hooks.clear();
    // Opening a new document while the preview is showing closes it; the view then gets only
    // OnInitialUpdate, and no print loop runs again.
    ASSERT_NE(docTemplate.OpenDocumentFile(nullptr), nullptr);
    EXPECT_EQ(printed->GetPreviewView(), nullptr);
    EXPECT_EQ(frame->GetActiveView(), printed);
    EXPECT_EQ(printed->hooks, (std::vector<std::string>{"initial update"}));
}

TEST_F(PrintingTest, APreviewWithoutAFrameFailsAndChangesNothing) {
    CPrintPreviewState state;
    // The view was created as a bare popup with no frame, so the preview fails before any hook
    // runs.
    EXPECT_FALSE(
        view.DoPrintPreview(IDD_PREVIEW_TOOLBAR, &view, &NewPreviewView<CPreviewView>, &state));
    EXPECT_TRUE(view.hooks.empty());
    EXPECT_EQ(view.GetPreviewView(), nullptr);
}

// The print setup only chooses the printer: it confirms with OK in the
// language, never with the toolkit's Print; it is captioned "Print Setup".
TEST_F(PrintingTest, ThePrintSetupConfirmsWithOkInTheLanguage) {
    const struct {
        const char* language;
        const char* ok;
        const char* caption;
    } cases[] = {{"en", "OK", "Print Setup"},
                 {"it", "OK", "Imposta stampante"},
                 {"es", "Aceptar", "Configurar impresión"}};
    for (const auto& c : cases) {
        SetResourceLanguage(c.language);
        QString ok;
        QString caption;
        // The posted call runs inside the dialog's modal loop. It pumps for up to 10 seconds until
        // a visible QPrintDialog appears, reads its title and OK text, then rejects it, which is
        // why DoModal returns IDCANCEL. If no dialog appears, both strings stay empty and the
        // expectations fail.
        ui::PostToGuiThread([&ok, &caption] {
            QPrintDialog* shown = nullptr;
            PumpMessagesUntil(
                [&shown] {
                    for (QWidget* top : QApplication::topLevelWidgets()) {
                        if (auto* dialog = qobject_cast<QPrintDialog*>(top);
                            dialog && dialog->isVisible())
                            shown = dialog;
                    }
                    return shown != nullptr;
                },
                10000);
            if (shown == nullptr)
                return;
            caption = shown->windowTitle();
            if (auto* buttons = shown->findChild<QDialogButtonBox*>())
                ok = buttons->button(QDialogButtonBox::Ok)->text();
            shown->reject();
        });
        CPrintDialog setup(TRUE);
        EXPECT_EQ(setup.DoModal(), IDCANCEL) << c.language;
        EXPECT_EQ(ok.toStdString(), c.ok) << c.language;
        EXPECT_EQ(caption.toStdString(), c.caption) << c.language;
    }
    SetResourceLanguage(nullptr);
}

} // namespace
