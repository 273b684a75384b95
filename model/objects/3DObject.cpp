/*
 * Holds the behaviour every scan object shares: a default material built from the model
 * preferences, the object's archive form, bounds over the grid vertices, world-coordinate updates,
 * selection, numbering and pruning of points. Most methods walk the grid through ForEachGridVertex
 * or by calling each row in turn, so an empty grid simply does nothing. The material's alpha
 * channels follow m_bActive, and SetActive, SetFaceColor and the constructor all write them.
 * Matrix and material reach the view only through m_pBuffer, which is used only when it is
 * non-null. Loading clears m_pBuffer.
 */
#include "model/objects/3DObject.h"

#include "model/ModelPreferences.h"
#include "model/display/DisplayVertex.h"
#include "model/files/ArchiveIO.h"
#include "model/objects/ObjectFields.h"
#include "viewengine/buffers/IVertexBuffer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace {

// Only the first three channels are written and alpha is left to the caller. Each byte is scaled
// to 0..1, so 255 gives 1.0f and 128 gives about 0.502f.
void SetRgb(float rgba[4], COLORREF color) {
    rgba[0] = GetRValue(color) / 255.0f;
    rgba[1] = GetGValue(color) / 255.0f;
    rgba[2] = GetBValue(color) / 255.0f;
}

void SetRgba(float rgba[4], float r, float g, float b, float a) {
    rgba[0] = r;
    rgba[1] = g;
    rgba[2] = b;
    rgba[3] = a;
}

// Specular, ambient and emission of every object's material, and its shininess.
void SetFixedMaterialParts(tagGLVIEW_MATERIAL& m, float alpha) {
    SetRgba(m.specular, 0.8f, 0.8f, 0.8f, alpha);
    SetRgba(m.ambient, 0.8f, 0.8f, 0.8f, alpha);
    SetRgba(m.emission, 0.0f, 0.0f, 0.0f, alpha);
    m.shininess = 50.0f;
}

// The else means one comparison is enough once min <= max holds. For example, with min 2 and max
// 5, a v of 7 makes max 7, and a v of 3 changes neither.
template <typename T> void Extend(T& min, T& max, const T& v) {
    if (v < min) {
        min = v;
    } else if (v > max) {
        max = v;
    }
}

void ExtendVector(VECTORF& min, VECTORF& max, const VECTORF& v) {
    Extend(min.x, max.x, v.x);
    Extend(min.y, max.y, v.y);
    Extend(min.z, max.z, v.z);
}

void ExtendPoint(tagPOINT3D& min, tagPOINT3D& max, const tagPOINT3D& p) {
    Extend(min.x, max.x, p.x);
    Extend(min.y, max.y, p.y);
    Extend(min.z, max.z, p.z);
}

VECTORF ViewPosition(const CVertex& v) {
    return DisplayVertexTransformed(v.m_pViewVertex);
}

} // namespace

C3DObject::C3DObject() {
    for (int i = 0; i < 16; ++i) {
        // i % 5 == 0 picks 0, 5, 10 and 15, the diagonal of a 4x4 matrix, so the model matrix
        // starts as the identity.
        m_matrix[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    }
    const IModelPreferences& prefs = GetModelPreferences();
    // The material is zeroed first, so every field not set below starts at zero.
    m_material = tagGLVIEW_MATERIAL{};
    SetRgb(m_material.colour, prefs.GetForeColor());
    m_material.colour[3] = 1.0f;
    SetRgb(m_material.diffuse, prefs.GetFaceColor());
    m_material.diffuse[3] = 1.0f;
    // Alpha 1.0 matches the default m_bActive of 1.
    SetFixedMaterialParts(m_material, 1.0f);
}

C3DObject::~C3DObject() {
    m_grid.DeleteRows();
    m_area.Free();
}

void C3DObject::Serialize(CArchive& ar) {
    int32_t header[SCAN_HEADER_INTS];
    // The load branch below reads the same fields in the same order and with the same widths. Any
    // field added, removed or moved on one side must be changed on the other, or every later field
    // is read from the wrong place.
    if (ArchiveIsStoring(ar)) {
        ArchiveWriteInt(ar, m_nKind);
        ScanHeaderToInts(m_header, header);
        for (int32_t field : header) {
            ArchiveWriteInt(ar, field);
        }
        m_area.Serialize(ar);
        for (int32_t field :
             {m_nScanTime, m_bVisible, m_bActive, m_nReserved1, m_nNextVertexNo, m_nReserved2}) {
            ArchiveWriteInt(ar, field);
        }
        m_grid.Serialize(ar);
        for (float f : m_matrix) {
            ArchiveWriteFloat(ar, f);
        }
        for (float f : MaterialFloats(m_material)) {
            ArchiveWriteFloat(ar, f);
        }
        for (float f : {m_vScanDir.x, m_vScanDir.y, m_vScanDir.z}) {
            ArchiveWriteFloat(ar, f);
        }
        WriteObjectName(ar, m_szName);
        WriteObjectName(ar, m_szGroup);
        return;
    }
    // A loaded object has no display buffer yet. Clearing the pointer makes UpdateViewMatrix,
    // UpdateViewMaterial and the colour setters skip the view until a buffer is attached.
    m_pBuffer = nullptr;
    m_nKind = ArchiveReadInt(ar);
    for (int32_t& field : header) {
        field = ArchiveReadInt(ar);
    }
    // The header is read as a flat int array first and then converted. This mirrors
    // ScanHeaderToInts on the store side.
    ScanHeaderFromInts(m_header, header);
    m_area.Serialize(ar);
    for (int32_t* field :
         {&m_nScanTime, &m_bVisible, &m_bActive, &m_nReserved1, &m_nNextVertexNo, &m_nReserved2}) {
        *field = ArchiveReadInt(ar);
    }
    m_grid.Serialize(ar);
    for (float& f : m_matrix) {
        f = ArchiveReadFloat(ar);
    }
    // MATERIAL_FLOATS floats are read, the same count that MaterialFloats yields when storing.
    std::array<float, MATERIAL_FLOATS> material;
    for (float& f : material) {
        f = ArchiveReadFloat(ar);
    }
    m_material = MaterialFromFloats(material);
    m_vScanDir.x = ArchiveReadFloat(ar);
    m_vScanDir.y = ArchiveReadFloat(ar);
    m_vScanDir.z = ArchiveReadFloat(ar);
    ReadObjectName(ar, m_szName);
    ReadObjectName(ar, m_szGroup);
}

template <typename PositionOf>
BOOL C3DObject::GetValidBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit, PositionOf positionOf) {
    if (m_grid.GetSize() == 0) {
        return FALSE;
    }
    // With bInit false, the caller's min and max are the starting box and every position only
    // widens it. With bInit true, the first position seeds both corners.
    bool started = !bInit;
    VECTORF min = bInit ? VECTORF() : *pMin, max = bInit ? VECTORF() : *pMax;
    ForEachGridVertex([&](const CVertex& v) {
        if (!v.IsValid()) {
            return;
        }
        // positionOf may give no position. For view bounds this happens when a vertex has no
        // display vertex, and such vertices are skipped like invalid ones.
        const std::optional<VECTORF> p = positionOf(v);
        if (!p) {
            return;
        }
        if (!started) {
            min = max = *p;
            started = true;
        }
        ExtendVector(min, max, *p);
    });
    // This is reached only with bInit and no vertex that contributed. pMin and pMax are then left
    // as they were.
    if (!started) {
        return FALSE;
    }
    *pMin = min;
    *pMax = max;
    return TRUE;
}

void C3DObject::ClearVertexViews() {
    ForEachGridVertex([](CVertex& v) { v.m_pViewVertex = nullptr; });
}

void C3DObject::SetActive(BOOL bActive, BOOL /*bRecursive*/) {
    m_bActive = bActive;
    // Every one of the five colours gets the same alpha. Active gives 1.0 and inactive gives
    // INACTIVE_ALPHA.
    const float alpha = bActive ? 1.0f : INACTIVE_ALPHA;
    for (float* rgba : {m_material.colour, m_material.diffuse, m_material.specular,
                        m_material.ambient, m_material.emission}) {
        rgba[3] = alpha;
    }
}

// With a null list, the result is the number of vertices in the grid. With a list, it is the
// number of vertices that passed the filters and were appended.
int C3DObject::CollectVertices(CVertexPtrArray* pList, BOOL bValidOnly, BOOL bSkipMasked) {
    if (pList != nullptr) {
        // The list grows once by the whole grid rather than step by step: a
        // scan of a million vertices would otherwise be copied a thousand times.
        INT_PTR gridCount = 0;
        for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
            gridCount += m_grid[r]->GetSize();
        }
        pList->SetSize(pList->GetSize(), gridCount);
    }
    int count = 0;
    ForEachGridVertex([&](CVertex& v) {
        if (pList == nullptr) {
            ++count;
            return;
        }
        if ((bValidOnly && !v.IsValid()) || (bSkipMasked && v.IsMasked())) {
            return;
        }
        pList->Add(&v);
        ++count;
    });
    return count;
}

BOOL C3DObject::GetBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) {
    return GetValidBounds(pMin, pMax, bInit,
                          [](const CVertex& v) -> std::optional<VECTORF> { return v.m_vWorld; });
}

BOOL C3DObject::GetViewBounds(VECTORF* pMin, VECTORF* pMax, BOOL bInit) {
    return GetValidBounds(pMin, pMax, bInit, [](const CVertex& v) -> std::optional<VECTORF> {
        if (v.m_pViewVertex == nullptr) {
            return std::nullopt;
        }
        return ViewPosition(v);
    });
}

BOOL C3DObject::GetRawBounds(tagPOINT3D* pMin, tagPOINT3D* pMax, BOOL bInit) {
    if (m_grid.GetSize() == 0) {
        return FALSE;
    }
    // Unlike GetValidBounds, the caller's min and max are read even with bInit. They are
    // overwritten by the first valid vertex below.
    tagPOINT3D min = *pMin, max = *pMax;
    if (bInit) {
        const CVertex* first = nullptr;
        // The walk visits the whole grid, but only the first valid vertex is recorded.
        ForEachGridVertex([&](const CVertex& v) {
            if (first == nullptr && v.IsValid()) {
                first = &v;
            }
        });
        // With bInit and no valid vertex, FALSE is returned and the outputs are untouched.
        if (first == nullptr) {
            return FALSE;
        }
        min = max = first->m_ptRaw;
    }
    ForEachGridVertex([&](const CVertex& v) { ExtendPoint(min, max, v.m_ptRaw); });
    *pMin = min;
    *pMax = max;
    return TRUE;
}

void C3DObject::UpdateWorldCoords(const float rot[3]) {
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        m_grid[r]->UpdateWorldCoords(*this, rot);
    }
}

GridEnd C3DObject::GetGridEnd() const {
    const INT_PTR rows = m_grid.GetSize();
    // For example, 3 rows with 40 vertices in the last give {3, 40}. An empty grid gives {0, 0}.
    return GridEnd{rows, rows > 0 ? m_grid.GetAt(rows - 1)->GetSize() : 0};
}

void C3DObject::UpdateWorldCoordsAfter(const GridEnd& end, const float rot[3]) {
    // The check skips the partial update when the grid has fewer rows than end records. For
    // example, with end {3, 40} and a grid now of 5 rows, row 2 is updated from vertex 40 on, and
    // rows 3 and 4 are updated in full.
    if (end.rows > 0 && end.rows <= m_grid.GetSize()) {
        m_grid[end.rows - 1]->UpdateWorldCoords(*this, rot, end.lastRowSize);
    }
    for (INT_PTR r = end.rows; r < m_grid.GetSize(); ++r) {
        m_grid[r]->UpdateWorldCoords(*this, rot);
    }
}

void C3DObject::RawToWorld(const tagPOINT3D* pRaw, VECTORF* pOut, const float rot[3]) const {
    RawToWorldBase(GetStepFrame(), *pRaw, *pOut, rot);
}

void C3DObject::WorldToRaw(const VECTORF* pWorld, tagPOINT3D* pOut, const float rot[3]) const {
    ::WorldToRaw(GetStepFrame(), *pWorld, *pOut, rot);
}

void C3DObject::ForgetDisplay() {
    m_pBuffer = nullptr;
    // The buffer is dropped and m_bRebuild set, so the display is made anew rather than updated.
    m_bRebuild = 1;
}

// The base class adds nothing and reports success.
BOOL C3DObject::AddLastRowToDisplay(IGLViewVertexBufferCtrl* /*pCtrl*/) {
    return TRUE;
}

void C3DObject::Reset() {
    SetDefaultHeader();
    SetDefaultAreaParam();
}

BOOL C3DObject::HasSelection() const {
    bool any = false;
    // The walk does not stop at the first selected vertex. The result is the same; only the time
    // differs.
    ForEachGridVertex([&](const CVertex& v) { any = any || v.IsSelected(); });
    return any ? TRUE : FALSE;
}

void C3DObject::UpdateViewMatrix() {
    if (m_pBuffer != nullptr) {
        float copy[16];
        // A local copy of the 16 floats is handed over, not m_matrix itself.
        std::copy(std::begin(m_matrix), std::end(m_matrix), copy);
        m_pBuffer->SetModelMatrix(copy);
    }
}

void C3DObject::UpdateViewMaterial() {
    if (m_pBuffer != nullptr) {
        m_pBuffer->SetMaterial(&m_material);
        m_pBuffer->SetVisible(m_bVisible);
    }
}

// Vertices left out keep their old m_nNumber. For example, with bSelectedOnly and vertices A
// (selected), B and C (selected), A gets 0, C gets 1, B is unchanged, and 2 is returned.
int C3DObject::NumberVertices(BOOL bSelectedOnly) {
    int n = 0;
    ForEachGridVertex([&](CVertex& v) {
        if (!bSelectedOnly || v.IsSelected()) {
            v.m_nNumber = n++;
        }
    });
    return n;
}

void C3DObject::SelectInScreenRect(const CLRect& rect, BOOL bReplace, int screen) {
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        // Each row gets the same bReplace and screen, with FALSE as its fourth argument.
        m_grid[r]->SelectInScreenRect(rect, bReplace, FALSE, screen);
    }
}

void C3DObject::SelectInRegion(const IPixelRegion& region, BOOL bReplace, int screen) {
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        m_grid[r]->SelectInRegion(region, bReplace, FALSE, screen);
    }
}

void C3DObject::SelectInPolygon(const POINT* pPoints, int nPoints, BOOL bReplace, int screen) {
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        m_grid[r]->SelectInPolygon(pPoints, nPoints, bReplace, FALSE, screen);
    }
}

void C3DObject::ClearSelection() {
    for (INT_PTR r = 0; r < m_grid.GetSize(); ++r) {
        m_grid[r]->ClearSelection();
    }
}

BOOL C3DObject::SetScanInfo(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam) {
    // The result is TRUE in every case.
    FillScanHeader(m_header, *pMode, *pParam);
    return TRUE;
}

BOOL C3DObject::SetAreaParam(const tagSCAN_AREA* pArea) {
    return m_area.Set(pArea);
}

int32_t C3DObject::GetSurfaceIndex() const {
    const tagSCAN_AREA* area = m_area.Get();
    return area != nullptr ? area->nSurfaceIndex : 0;
}

// The line colour's alpha is set to 1.0 whatever m_bActive is. The change is pushed to the buffer
// at once when one exists.
void C3DObject::SetLineColor(COLORREF color) {
    SetRgb(m_material.colour, color);
    m_material.colour[3] = 1.0f;
    if (m_pBuffer != nullptr) {
        m_pBuffer->SetMaterial(&m_material);
    }
}

void C3DObject::SetFaceColor(COLORREF color) {
    const float alpha = m_bActive ? 1.0f : INACTIVE_ALPHA;
    SetRgb(m_material.diffuse, color);
    m_material.diffuse[3] = alpha;
    // Specular, ambient, emission and shininess are reset to their fixed values, with the same
    // alpha as the diffuse colour.
    SetFixedMaterialParts(m_material, alpha);
    if (m_pBuffer != nullptr) {
        m_pBuffer->SetMaterial(&m_material);
    }
}

// The vertices removed are deleted, so the list must hold heap vertices that nothing else still
// uses. Without an area, or with a line mode outside the cases below, the list is left as it is.
void C3DObject::DropOffPitchPoints(CVertexPtrArray& list) {
    const tagSCAN_AREA* area = m_area.Get();
    if (area == nullptr) {
        return;
    }
    int32_t tagPOINT3D::*key = nullptr;
    int64_t pitch = 0;
    switch (area->nLineMode) {
    case 1:
    case 2:
    case 3:
        key = &tagPOINT3D::x;
        pitch = area->nPitchX;
        break;
    case 16:
    case 32:
    case 48:
        key = &tagPOINT3D::y;
        pitch = area->nPitchY;
        break;
    default:
        return;
    }
    auto onPitch = [&](INT_PTR a, INT_PTR b) {
        // The difference is taken in 64 bits, so two int32 coordinates far apart cannot overflow.
        // For example, with a pitch of 10, x values 100 and 110 give d = 10, which counts as on
        // the pitch.
        const int64_t d = int64_t{list[a]->m_ptRaw.*key} - list[b]->m_ptRaw.*key;
        return d == pitch || -d == pitch;
    };
    // Each interior point is judged by its current neighbours; after a removal
    // the point before the removed one is judged again, as its successor changed.
    INT_PTR i = 1;
    // The first and last points are never removed. A list of fewer than three points is not
    // touched.
    while (i < list.GetSize() - 1) {
        if (onPitch(i, i - 1) || onPitch(i + 1, i)) {
            ++i;
            continue;
        }
        delete list[i];
        list.RemoveAt(i);
        // For example, removing the point at i = 3 judges i = 2 next. A removal at i = 1 judges i
        // = 1 again.
        i = std::max<INT_PTR>(1, i - 1);
    }
}

VECTORF* C3DObject::UpdateScanDirection(VECTORF* pOut, const float rot[3]) {
    // The work coordinate system is refreshed from the header first, because the direction is
    // computed through GetStepFrame, which reads m_header.
    RefreshWorkCoordSys(m_header);
    m_vScanDir = ComputeScanDirection(GetStepFrame(), m_nKind, rot);
    *pOut = m_vScanDir;
    return pOut;
}

// The name is copied into the fixed 32-byte field.
void C3DObject::SetName(const char* name) {
    CopyObjectName(m_szName, name);
}
void C3DObject::SetGroupName(const char* group) {
    CopyObjectName(m_szGroup, group);
}
