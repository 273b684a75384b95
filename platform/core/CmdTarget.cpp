/*
 * Runs a command through the message map and brings a command's item up to date. DoUpdate first
 * sends an update request. If no handler answers it and none changed the enabled state, DoUpdate
 * sends the command again with a handler-info record as a probe. The item is then enabled exactly
 * when some object would handle the command.
 */
#include "platform/core/CmdTarget.h"

#include <utility>

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) {
    return DispatchMapEntry(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CCmdTarget::DispatchMapEntry(UINT nID, int nCode, void* pExtra,
                                  AFX_CMDHANDLERINFO* pHandlerInfo) {
    for (auto it = m_messageMap.rbegin(); it != m_messageMap.rend(); ++it) {
        // Ranges are inclusive: an entry 100..104 matches both id 100 and id 104.
        if (it->code != nCode || nID < it->first || nID > it->last) {
            continue;
        }
        // A probe only records the target; no handler runs.
        if (pHandlerInfo != nullptr) {
            pHandlerInfo->pTarget = this;
            return TRUE;
        }
        CCmdUI* pCmdUI = nCode == CN_UPDATE_COMMAND_UI ? static_cast<CCmdUI*>(pExtra) : nullptr;
        if (pCmdUI != nullptr) {
            pCmdUI->m_bContinueRouting = FALSE;
        }
        // A copy: the handler may delete this object (a window closing itself).
        const auto call = it->call;
        call(nID, pExtra);
        // An update request counts as handled unless its handler called ContinueRouting; in that
        // case FALSE makes the caller pass it on.
        return pCmdUI == nullptr || !pCmdUI->m_bContinueRouting;
    }
    return FALSE;
}

void CCmdTarget::AddEntry(int code, UINT first, UINT last, std::function<void(UINT, void*)> call) {
    m_messageMap.push_back(Entry{code, first, last, std::move(call)});
}

void CCmdUI::Enable(BOOL bOn) {
    ApplyEnable(bOn);
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck) {
    ApplyCheck(nCheck);
}

void CCmdUI::SetRadio(BOOL bOn) {
    ApplyRadio(bOn);
}

void CCmdUI::SetText(LPCTSTR text) {
    ApplyText(text != nullptr ? text : "");
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL bDisableIfNoHandler) {
    if (m_nID == 0 || target == nullptr) {
        return TRUE; // separators and items without a route are left alone
    }
    // Cleared so that the check below can see whether the update handler called Enable.
    m_bEnableChanged = FALSE;
    const BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (!handled && bDisableIfNoHandler && !m_bEnableChanged) {
        AFX_CMDHANDLERINFO info;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
