// The main frame's toolbars: the standard toolbar with the Scan button
// (StdToolBar.h), the edit/select toolbar and the view toolbar. Each is made
// from the toolbar resource of its bar id, titled with the text after '\n'
// of that id's string, and docked at the top.
#pragma once

#include "platform/ui/FrameWnd.h"
#include "platform/ui/ToolBar.h"

// Creates, loads, titles and docks a bar of the main frame; FALSE on failure.
BOOL CreateFrameToolBar(CToolBar& bar, CFrameWnd* pFrame, UINT nID);

class CEditViewToolBar : public CToolBar {
public:
    BOOL Create(CFrameWnd* pFrame);
};

class CViewToolBar : public CToolBar {
public:
    BOOL Create(CFrameWnd* pFrame);
};
