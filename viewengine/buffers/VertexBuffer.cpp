/*
 * Keeps a buffer's vertex and index arrays, model matrix and inverse, material, flags and drawing
 * settings. Drawing calls ApplyModelMatrixIfDirty and then Project, which runs ProjectToNDC before
 * ProjectToPixels. Three counters mark how many leading vertices are current at each stage. A
 * stage that restarts from an earlier vertex lowers the counters of the later stages, so they redo
 * the same vertices. Create resets the counters to zero and invalidates the box tree from 0. Index
 * changes drop the pixel boxes.
 */
#include "viewengine/buffers/VertexBuffer.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "viewengine/buffers/GLViewVertexArray.h"

#include <algorithm>
#include <cstring>

// Stays null until the OpenGL engine sets it; the destructor checks for null before calling.
void (*CGLViewVertexBuffer::s_pfnDeleteDisplayList)(int list) = nullptr;

tagGLVIEW_MATERIAL GLViewDefaultMaterial() {
    // The colour channels stay 0 from the value-initialisation, and only alpha is set to 1.
    // Emission keeps 0 in its colour channels.
    tagGLVIEW_MATERIAL m{};
    m.colour[3] = 1.0f;
    m.diffuse[0] = GLViewColourByte(0x00);
    m.diffuse[1] = GLViewColourByte(0x80);
    m.diffuse[2] = GLViewColourByte(0xFF);
    m.diffuse[3] = 1.0f;
    for (int c = 0; c < 3; ++c) {
        m.specular[c] = 0.8f;
        m.ambient[c] = 0.8f;
    }
    m.specular[3] = m.ambient[3] = m.emission[3] = 1.0f;
    m.shininess = 50.0f;
    return m;
}

CGLViewVertexBuffer::CGLViewVertexBuffer() : m_material(GLViewDefaultMaterial()) {
    MakeIdentity(m_model);
    MakeIdentity(m_inverse);
}

CGLViewVertexBuffer::~CGLViewVertexBuffer() {
    // A list of -1 means the buffer has none.
    if (m_nDisplayList != -1 && s_pfnDeleteDisplayList != nullptr) {
        s_pfnDeleteDisplayList(m_nDisplayList);
    }
}

IGLViewVertexArray* CGLViewVertexBuffer::CreateVertexArray() {
    return new TGLViewVertexArray<CGLViewVertex>;
}

void CGLViewVertexBuffer::Create(int type, int nVertices, int nIndices) {
    m_nType = type;
    m_pixelBoxes.Invalidate();
    m_pVertices.reset();
    // Both arrays are dropped before either is made, so after a throw neither pointer is left set.
    // The null checks in Grow, Reserve and BuildIndices then return early.
    m_pIndices.reset();
    // A failure (memory) leaves the array being made null and passes on.
    m_pVertices.reset(CreateVertexArray());
    try {
        m_pVertices->SetSize(nVertices);
    } catch (...) {
        m_pVertices.reset();
        throw;
    }
    m_pIndices = std::make_unique<CGLViewIndexArray>();
    try {
        m_pIndices->SetSize(nIndices);
    } catch (...) {
        m_pIndices.reset();
        throw;
    }
    // The dirty matrix and the zeroed counters make the next drawing transform and project every
    // vertex from 0.
    MakeIdentity(m_model);
    MakeIdentity(m_inverse);
    m_bMatrixDirty = TRUE;
    m_nTransformed = m_nNDCDone = m_nPixelsDone = 0;
    m_boxes.Invalidate(0);
    m_nLineWidth = 1;
    m_nPointSize = 3;
    // Depth testing is on by default only for polygons and surfaces.
    m_bDepthTest = (type == GLVIEW_PRIM_POLYGONS || type == GLVIEW_PRIM_SURFACE) ? TRUE : FALSE;
}

void CGLViewVertexBuffer::Grow(int nVertices, int nIndices) {
    if (!m_pVertices || !m_pIndices) {
        return;
    }
    m_pixelBoxes.Invalidate();
    const int before = GetVertexCount();
    // Only enlarges; smaller counts are ignored. The new vertices lie past m_nTransformed, so the
    // next drawing transforms only them.
    if (nVertices > before) {
        m_pVertices->SetSize(nVertices);
        for (int i = before; i < nVertices; ++i) {
            VertexAt(i)->SetOwner(this);
            VertexAt(i)->SetIndex(i);
        }
    }
    if (nIndices > GetIndexCount()) {
        m_pIndices->SetSize(nIndices);
    }
}

void CGLViewVertexBuffer::Reserve(int nVertices, int nIndices) {
    if (!m_pVertices || !m_pIndices) {
        return;
    }
    m_pVertices->Reserve(nVertices);
    m_pIndices->Reserve(nIndices);
}

void CGLViewVertexBuffer::SetVisible(BOOL visible) {
    // Project returns early while the buffer is hidden, so the counters miss any projection change
    // in that time. Zeroing them makes the next Project redo every vertex.
    if (visible && !IsVisible()) {
        // Caches are not kept while hidden.
        m_nNDCDone = m_nPixelsDone = 0;
    }
    SetFlag(GLVIEW_BUFFER_VISIBLE, visible);
}

void CGLViewVertexBuffer::BuildIndices() {
    if (!m_pVertices || !m_pIndices) {
        return;
    }
    const int n = GetVertexCount();
    m_pixelBoxes.Invalidate();
    // Indices are built only when none exist, and only for segment and polyline types. With 5
    // vertices, segments are (0,1) and (2,3), and vertex 4 is left out.
    if (m_pIndices->GetCount() == 0) {
        if (m_nType == GLVIEW_PRIM_SEGMENTS || m_nType == GLVIEW_PRIM_SEGMENTS2) {
            m_pIndices->SetSize(n / 2);
            for (int k = 0; k < n / 2; ++k) {
                CGLViewIndex* segment = m_pIndices->GetAt(k);
                segment->SetCount(2);
                segment->SetVertex(0, VertexAt(2 * k));
                segment->SetVertex(1, VertexAt(2 * k + 1));
            }
        } else if (m_nType == GLVIEW_PRIM_POLYLINES || m_nType == GLVIEW_PRIM_POLYLINES2) {
            m_pIndices->SetSize(1);
            CGLViewIndex* line = m_pIndices->GetAt(0);
            line->SetCount(n);
            for (int i = 0; i < n; ++i) {
                line->SetVertex(i, VertexAt(i));
            }
        }
    }
    // Every vertex is renumbered, even when the indices were kept.
    for (int i = 0; i < n; ++i) {
        VertexAt(i)->SetIndex(i);
    }
}

CGLViewVertex* CGLViewVertexBuffer::SetVertex(int i, const float xyz[3], void* userData) {
    // An index out of range returns null and changes nothing.
    if (i < 0 || i >= GetVertexCount()) {
        return nullptr;
    }
    m_pVertices->SetPosition(i, xyz);
    CGLViewVertex* v = VertexAt(i);
    v->SetOwner(this);
    v->SetUserData(userData);
    return v;
}

void CGLViewVertexBuffer::SetVertexMarker(int i, const tagGLVIEW_MARKER* marker) {
    if (i >= 0 && i < GetVertexCount() && marker != nullptr) {
        VertexAt(i)->SetMarker(marker);
    }
}

// Vertex numbers outside the buffer are refused: the polygon would point at
// vertices that do not exist.
CGLViewIndex* CGLViewVertexBuffer::SetIndex(int i, const int* vertexNumbers, int n, BOOL closed,
                                            void* userData) {
    if (i < 0 || i >= GetIndexCount() || n < 0 || (n > 0 && vertexNumbers == nullptr)) {
        return nullptr;
    }
    const int nVertices = GetVertexCount();
    // Every number is checked before anything is written, so a refused call leaves the polygon as
    // it was.
    for (int k = 0; k < n; ++k) {
        if (vertexNumbers[k] < 0 || vertexNumbers[k] >= nVertices) {
            return nullptr;
        }
    }
    // The corners change, so the pixel boxes of edge picking are dropped.
    m_pixelBoxes.Invalidate();
    CGLViewIndex* index = IndexAt(i);
    index->SetCount(n);
    for (int k = 0; k < n; ++k) {
        index->SetVertex(k, VertexAt(vertexNumbers[k]));
    }
    index->SetClosed(closed);
    index->SetUserData(userData);
    return index;
}

void CGLViewVertexBuffer::GetModelMatrix(float out[16]) {
    CopyMatrix(out, m_model);
}

void CGLViewVertexBuffer::SetModelMatrix(const float m[16]) {
    CopyMatrix(m_model, m);
    CopyMatrix(m_inverse, m);
    if (InvertMatrix(m_inverse) == 0.0f) {
        MakeIdentity(m_inverse); // singular: moving vertices then ignores the matrix
    }
    // The next ApplyModelMatrixIfDirty transforms every vertex with the new matrix.
    m_bMatrixDirty = TRUE;
}

COLORREF GLViewMaterialColour(const tagGLVIEW_MATERIAL* material) {
    // Values are truncated, not rounded; for example, 0.5 gives 127.
    const auto byte = [](float v) { return static_cast<BYTE>(static_cast<int>(v * 255.0f)); };
    return RGB(byte(material->colour[0]), byte(material->colour[1]), byte(material->colour[2]));
}

void CGLViewVertexBuffer::GetColour(COLORREF* colour, float* alpha) {
    *colour = GLViewMaterialColour(&m_material);
    *alpha = m_material.colour[3];
}

// Only the colour changes; diffuse, specular and the rest of the material keep their values.
void CGLViewVertexBuffer::SetColour(COLORREF colour, float alpha) {
    m_material.colour[0] = GLViewColourByte(GetRValue(colour));
    m_material.colour[1] = GLViewColourByte(GetGValue(colour));
    m_material.colour[2] = GLViewColourByte(GetBValue(colour));
    m_material.colour[3] = alpha;
}

void CGLViewVertexBuffer::GetLineWidthAndPointSize(int* lineWidth, int* pointSize) {
    *lineWidth = m_nLineWidth;
    *pointSize = m_nPointSize;
}

void CGLViewVertexBuffer::SetLineWidthAndPointSize(int lineWidth, int pointSize) {
    m_nLineWidth = lineWidth;
    m_nPointSize = pointSize;
}

// A dirty matrix transforms every vertex and reports TRUE; otherwise only the
// vertices added since the last drawing are transformed.
BOOL CGLViewVertexBuffer::ApplyModelMatrixIfDirty() {
    // While the buffer is hidden, the dirty flag and m_nTransformed are left alone, so the matrix
    // is applied once it is visible again.
    if (!IsVisible() || !m_pVertices) {
        return FALSE;
    }
    const int n = GetVertexCount();
    const BOOL whole = m_bMatrixDirty;
    // With a clean matrix, 100 transformed vertices and 120 in the buffer, only vertices 100 to
    // 119 are transformed, and the NDC and pixel counters drop to at most 100.
    const int first = whole ? 0 : m_nTransformed;
    m_bMatrixDirty = FALSE;
    if (first < n) {
        m_pVertices->TransformAll(m_model, first);
        m_nNDCDone = std::min(m_nNDCDone, first);
        m_nPixelsDone = std::min(m_nPixelsDone, first);
    }
    m_nTransformed = n;
    return whole;
}

void CGLViewVertexBuffer::Project(C3DTransform* t, int screenIndex, BOOL force) {
    if (!IsVisible()) {
        return;
    }
    // NDC comes first because it may lower m_nPixelsDone, and that must happen before the pixels
    // are projected.
    ProjectToNDC(t, screenIndex, force);
    ProjectToPixels(t, screenIndex, force);
}

// A changed projection (or force) projects every vertex; otherwise only those
// whose caches are not current.
void CGLViewVertexBuffer::ProjectToNDC(C3DTransform* t, int screenIndex, BOOL force) {
    if (!m_pVertices) {
        return;
    }
    const int n = GetVertexCount();
    // A changed projection makes every NDC position stale.
    const int first = force || t->IsProjectionChanged() ? 0 : m_nNDCDone;
    if (first < n) {
        m_pVertices->ProjectAllToNDC(t, screenIndex, first);
        // The pixel stage restarts no later than the NDC stage did.
        m_nPixelsDone = std::min(m_nPixelsDone, first);
    }
    // Set to n even when nothing was projected, so the next call starts after the last vertex.
    m_nNDCDone = n;
}

void CGLViewVertexBuffer::ProjectToPixels(C3DTransform* t, int screenIndex, BOOL force) {
    if (!m_pVertices) {
        return;
    }
    const int n = GetVertexCount();
    // A viewport change alone makes only the pixels stale, not the NDC positions.
    const bool all = force || t->IsProjectionChanged() || t->IsViewportChanged();
    const int first = all ? 0 : m_nPixelsDone;
    if (first < n) {
        if (all) {
            m_pixelBoxes.Invalidate(); // vertices never set have no owner to tell
        }
        m_pVertices->ProjectAllToPixels(t, screenIndex, first);
    }
    // Pixel boxes are kept when only appended vertices were projected.
    m_nPixelsDone = n;
}
