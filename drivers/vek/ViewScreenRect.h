// CViewScreenRect: the 2D top view of the family-VEK rectangle dialog. A dark
// panel shows the machine's table as a light-blue rounded rectangle with a
// 10 mm grid, rulers along the bottom and the left edge, the scan areas
// (CAreaObjectRect) and the Z-upper-limit handle. Steps map to pixels through
// the view's own scale and origin. Mouse modes, as the dialog's buttons set
// them: 0 select and edit areas, 1 move the view, 2 zoom (a click zooms in
// by 1.5 about the point, a right click out, a dragged rectangle fills the
// view); Shift held at a press moves the view for that drag. Zooming out
// never goes past the first view.
#pragma once

#include "drivers/framework/view/Map2D.h"
#include "drivers/framework/view/OpMark.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "drivers/framework/view/rulers/RulerTicks.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <memory>
#include <string>
#include <vector>

class CAreaObjectRect;
class CRulerLabels;

class CViewScreenRect : public CViewScreenBase {
public:
    enum { MODE_SELECT = 0, MODE_MOVE = 1, MODE_ZOOM = 2 };
    // Icons of the Z-upper-limit handle.
    enum : UINT { IDI_ZUPPER = 27006, IDI_ZUPPER_BLINK = 27007, IDI_ZUPPER_HOVER = 27008 };
    // The table's place in the view: pixels left free on each side (on the
    // left at least; more when the Y ruler's labels need it).
    static constexpr int TABLE_LEFT = 33;
    static constexpr int TABLE_TOP = 12;
    static constexpr int TABLE_RIGHT_GAP = 17;
    static constexpr int TABLE_BOTTOM_GAP = 28;
    // Zoom in never shows one step wider than this many pixels, nor the
    // rulers' finest step wider than LeastScale lets it.
    static constexpr double LEAST_SCALE = 1.0 / 64;

    explicit CViewScreenRect(CWnd* dlg);
    ~CViewScreenRect() override;

    // The panel, the table and its grid.
    void Draw(CDC* dc) override;
    // The areas (the selected one last), the rulers, then the Z handle when
    // the parameters' bZUpper is set.
    void DrawAreas(CDC* dc) override;
    // The base initialisation, then the mapping of the hard clip onto the
    // table's place (equal scales, centred, when the table would otherwise
    // be drawn narrower than it is deep), and the Z handle at ptZUpper. The
    // first drawing moves the table's left edge further right when the Y
    // ruler, in the ruler font, needs more room than TABLE_LEFT leaves.
    BOOL Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param, LPCTSTR firmware,
              BOOL metric) override;
    CAreaObjectBase* CreateAreaObject() override;
    // The base, then the Z handle to ptZUpper.
    BOOL SetParam(CScanParam* param) override;

    int OnLButtonDown(UINT flags, POINT pt, int* changed) override;
    int OnLButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) override;
    void OnLButtonDblClk(UINT flags, POINT pt) override;
    int OnRButtonDown(UINT flags, POINT pt, int* changed) override;
    void OnRButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) override;
    int OnMouseMove(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) override;
    BOOL OnMouseWheel(UINT flags, short delta, POINT screenPt) override;
    BOOL OnSetCursor(POINT pt, UINT hitTest) override;

    // The Z handle's x and y; 0 when there is no handle.
    BOOL GetZUpperPoint(int out[2]) const;
    void SetZUpperPoint(const int pt[2]);
    // Back to the mapping of the first display.
    void ResetZoom();
    // The table and every area laid out again through the mapping.
    void RecalcLayout();
    // The driver sets the Z-upper limit at the handle, at the lowest z1 of
    // all areas, synchronously; then the handle blinks. The driver's result.
    BOOL MeasureZUpperLimit();
    // Has the driver trace area index; 1.
    BOOL IdentifyRect(int index);
    void EnableHandles(BOOL enable);

    int GetMouseMode() const { return m_nMouseMode; }
    void SetMouseMode(int mode) { m_nMouseMode = mode; }
    const tagMAP_2D& GetMap() const { return m_Map; }
    const tagMAP_2D& GetInitialMap() const { return m_MapInit; }
    const RECT& GetTableRect() const { return m_rcTable; }
    CZUpperMark* GetZMark() const { return m_pZMark.get(); }
    CAreaObjectRect* RectArea(int index) const;
    // The rulers along the bottom and the left edge, drawn with XOR; every
    // label lies whole inside the view, clear of the rulers, of the Z
    // handle and, when clearOfPicture, of everything dc shows already
    // (GetRulerLayout tells what was drawn). Each ruler keeps to its side
    // of the other.
    void DrawRulers(CDC* dc, bool clearOfPicture = false);
    // The corner below the X baseline and left of the Y line that the
    // rulers drawn last keep their labels out of.
    const CRect& GetRulerCorner() const { return m_rcRulerCorner; }
    // The selected area's handles and the Z mark, as the rulers' labels
    // are to keep clear of them.
    void AvoidMarks(CRulerLabels& labels) const;
    // The least scale of an axis (0 x, 1 y; steps a pixel) zoom in keeps
    // to: LEAST_SCALE, or more where the gaps between the ticks of the
    // rulers' finest step would otherwise span more than a third of the
    // view's shorter side.
    double LeastScale(int axis) const;

private:
    // A tick of a ruler: its pixel along the ruler and its label.
    struct RulerTick {
        int pixel;
        std::string text;
    };

    // Where the rulers go on the present mapping: the tick step, the X
    // baseline, the Y line and the ticks of each.
    struct RulerFrame {
        RulerStep step;
        int baseY = 0;
        int lineX = 0;
        std::vector<RulerTick> xTicks;
        std::vector<RulerTick> yTicks;
    };
    RulerFrame LayOutRulers(const CRulerLabels& measure) const;

    BOOL IsZUpperOn() const;
    // The mapping of the hard clip onto the table with its left edge at
    // left (a narrower table centred, its left edge no further left), made
    // the first view; RecalcLayout then places the table and areas on it.
    void LayOutTable(int left);
    // The ruler font, made at the first drawing for the screen's resolution.
    void MakeRulerFont(CDC* dc);
    // At the first drawing: the table moved right until the Y ruler's line,
    // ticks and widest label of the first view fit on its left.
    void MakeRoomForRulers(CDC* dc);
    // The unit's step table.
    RulerStepTable StepTable() const;
    // The resolution both rulers' steps keep to: the coarser axis's.
    int RulerResolution() const;
    // The first step of the table longer than the shortest tick step that
    // leaves the labels of both rulers, measured in measure's font, room.
    RulerStep PickStep(const tagMAP_2D& map, const CRulerLabels& measure) const;
    // The ticks of the X (alongX) or Y ruler that lie in or near the view on
    // the mapping, each on the machine step nearest its value; none without
    // a step.
    std::vector<RulerTick> TicksOf(const tagMAP_2D& map, const RulerStep& step, bool alongX) const;
    // The x of the Y ruler's line: the least, or further right when the
    // widest label of the ticks needs more room on its left.
    static int YRulerLineX(const CRulerLabels& labels, const std::vector<RulerTick>& ticks);
    // The scales multiplied by factor (above 1 zooms out), never past the
    // first view nor below LeastScale, and the origin moved so that the
    // pixel about keeps showing the same point: distances from it grow by
    // pixelFactor (1 / factor, written exactly by the caller). When a limit
    // cuts the zoom the origin follows the zoom actually made.
    void ZoomAbout(POINT about, double factor, double pixelFactor);
    void ZoomToBand(const CRect& band);
    // Calls visit(value, index) for the values from + TickSteps(index,
    // step) up to to (step machine steps apart, rounded to whole steps)
    // whose pixel (along x, or y) on the mapping lies in or near the view.
    template <class Visit>
    void ForEachVisibleStep(const tagMAP_2D& map, int from, int to, double step, bool alongX,
                            Visit visit) const;

    int m_nMouseMode = MODE_SELECT;
    int m_nSavedMouseMode = MODE_SELECT;
    tagMAP_2D m_Map;
    tagMAP_2D m_MapInit;
    RECT m_rcTable = {0, 0, 0, 0};
    int m_rcTableModel[4] = {0, 0, 0, 0}; // x left, y top, x right, y bottom in steps
    POINT m_ptDragStart = {0, 0};
    BOOL m_bDragging = 0;
    BOOL m_bRulerRoomMade = 0; // the first drawing has fitted the table to the rulers
    CRect m_rcRulerCorner;
    std::unique_ptr<CZUpperMark> m_pZMark;

protected:
    // The labels' font, made at the first drawing of the rulers.
    CFont m_RulerFont;
};
