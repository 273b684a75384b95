/*
 * Renders printer pages into an image at the printer's resolution. Each finished page is either
 * sent to a QPrinter through a QPainter or, on a preview DC, kept as a copy. Impl holds the job
 * state shared by StartDoc, StartPage, EndPage, EndDoc and AbortDoc; a call out of that order
 * returns SP_ERROR. The ui functions attach a CPrinterDC to the one application printer, which is
 * made on first use, and give access to the kept preview pages.
 */
#include "platform/ui/printing/PrinterDc.h"

#include "platform/ui/qt/ApplicationPrinter.h"
#include "platform/ui/qt/DcAccess.h"
#include "platform/ui/qt/WindowSurface.h"

#include <QPainter>
#include <QPrinterInfo>

#include <memory>
#include <vector>

struct CPrinterDC::Impl {
    QPrinter* printer = nullptr;
    std::unique_ptr<QPainter> painter;
    std::shared_ptr<ui::WindowSurface> page;
    int pages = 0;
    bool inPage = false;
    // The print preview's DC keeps its pages instead of printing them.
    bool preview = false;
    bool previewJob = false;
    std::vector<QImage> keptPages;

    // A job is open while a printer painter is active or a preview job has started.
    bool InJob() const { return painter != nullptr || previewJob; }

    // The page image: the printable area at the printer's resolution, white.
    void ClearPage() {
        // expandedTo keeps the page image at least 1x1 even when the layout's paint rectangle is
        // empty.
        const QSize size =
            printer->pageLayout().paintRectPixels(printer->resolution()).size().expandedTo({1, 1});
        page->Fit(size);
        page->Image().fill(Qt::white);
    }
};

namespace ui {

struct PrinterDcAccess {
    static CPrinterDC::Impl& Of(CPrinterDC& dc) { return *dc.m_printer; }
};

QPrinter& ApplicationPrinter() {
    // The printer is made once, on first call, and never deleted, so every caller shares one
    // printer and its settings. Its resolution is then set to kPrintResolution.
    static QPrinter* printer = [] {
        auto* made = new QPrinter(QPrinter::ScreenResolution);
        made->setResolution(kPrintResolution);
        return made;
    }();
    return *printer;
}

bool PrinterAvailable(const QPrinter& printer) {
    // Without a printer the desktop's printer is a PDF writer, which needs a file.
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        return !printer.outputFileName().isEmpty();
    }
    // A printer that does not write PDF counts when it has a name or the desktop reports a default
    // printer.
    return !printer.printerName().isEmpty() || !QPrinterInfo::defaultPrinter().isNull();
}

namespace {

// Points the DC at the printer's pages.
void AttachPrinterDc(CPrinterDC& dc, QPrinter& printer) {
    CPrinterDC::Impl& impl = PrinterDcAccess::Of(dc);
    impl.printer = &printer;
    impl.page = std::make_shared<WindowSurface>(nullptr, false);
    impl.ClearPage();
    AttachDcToSurface(dc, impl.page);
    // GetDeviceCaps LOGPIXELSX/Y then report the printer's resolution, for example 300.
    DcAccess::SetPixelsPerInch(dc, printer.resolution());
    dc.SetPrinting(TRUE);
}

} // namespace

BOOL CreatePrinterDcFor(CPrinterDC& dc, QPrinter& printer) {
    if (!PrinterAvailable(printer)) {
        return FALSE;
    }
    AttachPrinterDc(dc, printer);
    return TRUE;
}

BOOL CreatePreviewDc(CPrinterDC& dc) {
    // The pages are laid out as the printer's, whether or not it can print.
    AttachPrinterDc(dc, ApplicationPrinter());
    // StartDoc reads this flag to start a job that keeps its pages instead of opening the printer.
    PrinterDcAccess::Of(dc).preview = true;
    return TRUE;
}

const std::vector<QImage>& PreviewPagesOf(const CPrinterDC& dc) {
    return PrinterDcAccess::Of(const_cast<CPrinterDC&>(dc)).keptPages;
}

} // namespace ui

CPrinterDC::CPrinterDC() : m_printer(std::make_unique<Impl>()) {}

CPrinterDC::~CPrinterDC() {
    // An open job is aborted, so its painter ends before the DC goes.
    if (m_printer->InJob()) {
        AbortDoc();
    }
}

BOOL CPrinterDC::CreateForApplicationPrinter() {
    return ui::CreatePrinterDcFor(*this, ui::ApplicationPrinter());
}

int CPrinterDC::StartDoc(LPCTSTR docName) {
    Impl& impl = *m_printer;
    // StartDoc fails when no printer is attached or a job is already open, so jobs do not nest.
    if (impl.printer == nullptr || impl.InJob()) {
        return SP_ERROR;
    }
    if (impl.preview) {
        // A preview job starts from an empty page list, so pages from an earlier job on this DC
        // are dropped.
        impl.previewJob = true;
        impl.keptPages.clear();
        impl.pages = 0;
        return 1;
    }
    impl.printer->setDocName(QString::fromUtf8(docName != nullptr ? docName : ""));
    impl.painter = std::make_unique<QPainter>();
    // begin opens the job on the printer. On failure the painter is dropped, so InJob stays false.
    if (!impl.painter->begin(impl.printer)) {
        impl.painter.reset();
        return SP_ERROR;
    }
    impl.pages = 0;
    return 1;
}

int CPrinterDC::StartPage() {
    Impl& impl = *m_printer;
    if (!impl.InJob() || impl.inPage) {
        return SP_ERROR;
    }
    // Each page starts as a blank white image sized to the current paint rectangle.
    impl.ClearPage();
    impl.inPage = true;
    return 1;
}

int CPrinterDC::EndPage() {
    Impl& impl = *m_printer;
    if (!impl.InJob() || !impl.inPage) {
        return SP_ERROR;
    }
    impl.inPage = false;
    if (impl.preview) {
        // copy() separates the kept page from the page image that the next StartPage clears.
        impl.keptPages.push_back(impl.page->Image().copy());
        ++impl.pages;
        return 1;
    }
    // The printer starts on its first page, so newPage is needed only before the second and later
    // pages.
    if (impl.pages > 0 && !impl.printer->newPage()) {
        return SP_ERROR;
    }
    // The whole page image is drawn at the painter's origin, one image for each printed page.
    impl.painter->drawImage(0, 0, impl.page->Image());
    ++impl.pages;
    return 1;
}

int CPrinterDC::EndDoc() {
    Impl& impl = *m_printer;
    if (!impl.InJob() || impl.inPage) {
        return SP_ERROR;
    }
    if (impl.preview) {
        impl.previewJob = false;
        return 1;
    }
    // The painter is released whether or not end succeeds.
    const bool ended = impl.painter->end();
    impl.painter.reset();
    return ended ? 1 : SP_ERROR;
}

int CPrinterDC::AbortDoc() {
    Impl& impl = *m_printer;
    if (!impl.InJob()) {
        return SP_ERROR;
    }
    if (impl.preview) {
        impl.previewJob = false;
        impl.inPage = false;
        impl.keptPages.clear();
        return 1;
    }
    // abort cancels the job on the printer before the painter ends.
    impl.printer->abort();
    impl.painter->end();
    impl.painter.reset();
    impl.inPage = false;
    return 1;
}

int CPrinterDC::GetPageCount() const {
    // Counts the pages finished by EndPage in the current or last job. StartDoc resets it to 0.
    return m_printer->pages;
}
