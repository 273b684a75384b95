// CAreaObject3DVEK: what the family-VEK areas of the 3D head preview share:
// the Z-upper-limit handle (a CZUpperMark) with its hit test, its dragging
// and its double-click, which measures the Z-upper limit on the machine at
// the handle (a worker of MachineJobs, one at a time in the library). The
// handle is drawn only on the selected area, in the front view, while the
// parameters have the Z-upper limit on; the screen tells the area those
// states before it draws (SetViewState). The planar and rotary areas derive
// from it and create the handle in their Recalc.
#pragma once

#include "drivers/framework/view/AreaObject3DMachine.h"
#include "drivers/framework/view/OpMark.h"

#include <memory>

class CAreaObject3DVEK : public CAreaObject3DMachine {
public:
    // Hit codes: the Z handle, and nothing (planar areas add 0-3, their
    // identify corners).
    enum { HIT_ZMARK = 4, HIT_NONE = 5 };
    // The Z handle's side and its icons: normal, blinking, under the pointer.
    static constexpr int ZMARK_SIZE = 16;
    enum : UINT { IDI_ZMARK = 2008, IDI_ZMARK_BLINK = 27007, IDI_ZMARK_HOVER = 2009 };

    using CAreaObject3DMachine::CAreaObject3DMachine;
    ~CAreaObject3DVEK() override;

    // On the Z handle while it is under the pointer: the drag starts.
    int OnLButtonDown(UINT flags, const POINT& pt, int* redraw) override;
    // The end of a drag of the Z handle.
    void OnLButtonUp(UINT flags, const POINT& pt, CScanParamUIBase* ui, int* redraw) override;
    // On the Z handle of the selected area (drawn or not): StartZUpperQuery.
    void OnLButtonDblClk(UINT flags, const POINT& pt, CViewScreenBase* screen) override;
    // The arrow over the Z handle of the selected area.
    int OnSetCursor(const POINT& pt, int hitTest) override;
    // The lists, then the Z handle's screen point.
    void TransformVertices(C3DTransform* camera) override;
    // The Z handle, when it is to be seen (see the header comment).
    void Draw3D(CDC* dc, const tagSCANMODEINFO* mode) override;
    // HIT_ZMARK in the Z handle's hit square, else HIT_NONE.
    virtual int HitTest(int x, int y) const;

    // What the screen shows: the front view (not the top view), and whether
    // the parameters have the Z-upper limit on.
    void SetViewState(BOOL frontView, BOOL zUpperOn) {
        m_bFrontView = frontView;
        m_bZUpperOn = zUpperOn;
    }
    // The Z handle to (x, y) at the area's z2; the owner dialog then reads it
    // into its parameters (ApplyViewToParam of the family's 3D dialogs).
    void SetZUpperPoint(const int pt[2]);
    // The Z handle's x and y in steps; 0 without a handle.
    BOOL GetZUpperPoint(int out[2]) const;
    // Measures the Z-upper limit at the Z handle on the screen's driver
    // (mode and driver of the screen; the owner dialog hears of the end).
    // While a measurement runs, message 150 and nothing else. 1.
    BOOL StartZUpperQuery(CViewScreenBase* screen);

    CZUpperMark* GetZMark() const { return m_pZMark.get(); }

protected:
    // Creates the Z handle at the point, with the model matrix (row-major
    // for row vectors; null: the identity), when there is none yet.
    void CreateZMark(const int pt[3], const float model[16] = nullptr);
    // Shared by the families' mouse moves with the left button down: the Z
    // handle dragged by the pixel offset; 1 when it was being dragged.
    int DragZMark(const POINT& pt, int dx, int dy);
    // Without a button: the Z handle's hover state from the hit code; 1
    // when the handle is under the pointer.
    int HoverZMark(int hit);
    BOOL ZMarkShown() const { return IsSelected() && m_bFrontView && m_bZUpperOn; }

    std::unique_ptr<CZUpperMark> m_pZMark;
    BOOL m_bFrontView = 1;
    BOOL m_bZUpperOn = 0;
};
