// Tooltips: texts shown when the mouse rests on a tool, a rectangle of a
// window (in its client coordinates) or the whole window. The tip shows where
// the toolkit notices the mouse resting, so the messages of the tool windows
// need not be relayed to it; tips show whether or not the window is active.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

#include <memory>

class CWnd;

class CToolTipCtrl {
public:
    CToolTipCtrl();
    ~CToolTipCtrl();
    CToolTipCtrl(const CToolTipCtrl&) = delete;
    CToolTipCtrl& operator=(const CToolTipCtrl&) = delete;

    BOOL Create(CWnd* parent);
    // A tool: the rectangle of window (nullptr: all of it) with an id to find
    // it again. Adding a tool of the same window and id replaces it. The
    // second form takes the text from the module's string table.
    BOOL AddTool(CWnd* window, LPCTSTR text, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    BOOL AddTool(CWnd* window, UINT textId, LPCRECT rect = nullptr, UINT_PTR toolId = 0);
    void DelTool(CWnd* window, UINT_PTR toolId = 0);
    void SetToolRect(CWnd* window, UINT_PTR toolId, LPCRECT rect);
    void UpdateTipText(LPCTSTR text, CWnd* window, UINT_PTR toolId = 0);
    int GetToolCount() const;
    // While inactive no tip shows.
    void Activate(BOOL bActivate);

    // The tools, known only inside the layer.
    struct Impl;

private:
    std::unique_ptr<Impl> m_impl;
};
