// Operation marks: the small handles that the area objects of the scan-area
// views put on an area. A mark knows its position in machine steps, its
// point and hit square on the screen (through the 2D mapping of a table view
// or the camera of a 3D view), how it draws itself in its states, and two
// machine actions: a short blink and moving the head to the mark. The area
// objects decide when a mark is hit, hovered, dragged or double-clicked.
//
// COpMark
//   CZUpperMark                 the Z-upper-limit handle (an icon)
//   CResizeMark and N S E W NE NW SE SW   the eight resize handles of a rectangle
//   CIdentifyMark               handles that send the head to a point
//     CIdentifyMarkCorner, CIdentifyMarkHoriz (N, S), CIdentifyMarkVert (E, W)
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/view/Map2D.h"
#include "platform/core/Types.h"
#include "platform/core/collections/PtrArray.h"
#include "platform/ui/Geometry.h"

#include <memory>

class C3DTransform;
class CBitmap;
class CCallbackTimer;
class CDC;
class CViewScreenBase;

class COpMark {
public:
    // How long Blink shows a mark in its blink state.
    static constexpr UINT BLINK_MS = 500;

    // A mark of a 3D view: its point is projected through the camera, with
    // the mode record's resolution turning steps into inches.
    COpMark(C3DTransform* transform, const tagSCANMODEINFO* modeInfo);
    // A mark of a 2D view on the view's mapping (not owned).
    explicit COpMark(const tagMAP_2D* map);
    virtual ~COpMark();
    COpMark(const COpMark&) = delete;
    COpMark& operator=(const COpMark&) = delete;

    // m_pt = pt, then Recalc.
    virtual void SetPoint(const int pt[3]);
    virtual void Draw(CDC* dc) = 0;

    // Recomputes m_ptScreen and m_rcHit from m_pt.
    void Recalc();
    // Whether a screen point lies in the hit square (its left and top edges
    // included, right and bottom excluded).
    BOOL HitTest(POINT pt) const;
    // Shows the mark blinking for BLINK_MS: m_bBlink set and the view
    // repainted now, cleared and repainted again by a timer of the GUI
    // thread. Deleting the mark stops the timer, so the mark may go at any
    // time; the view must outlive the mark.
    void Blink(CViewScreenBase* view);
    // Blink, then the view's driver moves the head to m_pt in the scan mode;
    // the driver's result (FALSE without a driver).
    BOOL MoveSensorHere(int mode, CViewScreenBase* view);

    int m_pt[3] = {0, 0, 0};   // position x, y, z in steps
    POINT m_ptScreen = {0, 0}; // in view pixels
    RECT m_rcHit = {0, 0, 0, 0};
    BOOL m_bDrag = 0;
    BOOL m_bHover = 0;
    BOOL m_bBlink = 0;
    // Which point of the hit square m_ptScreen is: 0 top-left, 1 top-centre,
    // 2 top-right, 3 middle-left, 4 centre, ... 8 bottom-right.
    int m_nAnchor = 4;
    int m_nSize = 16; // side of the hit square in pixels
    const tagMAP_2D* m_pMap2D = nullptr;
    C3DTransform* m_pTransform = nullptr;
    const tagSCANMODEINFO* m_pModeInfo = nullptr;
    // Model matrix of the area, row-major for row vectors (x' = x m00 + y m10
    // + z m20 + m30): a surface's rotation in planar mode.
    float m_matModel[16];

protected:
    // The point in steps as a model point in inches, through m_matModel.
    void ModelPoint(const int steps[3], float out[3]) const;

private:
    std::unique_ptr<CCallbackTimer> m_pBlinkTimer;
};

// The Z-upper-limit handle: one of three icons by state.
class CZUpperMark : public COpMark {
public:
    using COpMark::COpMark;

    // Blink icon while blinking, else the hover icon under the cursor, else
    // the normal one; drawn with its top-left corner at the screen point
    // less m_nSize either way (a 32-pixel icon centred for size 16).
    void Draw(CDC* dc) override;
    // Moves the handle by a screen offset: a 2D view maps the new screen
    // point back to steps (not clamped); a 3D view turns the move into a
    // model displacement in the plane of the view and clamps the point to
    // the hard clip. z stays.
    void MoveBy(int dx, int dy);
    void MoveBy(const int delta[2]) { MoveBy(delta[0], delta[1]); }

    UINT m_nIconNormal = 0;
    UINT m_nIconBlink = 0;
    UINT m_nIconHover = 0;
};

// A resize handle of a rectangle: its bitmap centred in the hit square.
class CResizeMark : public COpMark {
public:
    using COpMark::COpMark;
    void Draw(CDC* dc) override;
};

class CResizeMarkN : public CResizeMark {
    using CResizeMark::CResizeMark;
};
class CResizeMarkS : public CResizeMark {
    using CResizeMark::CResizeMark;
};
class CResizeMarkE : public CResizeMark {
    using CResizeMark::CResizeMark;
};
class CResizeMarkW : public CResizeMark {
    using CResizeMark::CResizeMark;
};
class CResizeMarkNE : public CResizeMark {
    using CResizeMark::CResizeMark;
};
class CResizeMarkNW : public CResizeMark {
    using CResizeMark::CResizeMark;
};
class CResizeMarkSE : public CResizeMark {
    using CResizeMark::CResizeMark;
};
class CResizeMarkSW : public CResizeMark {
    using CResizeMark::CResizeMark;
};

// A handle that sends the head to its point: a filled shape on the hit
// square, red when idle (yellow for the edge handles), cyan while blinking.
class CIdentifyMark : public COpMark {
public:
    using COpMark::COpMark;

    void Draw(CDC* dc) override;
    // Copies the bitmap's width x height pixels from its origin to (rc[0],
    // rc[1]) of dc with the raster operation, then deletes the bitmap.
    virtual void DrawBitmap(CDC* dc, const int rc[4], CBitmap* bitmap, DWORD rop);
    // The shape, filled with the selected brush and outlined with the pen.
    virtual void DrawShape(CDC* dc) = 0;

protected:
    virtual COLORREF IdleColour() const;
    // What the class draws after the shape.
    virtual void DrawDecoration(CDC*) {}
};

// A corner handle: the hit square itself.
class CIdentifyMarkCorner : public CIdentifyMark {
public:
    using CIdentifyMark::CIdentifyMark;
    void DrawShape(CDC* dc) override;
};

// An edge handle: a triangle pointing at its edge, with a bitmap whose
// arrows show which way it can be dragged along the edge.
class CIdentifyMarkEdge : public CIdentifyMark {
public:
    using CIdentifyMark::CIdentifyMark;

protected:
    COLORREF IdleColour() const override;
    void DrawDecoration(CDC* dc) override;
    virtual UINT MaskBitmap() const = 0;
    virtual UINT ImageBitmap(BOOL hover) const = 0;
    // Where the image of the given size goes, centred across the edge.
    virtual CPoint BitmapOrigin(CSize image) const = 0;
};

// The handles on the top and bottom edge, dragged along x.
class CIdentifyMarkHoriz : public CIdentifyMarkEdge {
public:
    using CIdentifyMarkEdge::CIdentifyMarkEdge;

protected:
    UINT MaskBitmap() const override;
    UINT ImageBitmap(BOOL hover) const override;
    CPoint BitmapOrigin(CSize image) const override;
};

// On the top edge: the apex at the bottom, pointing at the edge.
class CIdentifyMarkN : public CIdentifyMarkHoriz {
public:
    using CIdentifyMarkHoriz::CIdentifyMarkHoriz;
    void DrawShape(CDC* dc) override;
};

// On the bottom edge: the apex at the top.
class CIdentifyMarkS : public CIdentifyMarkHoriz {
public:
    using CIdentifyMarkHoriz::CIdentifyMarkHoriz;
    void DrawShape(CDC* dc) override;
};

// The handles on the left and right edge, dragged along y.
class CIdentifyMarkVert : public CIdentifyMarkEdge {
public:
    using CIdentifyMarkEdge::CIdentifyMarkEdge;

protected:
    UINT MaskBitmap() const override;
    UINT ImageBitmap(BOOL hover) const override;
    CPoint BitmapOrigin(CSize image) const override;
};

// On the right edge: the apex at the left.
class CIdentifyMarkE : public CIdentifyMarkVert {
public:
    using CIdentifyMarkVert::CIdentifyMarkVert;
    void DrawShape(CDC* dc) override;
};

// On the left edge: the apex at the right.
class CIdentifyMarkW : public CIdentifyMarkVert {
public:
    using CIdentifyMarkVert::CIdentifyMarkVert;
    void DrawShape(CDC* dc) override;
};

// The marks of an area object; DeleteAll deletes them and empties the array.
class COpMarkArray : public CTypedPtrArray<CPtrArray, COpMark*> {
public:
    void DeleteAll();
};

// Bitmap resources of the marks.
enum : UINT {
    IDB_RESIZE_MARK = 27010,
    IDB_RESIZE_MARK_MASK = 27011,
    IDB_IDENTIFY_HORIZ = 27012,
    IDB_IDENTIFY_HORIZ_MASK = 27013,
    IDB_IDENTIFY_VERT_MASK = 27014,
    IDB_IDENTIFY_VERT = 27015,
    IDB_RESIZE_MARK_HOVER = 27016,
    IDB_IDENTIFY_HORIZ_HOVER = 27018,
    IDB_IDENTIFY_VERT_HOVER = 27019,
};
