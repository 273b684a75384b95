// CAreaObjectRect: one area of a plane scan in the 2D table view of the
// family-VEK rectangle dialog. It draws the area as a filled rectangle; a
// click selects it, dragging its inside moves it, eight resize handles
// resize it; eight identify handles (the corners and a movable point on each
// edge) send the head there on a double-click. Edits stay inside the mode's
// hard clip and keep the edit logic's minimum extent; they change only the
// object's own copy of the area, which the dialog reads back.
#pragma once

#include "drivers/framework/view/AreaObjectBase.h"
#include "drivers/framework/view/Map2D.h"
#include "drivers/framework/view/OpMark.h"

class CAreaObjectRect : public CAreaObjectBase {
public:
    // Hit codes: 0-7 the resize handles, 8-15 the identify handles (8 +
    // their index), HIT_INSIDE the area, HIT_NONE nothing.
    enum { HIT_IDENTIFY = 8, HIT_INSIDE = 16, HIT_NONE = 17 };
    // Handle indices (resize and identify alike), clockwise from the top right.
    enum { NE = 0, E, SE, S, SW, W, NW, N, HANDLE_COUNT };
    static constexpr int HANDLE_SIZE = 10;

    // map: the screen's step-to-pixel mapping (not owned).
    CAreaObjectRect(CWnd* owner, const tagMAP_2D* map);
    ~CAreaObjectRect() override;

    // The screen rectangle, corners and handles from the area and the map.
    void Recalc() override;
    // The whole hard clip, the identify handles back at the edges' middles.
    void Reset() override;
    void Draw(CDC* dc) override;
    int OnLButtonDown(UINT flags, const POINT& pt, int* redraw) override;
    void OnLButtonUp(UINT flags, const POINT& pt, CScanParamUIBase* ui, int* redraw) override;
    int OnMouseMove(UINT flags, const POINT& pt, CScanParamUIBase* ui, int* redraw) override;
    // On an identify handle of the selected area: the head goes there (the
    // screen's driver and mode); a failure is reported with string 147.
    void OnLButtonDblClk(UINT flags, const POINT& pt, CViewScreenBase* screen) override;
    int OnSetCursor(const POINT& pt, int hitTest) override;

    void GetRect(RECT* rect) const { *rect = m_rcScreen; }
    // The hit code of a screen point (squares and rectangles include their
    // left and top edges, exclude their right and bottom).
    int HitTest(int x, int y) const;
    // Has the screen's driver trace the rectangle {x1, y2, x2, y1}; 1.
    BOOL IdentifyRect(CViewScreenBase* screen);
    void EnableHandles(BOOL enable) { m_bHandles = enable; }
    BOOL AreHandlesEnabled() const { return m_bHandles; }

    const COpMarkArray& GetResizeMarks() const { return m_ResizeMarks; }
    const COpMarkArray& GetIdentifyMarks() const { return m_IdentifyMarks; }
    int GetHit() const { return m_nHit; }
    // Positions of the edge identify handles along their edges, 0 at x1 (y1), 1 at x2 (y2).
    double m_fIdentN = 0.5;
    double m_fIdentS = 0.5;
    double m_fIdentW = 0.5;
    double m_fIdentE = 0.5;

private:
    void RebuildResizeMarks();
    void PlaceIdentifyMarks();
    // Handle of the hit code's identify handle moved along its edge by the
    // pixel delta; the area stays as it is.
    void DragIdentifyHandle(int dx, int dy);
    // The area's corners moved by a resize handle.
    void DragResizeHandle(int dx, int dy, CScanParamUIBase* ui);
    // The whole area moved by the pixel delta, kept inside the hard clip.
    void DragArea(int dx, int dy);
    // The clamp of a dragged x (axis 0) or y (1): the edit logic's, or the
    // hard clip without one.
    int ClampDrag(int value, int axis, CScanParamUIBase* ui) const;
    void WriteCorners(const tagSCAN_AREA& box, bool corner0, bool corner1);

    COpMarkArray m_ResizeMarks;
    COpMarkArray m_IdentifyMarks;
    RECT m_rcScreen = {0, 0, 0, 0};
    int m_nHit = HIT_NONE;
    POINT m_ptCorner0 = {0, 0};
    POINT m_ptCorner1 = {0, 0};
    const tagMAP_2D* m_pMap;
    BOOL m_bKeepIdentFractions = 1;
    BOOL m_bHandles = 1;
};
