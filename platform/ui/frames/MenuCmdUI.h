// The state of one menu item through the command route: what a frame hands
// the update handlers when a pop-up opens. A handler that changes the menu
// around its item (the recent-file list) moves m_nIndex to the last item it
// put in, so that the update goes on after them.
#pragma once

#include "platform/core/CmdTarget.h"
#include "platform/ui/frames/Menu.h"

class CMenuCmdUI : public CCmdUI {
public:
    explicit CMenuCmdUI(CMenu* menu) : m_pMenu(menu) {}

    CMenu* m_pMenu;

protected:
    void ApplyEnable(BOOL bOn) override;
    void ApplyCheck(int nCheck) override;
    void ApplyRadio(BOOL bOn) override;
    void ApplyText(LPCTSTR text) override;
};
