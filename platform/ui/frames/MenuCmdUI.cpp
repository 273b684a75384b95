#include "platform/ui/frames/MenuCmdUI.h"

void CMenuCmdUI::ApplyEnable(BOOL bOn) {
    m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : MF_GRAYED));
}

void CMenuCmdUI::ApplyCheck(int nCheck) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck != 0 ? MF_CHECKED : 0));
}

void CMenuCmdUI::ApplyRadio(BOOL bOn) {
    m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | MF_RADIOCHECK | (bOn ? MF_CHECKED : 0));
}

void CMenuCmdUI::ApplyText(LPCTSTR text) {
    const UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
    m_pMenu->ModifyMenu(m_nIndex, MF_BYPOSITION | (state & (MF_GRAYED | MF_CHECKED)), m_nID, text);
}
