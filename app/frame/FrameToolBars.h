// The main frame's toolbars: the standard toolbar with the Scan button
// (StdToolBar.h), the edit/select toolbar and the view toolbar. Each is made
// from the toolbar resource of its bar id, titled with the text after '\n'
// of that id's string, and docked at the top. Over every one of them the
// mouse shows the program's hand cursor (resource 1011).
#pragma once

#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/frames/ToolBar.h"

constexpr UINT IDC_TOOLBAR_HAND = 1011;

// A toolbar of the main frame: the hand cursor over all of it.
class CFrameToolBar : public CToolBar {
protected:
    BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) override;
};

// Creates, loads, titles and docks a bar of the main frame; FALSE on failure.
BOOL CreateFrameToolBar(CToolBar& bar, CFrameWnd* pFrame, UINT nID);

class CEditViewToolBar : public CFrameToolBar {
public:
    BOOL Create(CFrameWnd* pFrame);
};

class CViewToolBar : public CFrameToolBar {
public:
    BOOL Create(CFrameWnd* pFrame);
};
