// CAreaObjectBase: one scan area as the view screen of a scan-area dialog
// shows and edits it. It keeps its own copy of the area record, whether it is
// the selected area, the dialog that owns the screen and the machine's hard
// clip corners that bound every edit; the families give the drawing and the
// mouse handling. The object never writes into the dialog's parameters: the
// dialog reads the copy back through the screen.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

class CDC;
class CScanParamUIBase;
class CViewScreenBase;
class CWnd;

class CAreaObjectBase {
public:
    // owner: the set-area dialog of the screen (not owned).
    explicit CAreaObjectBase(CWnd* owner) : m_pOwner(owner) {}
    virtual ~CAreaObjectBase();
    CAreaObjectBase(const CAreaObjectBase&) = delete;
    CAreaObjectBase& operator=(const CAreaObjectBase&) = delete;

    // Writes the three values into corner 0 (x1, y1, z1) or 1 (x2, y2, z2)
    // of the copy; nothing is recalculated.
    virtual void SetPoint(int corner, const int pt[3]);
    // Recomputes what is derived from the area (screen rectangle, marks).
    virtual void Recalc() = 0;
    // Keeps the clip corners (HardClip x2, y2, z2 and x1, y1, z1; not owned)
    // and a copy of the record's own nSize bytes, then Recalc. A record of
    // no valid size is refused, and a copy that cannot be allocated is
    // reported; the old copy stays in both cases. FALSE then.
    virtual BOOL Attach(const tagSCAN_AREA* area, const int* clipMax, const int* clipMin);
    virtual void Reset() {}
    virtual void Draw(CDC*) {}
    // The mouse, in points relative to the screen's view rectangle. A
    // handler returns non-zero when it took the event, and sets *redraw to 1
    // when it changed the area.
    virtual int OnLButtonDown(UINT, const POINT&, int*) { return 0; }
    virtual void OnLButtonUp(UINT, const POINT&, CScanParamUIBase*, int*) {}
    virtual int OnMouseMove(UINT, const POINT&, CScanParamUIBase*, int*) { return 0; }
    virtual void OnLButtonDblClk(UINT, const POINT&, CViewScreenBase*) {}
    virtual int OnSetCursor(const POINT&, int) { return 0; }

    // The area copy; null before the first Attach.
    const tagSCAN_AREA* GetArea() const { return m_pArea; }
    BOOL IsSelected() const { return m_bSelected; }
    void SetSelected(BOOL selected) { m_bSelected = selected; }

    // Largest area record accepted (the family-QRN areas carry a third point).
    static constexpr int MAX_AREA_SIZE = 256;

protected:
    // The copy is at least a whole tagSCAN_AREA (zeros after a shorter
    // record), so both corners can always be read and written.
    tagSCAN_AREA* m_pArea = nullptr;
    BOOL m_bSelected = 0;
    CWnd* m_pOwner;
    const int* m_pClipMax = nullptr;
    const int* m_pClipMin = nullptr;
    POINT m_ptLast{0, 0}; // last mouse position of a drag
};
