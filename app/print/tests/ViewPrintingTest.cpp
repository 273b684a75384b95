// The 3D view's print commands on a sample plane scan in a frame: printed
// to a PDF (rasterised by poppler) the scan is on its page inside the print
// rectangle; the preview shows the same page with the program's toolbar
// and gives the frame back, its buttons with mnemonics of their own in every
// language, apart from the menu bar's; Page Setup in the preview reaches the
// view while the preview still shows; a preview without a frame reports
// "Command failed.".
#include "app/print/MyPreviewView.h"
#include "app/print/ViewPrintCommands.h"
#include "document/SkavoDoc.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Mnemonics.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/Menu.h"
#include "platform/ui/printing/PrintInfo.h"
#include "platform/ui/qt/ApplicationPrinter.h"
#include "platform/ui/windows/Messages.h"
#include "viewengine/engine/3DGLView.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kResolution = 60; // small pages keep the rendering quick
constexpr UINT kMainFrameId = 128;

// The sample scan's view on a white background.
class CScanView : public C3DGLView {
public:
    CScanView() { MapCommand(ID_FILE_PAGE_SETUP, &CScanView::OnPageSetup); }
    void GetBackgroundColours(COLORREF* top, COLORREF* bottom) override {
        *top = 0xFFFFFF;
        *bottom = 0xFFFFFF;
    }
    void BuildBuffers(IGLViewVertexBufferCtrl* buffers) override {
        static_cast<CSkavoDoc*>(GetDocument())->DrawObjects(buffers, FALSE, FALSE, TRUE);
    }
    void OnPageSetup() {
        ++pageSetups;
        previewShowing = GetPreviewView() != nullptr;
    }
    int pageSetups = 0;
    bool previewShowing = false;
};

class ViewPrintingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        ASSERT_TRUE(folder.isValid());
        pdf = folder.filePath("printed.pdf");
        QPrinter& printer = ui::ApplicationPrinter();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setResolution(kResolution);
        const std::string scan =
            std::string(std::getenv("SKAVO_SOURCE_DIR")) + "/document/tests/data/plane_310.txt";
        ASSERT_TRUE(doc.OpenDocumentFile(scan.c_str()));
        frame = new CFrameWnd;
        CCreateContext context;
        context.m_pNewView = [] { return static_cast<CView*>(new CScanView); };
        context.m_pCurrentDoc = &doc;
        ASSERT_TRUE(frame->LoadFrame(kMainFrameId, WS_OVERLAPPEDWINDOW, nullptr, &context));
        frame->InitialUpdateFrame(&doc, TRUE);
        frame->MoveWindow(0, 0, 640, 400); // shown: the print rectangle takes the aspect
        view = dynamic_cast<CScanView*>(frame->GetActiveView());
        ASSERT_NE(view, nullptr);
    }
    void TearDown() override {
        if (frame != nullptr) {
            frame->DestroyWindow();
        }
        QPrinter& printer = ui::ApplicationPrinter();
        printer.setOutputFileName(QString());
        printer.setResolution(ui::kPrintResolution);
    }

    // The pages of the PDF at the printer's resolution, rasterised by poppler.
    std::vector<QImage> Rasterise() {
        QProcess run;
        run.start("pdftoppm",
                  {"-r", QString::number(kResolution), "-png", pdf, folder.filePath("page")});
        EXPECT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        std::vector<QImage> pages;
        for (const QString& file :
             QDir(folder.path()).entryList({"page*.png"}, QDir::Files, QDir::Name)) {
            pages.push_back(QImage(folder.filePath(file)));
            if (const char* keep = std::getenv("SKAVO_KEEP_PRINTED_PAGE")) {
                QFile::copy(folder.filePath(file), QString::fromUtf8(keep));
            }
        }
        return pages;
    }

    // Dark pixels inside and outside a rectangle.
    struct Ink {
        int inside = 0;
        int outside = 0;
    };
    static Ink InkOf(const QImage& page, const QRect& area) {
        Ink ink;
        for (int y = 0; y < page.height(); ++y) {
            for (int x = 0; x < page.width(); ++x) {
                if (qGray(page.pixel(x, y)) < 200) {
                    ++(area.contains(x, y) ? ink.inside : ink.outside);
                }
            }
        }
        return ink;
    }

    // The print rectangle on the sheet as pdftoppm draws it: the printable
    // area's margin plus the rectangle in printer pixels.
    QRect PrintRectOnSheet() {
        const QPoint margin =
            ui::ApplicationPrinter().pageLayout().paintRectPixels(kResolution).topLeft();
        const RECT twips = view->GetPrintArea();
        const auto px = [](int t) { return t * kResolution / 1440; };
        return QRect(QPoint(px(twips.left), px(twips.top)),
                     QPoint(px(twips.right) - 1, px(twips.bottom) - 1))
            .translated(margin)
            .adjusted(-2, -2, 2, 2);
    }

    QTemporaryDir folder;
    QString pdf;
    CSkavoDoc doc;
    CFrameWnd* frame = nullptr;
    CScanView* view = nullptr;
};

TEST_F(ViewPrintingTest, ThePrintedPageShowsTheScanInsideThePrintRectangle) {
    const RECT area = view->GetPrintArea();
    ASSERT_GT(area.right, area.left);
    CRect client;
    view->GetClientRect(&client);
    // The rectangle starts as the page's width with the window's aspect.
    EXPECT_NEAR(static_cast<double>(area.bottom - area.top) / (area.right - area.left),
                static_cast<double>(client.Height()) / client.Width(), 0.01);
    // A smaller rectangle away from the page's corner.
    view->SetPrintArea(
        RECT{1440, 1440, 1440 + 5760, 1440 + 5760 * client.Height() / client.Width()});
    PrintView(*view, TRUE);
    ASSERT_TRUE(QFile::exists(pdf));
    const std::vector<QImage> pages = Rasterise();
    ASSERT_EQ(pages.size(), 1u);
    const Ink ink = InkOf(pages[0], PrintRectOnSheet());
    EXPECT_GT(ink.inside, 200) << "the scan is drawn";
    EXPECT_EQ(ink.outside, 0) << "nothing outside the print rectangle";
}

TEST_F(ViewPrintingTest, AViewSizedBeforeItShowsStartsWithItsAspect) {
    // As the program starts: the frame gets its size while hidden, then shows.
    auto* hidden = new CFrameWnd;
    CCreateContext context;
    context.m_pNewView = [] { return static_cast<CView*>(new CScanView); };
    context.m_pCurrentDoc = &doc;
    ASSERT_TRUE(hidden->LoadFrame(kMainFrameId, WS_OVERLAPPEDWINDOW, nullptr, &context));
    hidden->MoveWindow(0, 0, 700, 300);
    hidden->InitialUpdateFrame(&doc, TRUE);
    auto* wide = dynamic_cast<CScanView*>(hidden->GetActiveView());
    ASSERT_NE(wide, nullptr);
    CRect client;
    wide->GetClientRect(&client);
    const RECT area = wide->GetPrintArea();
    ASSERT_GT(area.right, area.left);
    EXPECT_NEAR(static_cast<double>(area.bottom - area.top) / (area.right - area.left),
                static_cast<double>(client.Height()) / client.Width(), 0.01);
    hidden->DestroyWindow();
}

TEST_F(ViewPrintingTest, ThePreviewShowsTheProgramsToolbarAndGivesTheFrameBack) {
    ShowPrintPreview(*view);
    auto* preview = dynamic_cast<CMyPreviewView*>(frame->GetActiveView());
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(QFile::exists(pdf)) << "nothing went to the printer";
    EXPECT_EQ(preview->GetPageCount(), 1);
    EXPECT_EQ(preview->m_bSizeHandling, TRUE);
    CDialog* bar = preview->GetToolBar();
    ASSERT_NE(bar, nullptr);
    CWnd* setup = bar->GetDlgItem(static_cast<int>(ID_PREVIEW_PAGE_SETUP));
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(setup->GetWindowText(), "Page &Setup...");
    EXPECT_TRUE(setup->IsWindowEnabled());
    EXPECT_EQ(bar->GetDlgItem(static_cast<int>(ID_PREVIEW_NEXT)), nullptr);
    // Shown in order, each after the last: Print, Page Setup, Zoom In, Zoom Out, Close.
    int right = 0;
    for (UINT id : {ID_PREVIEW_PRINT, ID_PREVIEW_PAGE_SETUP, ID_PREVIEW_ZOOMIN, ID_PREVIEW_ZOOMOUT,
                    ID_PREVIEW_CLOSE}) {
        CWnd* button = bar->GetDlgItem(static_cast<int>(id));
        ASSERT_NE(button, nullptr) << id;
        EXPECT_TRUE(button->IsWindowVisible()) << id;
        CRect place;
        button->GetWindowRect(&place);
        EXPECT_GT(place.left, right) << id;
        right = place.right;
    }
    for (UINT id : {ID_PREVIEW_PREV, ID_PREVIEW_NUMPAGE}) {
        EXPECT_FALSE(bar->GetDlgItem(static_cast<int>(id))->IsWindowVisible()) << id;
    }
    const CRect sheet(preview->GetPageRect(1));
    EXPECT_FALSE(sheet.IsRectEmpty());

    preview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
    EXPECT_EQ(frame->GetActiveView(), view);
    EXPECT_EQ(view->GetPreviewView(), nullptr);
    EXPECT_FALSE(QFile::exists(pdf));
}

// The view decides what becomes of the preview once its dialog has ended:
// the preview itself closes nothing.
// The buttons the preview shows (Print, Page Setup, Zoom In, Zoom Out, Close)
// share no mnemonic in any language, with one another or with the titles of
// the menu bar above them: Alt with a letter both have opens the menu and
// never reaches the button. English and Japanese keep the program's own
// Page Setup text, which shares S with Select.
TEST_F(ViewPrintingTest, ThePreviewsButtonsHaveMnemonicsOfTheirOwnInEveryLanguage) {
    const std::map<std::string, std::vector<std::string>> kept = {
        {"en", {"s: Page &Setup... | &Select"}},
        {"ja", {"s: ページ設定(&S)... | 選択(&S)"}},
    };
    for (const char* language : kResourceLanguages) {
        SetResourceLanguage(language);
        ShowPrintPreview(*view);
        auto* preview = dynamic_cast<CMyPreviewView*>(frame->GetActiveView());
        ASSERT_NE(preview, nullptr) << language;
        CDialog* bar = preview->GetToolBar();
        ASSERT_NE(bar, nullptr);
        std::vector<std::string> shown;
        for (UINT id :
             {ID_PREVIEW_PRINT, ID_PREVIEW_PAGE_SETUP, ID_PREVIEW_NEXT, ID_PREVIEW_PREV,
              ID_PREVIEW_NUMPAGE, ID_PREVIEW_ZOOMIN, ID_PREVIEW_ZOOMOUT, ID_PREVIEW_CLOSE}) {
            CWnd* button = bar->GetDlgItem(static_cast<int>(id));
            if (button != nullptr && button->IsWindowVisible()) {
                shown.emplace_back(button->GetWindowText());
            }
        }
        EXPECT_EQ(shown.size(), 5u) << language;
        CMenu menuBar;
        ASSERT_TRUE(menuBar.LoadMenu(kMainFrameId)) << language;
        ASSERT_GT(menuBar.GetMenuItemCount(), 0u) << language;
        for (UINT pos = 0; pos < menuBar.GetMenuItemCount(); ++pos) {
            CString title;
            menuBar.GetMenuString(pos, title, MF_BYPOSITION);
            shown.emplace_back(title);
        }
        const auto exception = kept.find(language);
        EXPECT_EQ(FindSharedMnemonics(shown),
                  exception != kept.end() ? exception->second : std::vector<std::string>{})
            << language;
        preview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
    }
    SetResourceLanguage("en");
}

TEST_F(ViewPrintingTest, PageSetupInThePreviewAsksTheViewWhileThePreviewShows) {
    ShowPrintPreview(*view);
    CView* preview = frame->GetActiveView();
    ASSERT_NE(preview, view);
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_PAGE_SETUP, 0);
    EXPECT_EQ(view->pageSetups, 1);
    EXPECT_TRUE(view->previewShowing);
    EXPECT_EQ(frame->GetActiveView(), preview);
    preview->SendMessage(WM_COMMAND, ID_PREVIEW_CLOSE, 0);
    EXPECT_EQ(frame->GetActiveView(), view);
}

TEST_F(ViewPrintingTest, APreviewWithoutAFrameReportsCommandFailed) {
    ScriptedMessageBox boxes;
    CScanView alone;
    ASSERT_TRUE(alone.Create(nullptr, WS_POPUP, CRect(0, 0, 100, 80), nullptr));
    ShowPrintPreview(alone);
    EXPECT_EQ(boxes.LastText(), "Command failed.");
    alone.DestroyWindow();
}

} // namespace
