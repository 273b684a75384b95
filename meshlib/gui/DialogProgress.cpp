/*
 * Sends each progress call to the dialog when Create could make one, and otherwise to the headless
 * progress, which Create resets to position 0 first.
 */
#include "meshlib/gui/DialogProgress.h"

#include "meshlib/gui/MeshProgressDlg.h"

CDialogProgress::CDialogProgress() = default;

CDialogProgress::~CDialogProgress() = default;

BOOL CDialogProgress::Create() {
    m_headless.Create();
    m_pDialog = std::make_unique<CProgressDlg>();
    // A dialog that fails to open is dropped, so Create still returns TRUE and the run continues
    // on the headless position.
    if (!m_pDialog->Create(nullptr))
        m_pDialog.reset();
    return TRUE;
}

void CDialogProgress::DestroyWindow() {
    if (m_pDialog != nullptr)
        m_pDialog->DestroyWindow();
}

void CDialogProgress::CheckCancel() {
    if (m_pDialog != nullptr)
        m_pDialog->CheckCancel();
}

int CDialogProgress::GetPos() {
    return m_pDialog != nullptr ? m_pDialog->GetPos() : m_headless.GetPos();
}

void CDialogProgress::SetPos(int nPos) {
    if (m_pDialog != nullptr)
        m_pDialog->SetPos(nPos);
    else
        m_headless.SetPos(nPos);
}
