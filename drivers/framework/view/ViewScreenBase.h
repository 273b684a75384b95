// CViewScreenBase: the drawing area of a scan-area dialog, over the dialog's
// picture control. It owns one area object per scan area of the parameters
// shown (made by the family's CreateAreaObject), draws them and hands them
// the mouse. Points given to the mouse operations (all but the wheel's) are
// relative to the top-left corner of the view rectangle; the wheel's point
// is in screen coordinates.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/view/AreaObjectArray.h"
#include "drivers/framework/view/rulers/RulerLayout.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"
#include "platform/ui/Geometry.h"

class CDC;
class CScanParam;
class CScanParamUIBase;
class CSkavoBaseDrv;
class CWnd;

class CViewScreenBase {
public:
    // dlg: the dialog the view paints on and is invalidated in (not owned).
    explicit CViewScreenBase(CWnd* dlg) : m_pDlg(dlg) {}
    virtual ~CViewScreenBase();
    CViewScreenBase(const CViewScreenBase&) = delete;
    CViewScreenBase& operator=(const CViewScreenBase&) = delete;

    // Paints the background into a device context whose origin is the view
    // rectangle's top-left corner.
    virtual void Draw(CDC* dc) = 0;
    // Paints the area objects (same origin).
    virtual void DrawAreas(CDC* dc);
    // Keeps the mode record, the parameters, the firmware text and the unit
    // flag (none of them owned); the view rectangle becomes the picture
    // control's rectangle in the dialog, 3 pixels in from every side; then
    // SetParam. 1, or 0 when the view cannot be used.
    virtual BOOL Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param,
                      LPCTSTR firmware, BOOL metric);
    virtual CAreaObjectBase* CreateAreaObject() = 0;
    // One area object per area of the parameters, in order.
    virtual BOOL SetParam(CScanParam* param);
    // Every area object attached again to the area of its index; then the
    // selection.
    virtual BOOL UpdateAreas(CScanParam* param, int selected);

    // The mouse: a handler returns non-zero when it took the event, and sets
    // *changed when an area was changed.
    virtual int OnLButtonDown(UINT flags, POINT pt, int* changed);
    virtual int OnLButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed);
    virtual void OnLButtonDblClk(UINT flags, POINT pt);
    virtual int OnRButtonDown(UINT flags, POINT pt, int* changed);
    virtual void OnRButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed);
    virtual int OnMouseMove(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed);
    virtual BOOL OnMouseWheel(UINT flags, short delta, POINT screenPt);
    // Sets the cursor for the point; FALSE leaves it to the dialog.
    virtual BOOL OnSetCursor(POINT pt, UINT hitTest);

    // A new area object for the record, on the hard clip, appended and
    // selected; its index, -1 when it could not be attached.
    int AddArea(const tagSCAN_AREA* area);
    // Deletes the object at index; the one before it becomes selected (the
    // last one when the first was removed). Returns the new selection.
    int RemoveArea(int index);
    void Select(int index);
    int GetSelected() const { return m_aAreas.GetSelected(); }
    int GetAreaCount() const { return static_cast<int>(m_aAreas.GetSize()); }
    // The area record of the object at index; null for no such object.
    const tagSCAN_AREA* GetAreaOf(int index) const;
    // Repaints the view rectangle of the dialog (without erasing).
    void Invalidate();
    // Draw and DrawAreas into an off-screen bitmap, then copied to the view
    // rectangle of dc (the dialog's device context) in one blit.
    void DrawBuffered(CDC* dc);
    void RemoveAll();

    // The driver the view's machine actions go to (not owned) and the scan
    // mode of the dialog; the dialog sets them when it makes the view.
    void SetDriver(CSkavoBaseDrv* driver, int mode) {
        m_pDriver = driver;
        m_nMode = mode;
    }
    CSkavoBaseDrv* GetDriver() const { return m_pDriver; }
    int GetMode() const { return m_nMode; }
    CScanParam* GetParam() const { return m_pParam; }
    const tagSCANMODEINFO* GetModeInfo() const { return m_pModeInfo; }
    BOOL IsMetric() const { return m_bMetric; }

    const CRect& GetViewRect() const { return m_rcView; }
    // Whether a view-relative point lies inside the view.
    bool IsInView(POINT pt) const;
    // The lines and labels of the rulers drawn last (view-relative pixels);
    // empty for a view without rulers.
    const RulerLayout& GetRulerLayout() const { return m_RulerLayout; }

protected:
    // Attaches an area object to the record and the mode's hard clip.
    BOOL AttachArea(CAreaObjectBase* object, const tagSCAN_AREA* area);
    // The rubber band of a zoom drag from start, drawn with XOR on dc (whose
    // origin is the dialog's client origin) clipped to the view: the band to
    // last is drawn again to erase it, then the band to now, each only when
    // it is not empty. Points are view-relative.
    void DrawRubberBand(CDC* dc, POINT start, POINT last, POINT now) const;
    // The rubber band moved from m_ptLast to now on the dialog; m_ptLast = now.
    void TrackRubberBand(POINT start, POINT now);

    CRect m_rcView;
    BOOL m_bMetric = 1;
    CWnd* m_pDlg;
    CAreaObjectArray m_aAreas;
    CScanParam* m_pParam = nullptr;
    const tagSCANMODEINFO* m_pModeInfo = nullptr;
    POINT m_ptLast{0, 0};
    CString m_strFirm;
    CSkavoBaseDrv* m_pDriver = nullptr;
    int m_nMode = 0;
    RulerLayout m_RulerLayout;
};
