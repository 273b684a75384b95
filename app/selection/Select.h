// CSelect: the main view's vertex pick tool. It finds the vertex under the
// mouse through the view engine's polygon picking, keeps the vertex under the
// moving mouse (hover) and a first and a second pick, and turns each pair of
// picks into a scan area of two raw corners, kept in its list of picked areas.
// The scan-area tools of the rescans derive from it.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/collections/PtrArray.h"

#include <vector>

class C3DObjComplex;
class C3DTransform;
class CVertex;
class IGLViewDevice;
class IGLViewDrawEngine2D;
class IGLViewVertexBuffer;

// One picked area: the two vertices that span it.
struct tagSELECTAREAPOINTS {
    CVertex* first;
    CVertex* second;
};

// The picked areas, oldest first; every element is a heap record owned by the array.
class CSelectAreaArray : public CTypedPtrArray<CPtrArray, tagSELECTAREAPOINTS*> {
public:
    CSelectAreaArray() = default;
    CSelectAreaArray(const CSelectAreaArray&) = delete;
    CSelectAreaArray& operator=(const CSelectAreaArray&) = delete;
    ~CSelectAreaArray();

    // Appends a copy of the pair.
    void AddPair(CVertex* first, CVertex* second);
    // Deletes the newest pair; nothing on an empty list.
    void DeleteLast();
    void DeleteAll();
};

class CSelect {
public:
    explicit CSelect(IGLViewDevice* device);
    virtual ~CSelect();
    CSelect(const CSelect&) = delete;
    CSelect& operator=(const CSelect&) = delete;

    // FALSE without both picks (nothing changes). Else area[0..2] are the raw
    // x, y, z of the first pick and area[3..5] those of the second, unsorted,
    // the pair is appended to the area list and the picks stay. The transform
    // is for the derived tools.
    virtual BOOL AddArea(int area[6], C3DTransform* transform);
    // Deletes the newest picked area, if any.
    virtual void RemoveLastArea();
    // Forgets hover, first and second picks and deletes every picked area.
    virtual void Reset();
    // The view changed: the picks are forgotten, hover and areas stay.
    virtual void OnViewChanged(C3DTransform* transform);
    // Appends the overlay buffers the tool has in the device's list. They
    // belong to the tool's areas: the view's removals of buffers whose
    // objects are gone leave them alone. None for the pick tool.
    virtual void CollectOverlays(std::vector<IGLViewVertexBuffer*>& buffers) const;
    // The device's list was emptied (the view builds it again): the overlays
    // went with it and are built again, at the end of the list, from what
    // the tool keeps; no pointer to a removed buffer stays.
    virtual void RestoreOverlays();

    // The vertex of the polygon under the pixel nearest to it on the active
    // screen (the earliest on ties), or null over the background.
    CVertex* PickVertex(int x, int y);
    // Picks; a hit becomes the first pick when there is none, else the second.
    CVertex* PickClick(int x, int y);
    // Picks; a hit becomes the hover vertex, a miss leaves it as it was.
    CVertex* PickHover(int x, int y);

    // Red dots at the hover vertex and the two picks.
    void DrawPicks(IGLViewDrawEngine2D* engine, int screenIndex);
    // A red line from the first pick to the hover vertex while there is no
    // second pick, else to the second pick.
    void DrawPickLine(IGLViewDrawEngine2D* engine, int screenIndex);
    // The container's marks of the area between two different picks.
    void DrawPickedArea(IGLViewDrawEngine2D* engine, int screenIndex, C3DObjComplex* objects);

    const CSelectAreaArray& GetAreas() const { return m_areas; }
    CVertex* GetHover() const { return m_pHover; }
    CVertex* GetFirst() const { return m_pFirst; }
    CVertex* GetSecond() const { return m_pSecond; }
    void SetHover(CVertex* vertex) { m_pHover = vertex; }

protected:
    IGLViewDevice* m_pDevice; // the main view's, not owned
    CVertex* m_pHover = nullptr;
    CVertex* m_pFirst = nullptr;
    CVertex* m_pSecond = nullptr;
    CSelectAreaArray m_areas;
};
