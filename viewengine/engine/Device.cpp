/*
 * Builds the device's parts and forwards calls to them. Initialize or SelectDrawEngine creates the
 * draw engine; Initialize then adds the buffer and screen controls. FitView and ZoomToFit derive
 * camera bounds from the transformed buffer bounds and rebuild the lights from them. Render
 * projects the buffers, then starts the engine's draw, and the hit tests first find the screen
 * under the point. Fonts stay in a list so they can be realised again on a new engine and freed on
 * removal or destruction.
 */
#include "viewengine/engine/Device.h"

#include "platform/core/Exceptions.h"
#include "platform/geometry/ZeroTest.h"
#include "platform/ui/windows/Wnd.h"
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/DrawThreadCtrl.h"
#include "viewengine/engine/EngineFactory.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <climits>
#include <cmath>
#include <cstring>

namespace {

// Keeps the width and height at (0, 0): {5, 5, 105, 55} becomes {0, 0, 100, 50}; the screens are
// given rectangles in this form.
RECT AtOrigin(const RECT* rect) {
    return RECT{0, 0, rect->right - rect->left, rect->bottom - rect->top};
}

} // namespace

CGLViewBaseDevice::~CGLViewBaseDevice() {
    // Fonts go first, while the engine still exists to delete what it realised for them;
    // DeleteParts then drops the engine.
    RemoveFont(nullptr);
    DeleteParts();
}

void CGLViewBaseDevice::DeleteParts() {
    // The screen control, which was handed the engine pointer, is released before the engine
    // itself.
    m_pScreenCtrl.reset();
    m_pBufferCtrl.reset();
    m_pEngine.reset();
}

BOOL CGLViewBaseDevice::Initialize(CWnd* view, CDC* dc) {
    // Re-initializing discards any earlier parts. If no engine exists for the type, the device
    // stays without parts and every guarded call does nothing.
    DeleteParts();
    m_pView = view;
    m_pEngine.reset(CreateDrawEngine(m_nEngineType, dc));
    if (!m_pEngine) {
        return FALSE;
    }
    m_pBufferCtrl.reset(CreateVertexBufferCtrl());
    m_pScreenCtrl.reset(CreateScreenCtrl());
    // The buffer and screen controls are created only after the engine succeeds. A failing
    // screen-control Initialize leaves all three parts in place but still returns FALSE.
    return m_pScreenCtrl->Initialize(dc, m_nEngineType, m_pEngine.get()) ? TRUE : FALSE;
}

IGLViewDrawEngine* CGLViewBaseDevice::CreateDrawEngine(int type, CDC* dc) {
    IGLViewDrawEngine* engine = GLViewCreateEngine(type);
    if (engine != nullptr) {
        // The target DC is set here, so each engine made by Initialize or SelectDrawEngine draws
        // to the DC it was given.
        engine->SetTarget(dc);
    }
    return engine;
}

void CGLViewBaseDevice::FitView(const RECT* rect) {
    if (!HasParts()) {
        return;
    }
    m_pEngine->SetViewport(rect);
    float min[3], max[3];
    // GetTransformedBounds reports whether bounds were found. That flag and the extremes go
    // through GLViewCameraBounds before the lights and the camera use them.
    GLViewCameraBounds(m_pBufferCtrl->GetTransformedBounds(min, max), min, max);
    SetupLights(min, max);
    const RECT local = AtOrigin(rect);
    // The camera is fitted to the viewport moved to the origin, not to the viewport's own
    // position.
    m_pScreenCtrl->FitCamera(&local, min, max);
}

void CGLViewBaseDevice::SetupLights(const float min[3], const float max[3]) {
    constexpr int COUNT = 2;
    // The block is sized in dwords (header plus two lights, divided by 4) and zeroed, so any field
    // left unset reads 0.
    m_lights.assign((GLVIEW_LIGHT_BLOCK_HEADER + COUNT * GLVIEW_LIGHT_SIZE) / 4, 0);
    tagGLVIEW_LIGHTS* block = GetLights();
    block->size = GLVIEW_LIGHT_BLOCK_HEADER + COUNT * GLVIEW_LIGHT_SIZE;
    float c[3], diagonal[3];
    for (int k = 0; k < 3; ++k) {
        c[k] = (min[k] + max[k]) * 0.5f;
        diagonal[k] = max[k] - min[k];
    }
    // d is the length of the box diagonal. For a 3-4-0 box d = 5, so light 0 sits at centre + (-5,
    // -5, 10) and light 1 at centre + (5, 5, -10).
    const float d = static_cast<float>(Length3(diagonal));
    // With s = 1/sqrt(6), the direction (s, s, -2s) or its opposite has length 1, since s² + s² +
    // 4s² = 1, and points from the light back to the centre.
    const float s = static_cast<float>(1.0 / std::sqrt(6.0));
    for (int i = 0; i < COUNT; ++i) {
        tagGLVIEW_LIGHT& light = GLViewLightArray(block)[i];
        light.enabled = 1;
        light.kind = 2;
        for (int k = 0; k < 4; ++k) {
            light.diffuse[k] = 1.0f;
            light.specular[k] = 1.0f;
            light.ambient[k] = k < 3 ? 0.1f : 1.0f;
        }
        // Light 0 above-left-front of the centre, light 1 opposite; both point at it.
        const float sign = i == 0 ? -1.0f : 1.0f;
        Set3(light.position, c[0] + sign * d, c[1] + sign * d, c[2] - sign * 2 * d);
        Set3(light.direction, -sign * s, -sign * s, sign * 2 * s);
    }
}

// Only a well-formed block (4 + 80 x lights, at most GLVIEW_MAX_LIGHTS) is taken;
// anything else is refused with 0 and the current block stays.
int CGLViewBaseDevice::SetLights(const tagGLVIEW_LIGHTS* block) {
    if (block == nullptr) {
        return 0;
    }
    const int32_t size = block->size;
    // A size of 164 (header plus two lights) is taken; 104 matches no whole count of lights and is
    // refused by the equality check.
    const int32_t lights = GLViewLightCount(size);
    if (size < GLVIEW_LIGHT_BLOCK_HEADER || lights > GLVIEW_MAX_LIGHTS ||
        size != GLVIEW_LIGHT_BLOCK_HEADER + lights * GLVIEW_LIGHT_SIZE) {
        return 0;
    }
    // Valid sizes are multiples of 4, so size/4 dwords hold the whole block and the copy of size
    // bytes fits the vector.
    m_lights.assign(static_cast<size_t>(size) / 4, 0);
    std::memcpy(m_lights.data(), block, static_cast<size_t>(size));
    return size;
}

tagGLVIEW_LIGHTS* CGLViewBaseDevice::GetLights() {
    // Null until a fit or SetLights has filled the block; Present passes this pointer on as it is.
    return m_lights.empty() ? nullptr : reinterpret_cast<tagGLVIEW_LIGHTS*>(m_lights.data());
}

BOOL CGLViewBaseDevice::SelectDrawEngine(int type, CDC* dc) {
    m_nEngineType = type;
    RECT viewport{};
    if (m_pEngine) {
        // Fonts realised on the old engine are deleted by it before it goes. Their records stay in
        // m_fonts so they can be realised again on the new engine.
        for (int i = 0; i < m_fonts.GetSize(); ++i) {
            m_pEngine->DeleteFont(m_fonts.GetAt(i));
        }
        // The viewport carries over to the new engine; with no old engine it starts as an empty
        // rectangle.
        viewport = *m_pEngine->GetViewport();
    }
    if (m_pScreenCtrl) {
        // The screens are detached (null engine) before the old engine is destroyed, and attached
        // again only once the new one exists.
        m_pScreenCtrl->SetEngine(dc, type, nullptr);
    }
    m_pEngine.reset();
    m_pEngine.reset(CreateDrawEngine(type, dc));
    if (!m_pEngine) {
        return FALSE;
    }
    m_pEngine->SetViewport(&viewport);
    if (m_pScreenCtrl) {
        m_pScreenCtrl->SetEngine(dc, type, m_pEngine.get());
    }
    for (int i = 0; i < m_fonts.GetSize(); ++i) {
        // Each record is both the description and the output, so it is realised again in place and
        // the pointers callers hold stay valid.
        m_pEngine->CreateFont(dc, m_fonts.GetAt(i), m_fonts.GetAt(i));
    }
    // Buffers are prepared for the new engine. A framework exception is reported, freed and turned
    // into FALSE, while the new engine stays selected.
    try {
        PrepareBuffers();
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CGLViewBaseDevice::GetTransparency() {
    return m_pEngine ? m_pEngine->GetTransparency() : FALSE;
}

void CGLViewBaseDevice::SetTransparency(BOOL transparency) {
    if (m_pEngine) {
        m_pEngine->SetTransparency(transparency);
    }
}

const RECT* CGLViewBaseDevice::GetViewport() {
    // Without an engine the caller gets an empty rectangle rather than null.
    return m_pEngine ? m_pEngine->GetViewport() : &m_noViewport;
}

void CGLViewBaseDevice::Resize(const RECT* rect) {
    if (!HasParts()) {
        return;
    }
    // Unlike FitView, this does not recompute the bounds or the lights; only the engine's viewport
    // and the screens' local viewport change.
    m_pEngine->SetViewport(rect);
    const RECT local = AtOrigin(rect);
    m_pScreenCtrl->SetViewport(&local);
}

int CGLViewBaseDevice::PrepareBuffers() {
    return m_pEngine && m_pBufferCtrl ? m_pEngine->PrepareBuffers(m_pBufferCtrl.get()) : 0;
}

int CGLViewBaseDevice::Render(CDrawThreadCtrl* ctrl) {
    if (!HasParts()) {
        return 0;
    }
    // A quick request skips transforming and projecting, so the engine draws from what the last
    // full render projected.
    if (!ctrl->GetRequest()->quick) {
        // Each buffer knows which of its vertices need transforming and
        // projecting (all after a matrix or camera change, else the new ones).
        m_pBufferCtrl->ApplyModelMatrices();
        m_pScreenCtrl->ProjectBuffers(m_pBufferCtrl.get(), FALSE);
    }
    return m_pEngine->StartDraw(ctrl);
}

int CGLViewBaseDevice::Present(CDC* dc, CView* view, const RECT* rect) {
    if (!HasParts()) {
        return 0;
    }
    return m_pEngine->Present(dc, view, m_pBufferCtrl.get(), m_pScreenCtrl.get(), GetLights(),
                              rect);
}

int CGLViewBaseDevice::ZoomToFit(IGLViewScreen* screen) {
    if (!HasParts()) {
        return 0;
    }
    const int margins[2] = {10, 10};
    // The screens place their cameras anew for the data shown now (see
    // CGLViewScreen::ZoomToFit); the lights follow them.
    float min[3], max[3];
    // With no transformed bounds the lights stay as they were, but the screens still zoom.
    if (m_pBufferCtrl->GetTransformedBounds(min, max)) {
        GLViewCameraBounds(TRUE, min, max);
        SetupLights(min, max);
    }
    if (screen != nullptr) {
        // Only the single-screen path returns that screen's result; zooming all screens reports 0.
        return screen->ZoomToFit(m_pBufferCtrl.get(), margins);
    }
    m_pScreenCtrl->ZoomToFit(m_pBufferCtrl.get(), margins);
    return 0;
}

IGLViewScreen* CGLViewBaseDevice::ScreenAt(const POINT* pt) {
    return HasParts() ? m_pScreenCtrl->ScreenFromPoint(pt) : nullptr;
}

CGLViewVertex* CGLViewBaseDevice::HitVertex(const POINT* pt, int* distance,
                                            IGLViewVertexBuffer** buffer, BOOL activeOnly) {
    // The search runs in the projection of the screen under the point; outside every screen there
    // is no hit and the outputs are not written.
    IGLViewScreen* screen = ScreenAt(pt);
    return screen ? m_pBufferCtrl->NearestVertex(screen, pt, distance, buffer, activeOnly)
                  : nullptr;
}

BOOL CGLViewBaseDevice::HitEdge(const POINT* pt, CGLViewVertex** first, CGLViewVertex** second,
                                int* distance, IGLViewVertexBuffer** buffer, BOOL activeOnly) {
    IGLViewScreen* screen = ScreenAt(pt);
    return screen
               ? m_pBufferCtrl->NearestEdge(screen, pt, first, second, distance, buffer, activeOnly)
               : FALSE;
}

CGLViewIndex* CGLViewBaseDevice::HitPolygon(const POINT* pt, IGLViewVertexBuffer** buffer,
                                            BOOL activeOnly) {
    IGLViewScreen* screen = ScreenAt(pt);
    return screen ? m_pBufferCtrl->PolygonAt(screen, pt, buffer, activeOnly) : nullptr;
}

int CGLViewBaseDevice::SelectInPolygon(const POINT* points, int count, BOOL select, BOOL setOutside,
                                       BOOL activeOnly) {
    if (points == nullptr || count <= 0) {
        return 0;
    }
    // The screen is chosen by the first point alone. The result is 1 once a screen is found,
    // whatever was selected.
    IGLViewScreen* screen = ScreenAt(&points[0]);
    if (screen == nullptr) {
        return 0;
    }
    m_pBufferCtrl->SelectInPolygon(screen, points, count, select, setOutside, activeOnly);
    return 1;
}

IGLViewVertexBuffer* CGLViewBaseDevice::FindBufferAt(const POINT* pt) {
    IGLViewScreen* screen = ScreenAt(pt);
    if (screen == nullptr) {
        return nullptr;
    }
    CGLViewVertex* first = nullptr;
    CGLViewVertex* second = nullptr;
    // Distances start at INT_MAX, so a search that finds nothing cannot win the comparison. Both
    // searches include inactive buffers.
    int edgeDistance = INT_MAX;
    IGLViewVertexBuffer* edgeBuffer = nullptr;
    const BOOL edge =
        m_pBufferCtrl->NearestEdge(screen, pt, &first, &second, &edgeDistance, &edgeBuffer, FALSE);
    int vertexDistance = INT_MAX;
    IGLViewVertexBuffer* vertexBuffer = nullptr;
    CGLViewVertex* vertex =
        m_pBufferCtrl->NearestVertex(screen, pt, &vertexDistance, &vertexBuffer, FALSE);
    // Ties go to the edge: a vertex at 4 pixels and an edge at 4 pixels return the edge's buffer.
    if (vertex != nullptr && (!edge || vertexDistance < edgeDistance)) {
        return vertexBuffer;
    }
    return edge ? edgeBuffer : nullptr;
}

IGLViewVertexBuffer* CGLViewBaseDevice::PickBuffer(const POINT* pt, BOOL select, BOOL exclusive) {
    IGLViewVertexBuffer* found = FindBufferAt(pt);
    if (found == nullptr) {
        return nullptr;
    }
    found->SetActive(select);
    // Every other pickable, visible buffer gets the opposite state, so selecting one deselects the
    // rest and deselecting one selects them; hidden or unpickable buffers keep theirs.
    if (exclusive) {
        for (IGLViewVertexBuffer** b = m_pBufferCtrl->Begin(); b != m_pBufferCtrl->End(); ++b) {
            if (*b != found && (*b)->IsPickable() && (*b)->IsVisible()) {
                (*b)->SetActive(!select);
            }
        }
    }
    return found;
}

void CGLViewBaseDevice::ReprojectVertex(CGLViewVertex* vertex) {
    if (!m_pScreenCtrl) {
        return;
    }
    // Each screen keeps its own projection slot, addressed by the screen's index, so the vertex is
    // taken to NDC, then to pixels, for every screen.
    CGLViewScreenIterator it(m_pScreenCtrl.get());
    while (it.HasNext()) {
        IGLViewScreen* screen = it.Next();
        vertex->ToNDC(screen->GetTransform(), screen->GetIndex());
        vertex->ToPixel(screen->GetTransform(), screen->GetIndex());
    }
}

int CGLViewBaseDevice::MoveVertexTo(CGLViewVertex* vertex, const float xyz[3]) {
    // vertex is used without a check, so it must not be null; the result is 0 in every case.
    vertex->SetWorldPosition(xyz);
    ReprojectVertex(vertex);
    return 0;
}

int CGLViewBaseDevice::MoveVertexBy(CGLViewVertex* vertex, const float delta[3]) {
    vertex->MoveBy(delta);
    ReprojectVertex(vertex);
    return 0;
}

void CGLViewBaseDevice::MoveSelectedVertices(const float delta[3]) {
    if (!m_pBufferCtrl) {
        return;
    }
    // Buffers with no vertex array are skipped; each selected vertex is moved and reprojected on
    // its own.
    for (IGLViewVertexBuffer** b = m_pBufferCtrl->Begin(); b != m_pBufferCtrl->End(); ++b) {
        IGLViewVertexArray* vertices = (*b)->GetVertexArray();
        const int n = vertices != nullptr ? vertices->GetCount() : 0;
        for (int i = 0; i < n; ++i) {
            if (vertices->GetAt(i)->IsSelected()) {
                MoveVertexBy(vertices->GetAt(i), delta);
            }
        }
    }
}

int CGLViewBaseDevice::Snapshot(CDC* dc, void** image) {
    return m_pEngine ? m_pEngine->Snapshot(dc, image) : 0;
}

tagGLVIEW_FONT_INFO* CGLViewBaseDevice::AddFont(const tagGLVIEW_FONT_INFO* description) {
    if (!m_pEngine) {
        return nullptr;
    }
    auto record = std::make_unique<tagGLVIEW_FONT_INFO>();
    // Fonts are realised on the view's DC when there is a view, otherwise with a null DC, and the
    // DC is released right after.
    CDC* dc = m_pView != nullptr ? m_pView->GetDC() : nullptr;
    const BOOL realised = m_pEngine->CreateFont(dc, description, record.get());
    if (dc != nullptr) {
        m_pView->ReleaseDC(dc);
    }
    // On failure the unique_ptr frees the record. On success m_fonts keeps the raw pointer and the
    // caller gets the same one, which only RemoveFont frees.
    if (!realised) {
        return nullptr;
    }
    m_fonts.Add(record.get());
    return record.release();
}

void CGLViewBaseDevice::RemoveFont(tagGLVIEW_FONT_INFO* font) {
    if (font != nullptr) {
        // A pointer that is not in the list, such as one already removed, is left alone.
        const int i = m_fonts.Find(font);
        if (i < 0) {
            return;
        }
        m_fonts.RemoveAt(i);
        if (m_pEngine) {
            m_pEngine->DeleteFont(font);
        }
        delete font;
        return;
    }
    // A null font removes them all: each is deleted from the engine if one exists, then freed.
    for (int i = 0; i < m_fonts.GetSize(); ++i) {
        if (m_pEngine) {
            m_pEngine->DeleteFont(m_fonts.GetAt(i));
        }
        delete m_fonts.GetAt(i);
    }
    m_fonts.RemoveAll();
}

// The base class takes ownership of what these factories return.
IGLViewScreenCtrl* CGLViewDevice::CreateScreenCtrl() {
    return new CGLViewScreenCtrl;
}

IGLViewVertexBufferCtrl* CGLViewDevice::CreateVertexBufferCtrl() {
    return new CGLViewVertexBufferCtrl;
}
