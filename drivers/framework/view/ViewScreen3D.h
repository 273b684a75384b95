// CViewScreen3D: the 3D head preview of the scan-area dialogs. An
// orthographic camera (main transform) looks at the area objects' model
// points; a second transform turns only the X/Y/Z axis symbol in the lower
// left corner. The mouse turns (family Rotate), moves or zooms the picture;
// FitView fits it to the areas, SetTopView chooses the top or front view.
// Degenerate bounds (a single point, a flat set) get a small extent instead
// of a division by zero, so the camera always stays usable.
#pragma once

#include "drivers/framework/view/AreaObject3D.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <memory>

class C3DTransform;
class C3DSoftTransform;
class CRulerLabels;
struct RulerStepTable;

// Mouse modes of the 3D view, as the dialogs' Rotate, Move and Zoom buttons set them.
enum { VIEW3D_ROTATE = 0, VIEW3D_MOVE = 1, VIEW3D_ZOOM = 2 };

class CViewScreen3D : public CViewScreenBase {
public:
    // Zoom factors of a click, a right click and a wheel step.
    static constexpr float CLICK_ZOOM = 1.5f;
    static constexpr float RIGHT_CLICK_ZOOM = 0.6666667f;
    static constexpr float WHEEL_ZOOM = 1.1f;
    // How far the picture zooms from the fitted view: in up to 1000 times,
    // where a machine step (1/1016 inch) of a machine some inches wide
    // spans tens of pixels, finer than anything an area holds, while the
    // machine's pixel coordinates stay in the hundreds of thousands, far
    // within what the camera's floats and the pixels' integers hold; out
    // to a tenth, where the machine is a mark of a few pixels. A family
    // view zooms in less where its ruler's finest step would leave too few
    // ticks in the view (MostZoomIn).
    static constexpr float MOST_ZOOM_IN = 1000.0f;
    static constexpr float MOST_ZOOM_OUT = 10.0f;

    explicit CViewScreen3D(CWnd* dlg);
    ~CViewScreen3D() override;

    // A white view.
    void Draw(CDC* dc) override;
    // The axis symbol; family views draw their areas and add to it.
    void DrawAreas(CDC* dc) override;
    // The X/Y/Z axis symbol in the lower left corner: a line for each axis
    // not pointing at the viewer, its letter beyond the line's end. A letter
    // is written on the colour most of its cell shows, so that no line of
    // the picture under it (an area's border) crosses it.
    void DrawAxes(CDC* dc);
    // The lines and letters of the axis symbol drawn last (view-relative
    // pixels; each letter's tick is the end of its axis).
    const RulerLayout& GetAxisLayout() const { return m_AxisLayout; }
    // The ruler labels keep clear of the axis symbol's lines and letters,
    // which are drawn after them.
    void AvoidAxes(CRulerLabels& labels);
    // Makes the two transforms, builds every area object's lists, places the
    // camera on the areas' model bounds and projects the areas. 0 when the
    // transforms cannot be made, a list cannot be built, or there are no
    // bounds.
    BOOL Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param, LPCTSTR firmware,
              BOOL metric) override;
    // Rebuilds and projects every area object's area list, then the base update.
    BOOL UpdateAreas(CScanParam* param, int selected) override;

    int OnLButtonDown(UINT flags, POINT pt, int* changed) override;
    int OnLButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) override;
    void OnRButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) override;
    int OnMouseMove(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) override;
    BOOL OnMouseWheel(UINT flags, short delta, POINT screenPt) override;
    BOOL OnSetCursor(POINT pt, UINT hitTest) override;

    // Projects every 3D area object through the transform.
    virtual void TransformAreas(C3DTransform* transform);
    // Turns the camera for a mouse move from last to now (rotate mode).
    virtual void Rotate(C3DTransform* transform, const POINT* last, const POINT* now) = 0;
    // Fits the camera to the areas' eye-space bounds; 0 without bounds.
    virtual BOOL FitView();
    virtual void SetTopView(BOOL top);

    // Brings the picture under pixel from to pixel to (view-relative pixels).
    void PanPixels(POINT from, POINT to);
    // Zooms both transforms by factor about the pixel, which keeps showing
    // the same point; the zoom stops at its limits.
    void ZoomAbout(POINT pt, float factor);
    // Zooms both transforms by factor about the middle of the view, as far
    // as the limits let it.
    void ZoomBy(float factor);
    // The zoom from the fitted view: the fitted window's height over the
    // present one's (above 1 zoomed in).
    float GetZoom() const;
    // The most zoom in from the fitted view; MOST_ZOOM_IN here.
    virtual float MostZoomIn() const;
    // The union of the area objects' model (eye-space) bounds; FALSE for none.
    BOOL GetModelBounds(float min[3], float max[3]);
    BOOL GetViewBounds(float min[3], float max[3]);
    // The centre of the view (of the camera's viewport), view-relative.
    POINT ViewCentre() const;

    int GetMouseMode() const { return m_nMouseMode; }
    void SetMouseMode(int mode) { m_nMouseMode = mode; }
    BOOL IsTopView() const { return m_bTopView; }
    C3DTransform* GetTransform() const;
    C3DTransform* GetAxisTransform() const;

protected:
    // Lays out the axis symbol (GetAxisLayout) without drawing it.
    void LayOutAxes();
    // The 3D area object at index; null for an object of another kind.
    CAreaObject3D* Area3D(int index) const;
    // Moves the window of both transforms by (dx, dy) in eye space.
    void ShiftWindow(float dx, float dy);
    // The eye-space x and y shown at a view-relative pixel.
    void EyePointAt(POINT pt, float eye[2]) const;
    // The factor, as near to the one asked as the zoom limits allow.
    float LimitedZoom(float factor) const;
    // The screen movement, in fractional pixels (y down), from one model
    // point to another through the transform (orthographic: the same
    // anywhere).
    static void PixelDelta(const C3DTransform& transform, const float from[3], const float to[3],
                           double delta[2]);
    // The most zoom in from the fitted view for a ruler that ticks the
    // steps of the table on an axis of the resolution, an inch of it running
    // from the model's origin to inch through the transform: where the
    // longest gap between the ticks of its finest step spans
    // kFinestTickGapOfView of the view's shorter side (RulerTicks.h), within
    // 1 and MOST_ZOOM_IN. A view zoomed no further shows two ticks on any
    // stretch of the ruler twice that long.
    float RulerZoomLimit(const C3DTransform& transform, const float inch[3],
                         const RulerStepTable& table, int resolution) const;

    float m_ptEye0[3] = {0, 0, 0};
    float m_vUp0[3] = {0, 0, 0};
    BOOL m_bTopView = 0;
    int m_nMouseMode = VIEW3D_ROTATE;
    int m_nSavedMouseMode = VIEW3D_ROTATE;
    POINT m_ptDragStart{0, 0};
    BOOL m_bDragging = 0;
    // The height of the camera's window in the fitted view (model units):
    // the zoom limits are taken from it.
    float m_fFitHeight = 0.0f;
    CFont m_Font;
    RulerLayout m_AxisLayout;
    std::unique_ptr<C3DSoftTransform> m_pTransform;
    std::unique_ptr<C3DSoftTransform> m_pAxisTransform;
};
