// CView: a window that shows a document. Paints go through OnPrepareDC and
// OnDraw; document changes arrive as OnUpdate with a hint; the first update
// is OnInitialUpdate; printing brackets its pages with OnBeginPrinting and
// OnEndPrinting.
#pragma once

#include "platform/ui/Wnd.h"

class CObject;
struct CPrintInfo;

class CView : public CWnd {
public:
    // By default the update with hint 0.
    virtual void OnInitialUpdate();
    // By default the whole window is invalidated.
    virtual void OnUpdate(CView* sender, LPARAM hint, CObject* hintObject);
    virtual void OnDraw(CDC* dc) = 0;
    virtual void OnPrepareDC(CDC* dc);
    virtual void OnBeginPrinting(CDC* dc, CPrintInfo* info);
    virtual void OnEndPrinting(CDC* dc, CPrintInfo* info);

protected:
    // Paints with a paint DC through OnPrepareDC and OnDraw.
    void OnPaint() override;
};
