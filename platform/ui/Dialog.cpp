/*
 * CDialog turns a dialog template into a top-level Qt window with its controls, then runs it
 * modally in a nested event loop (DoModal) or leaves it open without one (Create). Both paths go
 * through CreateFromTemplate, which uses a template set by SetTemplate or else loads one from the
 * resource module, then creates the window, builds the controls and centres it. OnInitDialog runs
 * before the window is shown and may already call EndDialog. EndDialog records the result and
 * exits the loop through m_pLoop. OK and Cancel clicks reach OnOK and OnCancel through OnCommand,
 * and OnOK validates the fields with UpdateData first.
 */
#include "platform/ui/Dialog.h"

#include "platform/core/Language.h"
#include "platform/core/Resources.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/DialogBuilder.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>

CDialog::CDialog() : m_module(AfxGetResourceModule()) {}

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_nIDTemplate(templateId), m_pParentWnd(parent), m_module(AfxGetResourceModule()) {}

CDialog::~CDialog() {
    // Controls go before the widgets they wrap.
    if (GetWidget() != nullptr) {
        // DestroyWindow is called only while a widget exists, so a dialog that was never created,
        // or that DoModal has already destroyed, is left alone.
        DestroyWindow();
    }
    m_controls.clear();
}

void CDialog::SetTemplate(const DialogTemplate& dialogTemplate) {
    // A template set here is used in preference to loading m_nIDTemplate from the module.
    m_template = std::make_unique<DialogTemplate>(dialogTemplate);
}

QWidget* CDialog::CreateWidget(QWidget* parent) {
    return new DialogWidget(parent);
}

BOOL CDialog::CreateFromTemplate(CWnd* parent, bool modal) {
    if (GetWidget() != nullptr) {
        return FALSE;
    }
    if (!m_template) {
        auto loaded = std::make_unique<DialogTemplate>();
        // On failure m_templateError keeps the loader's message and m_template stays empty, so a
        // later call tries the load again.
        if (!LoadDialogTemplate(m_module.c_str(), m_nIDTemplate, *loaded, m_templateError)) {
            return FALSE;
        }
        m_template = std::move(loaded);
    }
    m_templateError.clear();
    // A null parent keeps the one given to the constructor.
    m_pParentWnd = parent != nullptr ? parent : m_pParentWnd;
    // A dialog is a top-level window owned by its parent's top-level window.
    CWnd* owner = m_pParentWnd != nullptr ? m_pParentWnd->GetTopLevelParent() : nullptr;
    // WS_VISIBLE is removed so that the window appears only after OnInitDialog has run; a dialog
    // is never a child window.
    const DWORD style = m_template->style & ~(WS_VISIBLE | WS_CHILD);
    // The 1×1 rectangle is only a starting size; centring below reads the widget's size after the
    // controls are built.
    if (!CWnd::Create(nullptr, style | WS_POPUP, CRect(0, 0, 1, 1), owner)) {
        return FALSE;
    }
    // Controls left from an earlier window are dropped before the new ones are built.
    m_controls.clear();
    BuildDialogControls(*this, *m_template, m_module, GetResourceLanguage(), m_controls);
    QWidget* widget = GetWidget();
    widget->setWindowModality(modal ? Qt::ApplicationModal : Qt::NonModal);
    // Centre on the owner, or on the screen.
    QRect area = owner != nullptr && owner->GetWidget() != nullptr
                     ? owner->GetWidget()->frameGeometry()
                     : (QGuiApplication::primaryScreen() != nullptr
                            ? QGuiApplication::primaryScreen()->availableGeometry()
                            : QRect(0, 0, 1024, 768));
    QRect frame(QPoint(0, 0), widget->size());
    // With an area of 1920×1080 at the origin and a 400×300 widget, the centre is (959,539) and
    // the top-left becomes (760,390).
    frame.moveCenter(area.center());
    widget->move(frame.topLeft());
    // Resetting the flag stops an EndDialog from an earlier run from ending this one at once.
    m_bEnded = false;
    return TRUE;
}

INT_PTR CDialog::DoModal() {
    if (!CreateFromTemplate(m_pParentWnd, true)) {
        return -1;
    }
    // The result stays -1 if the loop ends without EndDialog being called.
    m_nModalResult = -1;
    // Set up by WM_INITDIALOG; the dialog may have ended there already.
    if (!m_bEnded) {
        OnInitDialog();
    }
    if (!m_bEnded) {
        GetWidget()->show();
        QEventLoop loop;
        // EndDialog exits the loop through this pointer, which is valid only while exec runs.
        m_pLoop = &loop;
        loop.exec(QEventLoop::DialogExec);
        m_pLoop = nullptr;
    }
    const INT_PTR result = m_nModalResult;
    // The window and controls are torn down after each run, but the template stays in m_template
    // for the next DoModal.
    DestroyWindow();
    m_controls.clear();
    return result;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    // An id of 0 keeps the current template id.
    if (templateId != 0) {
        m_nIDTemplate = templateId;
    }
    if (!CreateFromTemplate(parent, false)) {
        return FALSE;
    }
    OnInitDialog();
    if ((m_template->style & WS_VISIBLE) && !m_bEnded && GetWidget() != nullptr) {
        GetWidget()->show();
    }
    return TRUE;
}

void CDialog::EndDialog(int result) {
    m_nModalResult = result;
    m_bEnded = true;
    if (GetWidget() != nullptr) {
        GetWidget()->hide();
    }
    if (m_pLoop != nullptr) {
        // The loop's exit code is not used; the caller reads m_nModalResult.
        static_cast<QEventLoop*>(m_pLoop)->exit(0);
    }
}

BOOL CDialog::UpdateData(BOOL bSaveAndValidate) {
    // FALSE copies member values into the controls; TRUE reads and validates them back into the
    // members.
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
    // When validation fails the dialog stays open.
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

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM) {
    // Only button clicks are handled; FALSE leaves every other notification to default handling.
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
