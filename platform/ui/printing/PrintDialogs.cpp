/*
 * Runs the toolkit's print and page setup dialogs modally on the application printer, so the
 * settings the user accepts stay on that printer for later jobs. A CPrintDialog takes its mode in
 * the constructor and its page limits from SetPageLimits before DoModal. After IDOK, GetFromPage
 * and GetToPage hold the chosen range.
 */
#include "platform/ui/printing/PrintDialogs.h"

#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/qt/ApplicationPrinter.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QDialogButtonBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPushButton>

CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, CWnd* parent)
    : m_bSetupOnly(bPrintSetupOnly), m_pParent(parent) {}

void CPrintDialog::SetPageLimits(UINT minPage, UINT maxPage) {
    m_nMinPage = minPage;
    m_nMaxPage = maxPage;
}

INT_PTR CPrintDialog::DoModal() {
    ui::EnsureQtApplication();
    QPrinter& printer = ui::ApplicationPrinter();
    QPrintDialog dialog(&printer, ui::TopLevelWidgetOf(m_pParent));
    if (m_bSetupOnly) {
        // In setup-only mode only print-to-file is set as an option, so no page range is offered.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile);
        CString title;
        title.LoadString(AFX_IDS_PRINT_SETUP);
        dialog.setWindowTitle(QString::fromUtf8(static_cast<LPCTSTR>(title)));
        // It only chooses the printer: its confirm button is the common OK,
        // not the toolkit's Print.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                ok->setText(
                    QString::fromUtf8(static_cast<LPCTSTR>(LoadStringResource(AFX_IDS_MSGBOX_OK))));
            }
        }
    } else {
        // The limits come from SetPageLimits. The defaults 1 and 0xFFFF give a range of 1 to
        // 65535.
        dialog.setMinMax(static_cast<int>(m_nMinPage), static_cast<int>(m_nMaxPage));
        // The page-range choice is offered only when a maximum other than the default 0xFFFF was
        // set.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, m_nMaxPage != 0xFFFF);
    }
    // On cancel, m_nFromPage and m_nToPage keep their old values, which are 0 on a fresh dialog.
    if (dialog.exec() != QDialog::Accepted) {
        return IDCANCEL;
    }
    // Any choice other than a page range reports the whole limits. For example, limits 1 to 5 with
    // All chosen give 1 to 5.
    const bool range = printer.printRange() == QPrinter::PageRange;
    m_nFromPage = range ? static_cast<UINT>(printer.fromPage()) : m_nMinPage;
    m_nToPage = range ? static_cast<UINT>(printer.toPage()) : m_nMaxPage;
    return IDOK;
}

INT_PTR CPageSetupDialog::DoModal() {
    ui::EnsureQtApplication();
    QPageSetupDialog dialog(&ui::ApplicationPrinter(), ui::TopLevelWidgetOf(m_pParent));
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}
