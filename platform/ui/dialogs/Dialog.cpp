/*
 * Builds a dialog window and its controls from a DialogTemplate. The template is loaded from the
 * resource module by id unless SetTemplate supplied one. The dialog runs modally in a nested
 * QEventLoop (DoModal) or modelessly (Create); both call CreateFromTemplate, then InitDialog,
 * which runs OnInitDialog and focuses the first tab stop. EndDialog and DestroyWindow leave a
 * running modal loop through m_pLoop, and m_bEnded lets later steps see an early end. UpdateData
 * turns a CDataExchange::Failure into FALSE, which keeps the default OnOK from closing.
 */
#include "platform/ui/dialogs/Dialog.h"

#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/dialogs/DataExchange.h"
#include "platform/ui/qt/DialogBuilder.h"
#include "platform/ui/qt/ModalOwner.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WindowWidgets.h"
#include "platform/ui/qt/WndRegistry.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

// The resource module is taken when the object is made, not when the dialog is shown.
CDialog::CDialog() : m_module(AfxGetResourceModule()) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent), m_module(AfxGetResourceModule()) {}

CDialog::~CDialog() {
    // Controls go before the widgets they wrap.
    if (m_hWnd != nullptr) {
        DestroyWindow();
    }
    m_controls.clear();
}

void CDialog::SetTemplate(const DialogTemplate& dialogTemplate) {
    m_template = std::make_unique<DialogTemplate>(dialogTemplate);
}

BOOL CDialog::CreateFromTemplate(CWnd* parent) {
    if (m_hWnd != nullptr) {
        return FALSE;
    }
    // Loaded once and reused by later creations; on failure, the reason stays in m_templateError.
    if (!m_template) {
        auto loaded = std::make_unique<DialogTemplate>();
        if (!LoadDialogTemplate(m_module.c_str(), m_nIDTemplate, *loaded, m_templateError)) {
            return FALSE;
        }
        m_template = std::move(loaded);
    }
    m_templateError.clear();
    m_pParentWnd = parent != nullptr ? parent : m_pParentWnd;
    // A child template with a parent is a bar inside the parent, at its top left.
    if ((m_template->style & WS_CHILD) != 0 && m_pParentWnd != nullptr) {
        const DWORD style = m_template->style & ~(WS_VISIBLE | WS_POPUP);
        if (!CreateWindowOf(ui::WidgetClass::Plain, nullptr, style, CRect(0, 0, 1, 1), m_pParentWnd,
                            0)) {
            return FALSE;
        }
        m_controls.clear();
        ui::BuildDialogControls(*this, *m_template, m_module, GetResourceLanguage(), m_controls);
        m_bEnded = false;
        return TRUE;
    }
    // A top-level dialog without a parent is owned by the default owner window.
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd : CWnd::FromHandle(ui::DefaultOwner());
    // WS_VISIBLE is dropped, so the dialog appears only through ShowWindow after InitDialog.
    const DWORD style = m_template->style & ~(WS_VISIBLE | WS_CHILD);
    if (!CreateWindowOf(ui::WidgetClass::Dialog, nullptr, style | WS_POPUP, CRect(0, 0, 1, 1),
                        owner, 0)) {
        return FALSE;
    }
    m_controls.clear();
    ui::BuildDialogControls(*this, *m_template, m_module, GetResourceLanguage(), m_controls);
    // Centre on the owner, or on the screen.
    QWidget* widget = ui::WidgetOf(this);
    QWidget* ownerWidget = ui::LookupWidget(ui::OwnerOf(m_hWnd));
    // A 400x300 dialog on a 1920x1080 area gets its top-left at (760, 390). The area 1024x768 is
    // used when there is neither owner nor screen.
    QRect area = ownerWidget != nullptr ? ownerWidget->frameGeometry()
                 : QGuiApplication::primaryScreen() != nullptr
                     ? QGuiApplication::primaryScreen()->availableGeometry()
                     : QRect(0, 0, 1024, 768);
    QRect frame(QPoint(0, 0), widget->size());
    frame.moveCenter(area.center());
    widget->move(frame.topLeft());
    m_bEnded = false;
    return TRUE;
}

void CDialog::InitDialog() {
    // Kept because OnInitDialog may destroy the window; a FALSE result leaves the focus as the
    // override set it.
    const HWND self = m_hWnd;
    if (!OnInitDialog() || !IsWindow(self) || m_bEnded) {
        return;
    }
    QWidget* dialog = ui::WidgetOf(this);
    // Gives the focus to the first widget in the dialog's tab order that takes tab focus and is
    // visible and enabled.
    for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isVisibleTo(dialog) &&
            w->isEnabled() && dialog->isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

CWnd* CDialog::GetTemplateControl(size_t index) const {
    if (index >= m_controls.size() || m_controls[index]->m_hWnd == nullptr) {
        return nullptr;
    }
    return m_controls[index].get();
}

INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate(m_pParentWnd)) {
        return -1;
    }
    // Stays -1 when the dialog is destroyed rather than ended.
    m_nModalResult = -1;
    // Set up by WM_INITDIALOG; the dialog may have ended there already.
    if (!m_bEnded) {
        InitDialog();
    }
    if (!m_bEnded && m_hWnd != nullptr) {
        // The owner is enabled again before the dialog goes, so that it is
        // the window activated next.
        ui::ModalOwner owner(ui::OwnerOf(m_hWnd));
        ShowWindow(SW_SHOW);
        QEventLoop loop;
        // Published so that EndDialog and DestroyWindow can leave the loop.
        m_pLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_pLoop = nullptr;
    }
    const INT_PTR result = m_nModalResult;
    // The window and controls go after every modal run, so each DoModal builds them anew.
    DestroyWindow();
    m_controls.clear();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    if (templateId != 0) {
        m_nIDTemplate = templateId;
    }
    if (!CreateFromTemplate(parent)) {
        return FALSE;
    }
    const HWND self = m_hWnd;
    InitDialog();
    // Shown only when the template asks for WS_VISIBLE. TRUE is returned even if OnInitDialog
    // ended or destroyed the dialog.
    if (IsWindow(self) && (m_template->style & WS_VISIBLE) && !m_bEnded) {
        ShowWindow(SW_SHOW);
    }
    return TRUE;
}

BOOL CDialog::DestroyWindow() {
    if (m_pLoop != nullptr) {
        m_bEnded = true;
        static_cast<QEventLoop*>(m_pLoop)->exit(0);
    }
    return CWnd::DestroyWindow();
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    // Only hidden here: DoModal destroys it after the loop, while a modeless dialog stays hidden
    // until destroyed.
    ShowWindow(SW_HIDE);
    if (m_pLoop != nullptr) {
        static_cast<QEventLoop*>(m_pLoop)->exit(0);
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const CDataExchange::Failure&) {
        return FALSE; // the user has been told; focus is on the control at fault
    }
    return TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK() {
    if (UpdateData(TRUE)) {
        EndDialog(IDOK);
    }
}

void CDialog::OnCancel() {
    EndDialog(IDCANCEL);
}

void CDialog::OnClose() {
    OnCancel();
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
    // The message map first: a dialog may map IDOK and IDCANCEL itself.
    if (CWnd::OnCommand(wParam, lParam)) {
        return TRUE;
    }
    // Only clicks of IDOK or IDCANCEL reach the defaults below.
    if (HIWORD(wParam) != BN_CLICKED) {
        return FALSE;
    }
    switch (LOWORD(wParam)) {
    case IDOK:
        OnOK();
        return TRUE;
    case IDCANCEL:
        OnCancel();
        return TRUE;
    default:
        return FALSE;
    }
}
