/*
 * Holds the view's screens, the view-wide drawing state and the draw engine, and passes view
 * operations on to the screens. Initialize appends a screen and loads the default view state.
 * SetEngine then realises that state's two fonts and rebuilds each screen's transform for the
 * engine type. Font handles live in the view state and are released through UnregisterFonts before
 * the state is replaced or the engine is dropped. Projection, overlays and zoom-to-fit visit only
 * visible screens, in list order; the derived control fits the camera or resizes only its first
 * screen.
 */
#include "viewengine/screen/ScreenCtrl.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/IDrawEngine.h"
#include "viewengine/engine/IDrawEngine2D.h"
#include "viewengine/screen/Screen.h"

#include "platform/core/Exceptions.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace {

tagGLVIEW_FONT_INFO SystemFont() {
    tagGLVIEW_FONT_INFO f{};
    f.size = 100;
    std::strcpy(f.faceName, "System");
    return f;
}

tagGLVIEW_TEXT_STYLE TextStyle(COLORREF text, COLORREF back, uint32_t align, int32_t mode) {
    return tagGLVIEW_TEXT_STYLE{text, back, align, mode};
}

// Half the extent given to an axis without extent, and to a scene without bounds.
constexpr float FIT_HALF_EXTENT = 500.0f;

// Default camera angles of a fitted view, degrees.
constexpr float FIT_ANGLE_X = 60.0f;
constexpr float FIT_ANGLE_Y = 0.0f;
constexpr float FIT_ANGLE_Z = -30.0f;

// Half-open: a rect spanning 0..100 holds x = 0 to 99, so x = 100 is outside, and two screens
// sharing an edge never both contain a point.
bool PtInRect(const RECT& r, const POINT& p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

} // namespace

// Colours are COLORREF values, laid out 0x00BBGGRR, so X is red, Y green and Z blue; the fonts are
// described only, and their handles stay null until RegisterFonts.
tagGLVIEW_VIEW_STATE GLViewDefaultViewState() {
    tagGLVIEW_VIEW_STATE s{};
    s.axisColourX = 0x0000FF;
    s.axisColourY = 0x00FF00;
    s.axisColourZ = 0xFF0000;
    s.font1Desc = SystemFont();
    s.textStyle1 = TextStyle(0x0000FF, 0x0000FF, GLVIEW_TA_BOTTOM_CENTER, GLVIEW_BK_TRANSPARENT);
    s.font2Desc = SystemFont();
    s.textStyle2 = TextStyle(0x00FFFF, 0, 0, 0);
    s.activeCaption = tagGLVIEW_CAPTION_STYLE{0, 0x00FFFF, 0};
    s.inactiveCaption = tagGLVIEW_CAPTION_STYLE{0, 0xC0C0C0, 0};
    return s;
}

// Centres on the bounds and places the eye 5d along +z, d being Length3 of the diagonal; for d = 6
// and centre z 2 the eye sits at z 32, zFar is 60 and zNear 6; fovy, in radians, is 2·atan2 of the
// upper half-height over that distance, so only y is framed.
tagGLVIEW_CAMERA GLViewCameraForBounds(const RECT* rect, const float min[3], const float max[3]) {
    tagGLVIEW_CAMERA c{};
    float diagonal[3];
    for (int k = 0; k < 3; ++k) {
        c.target[k] = (min[k] + max[k]) * 0.5f;
        diagonal[k] = max[k] - min[k];
    }
    const float d = static_cast<float>(Length3(diagonal));
    Set3(c.eye, c.target[0], c.target[1], c.target[2] + 5 * d);
    Set3(c.up, 0, 1, 0);
    c.zFar = 2 * std::fabs(c.eye[2] - c.target[2]);
    c.zNear = c.zFar * 0.1f;
    c.fovy = static_cast<float>(
        2 * std::atan2(std::fabs(max[1] - c.target[1]), std::fabs(c.eye[2] - c.target[2])));
    const LONG height = rect->bottom - rect->top;
    // A rectangle of no height gives no aspect (and no perspective until resized).
    c.aspect = height != 0 ? static_cast<float>(rect->right - rect->left) / height : 0.0f;
    c.orthoLeft = min[0];
    c.orthoRight = max[0];
    c.orthoTop = max[1];
    c.orthoBottom = min[1];
    c.viewport = *rect;
    c.projection = GLVIEW_PROJECTION_PERSPECTIVE;
    return c;
}

void GLViewCameraBounds(BOOL found, float min[3], float max[3]) {
    if (!found) {
        Set3(min, -FIT_HALF_EXTENT, -FIT_HALF_EXTENT, -FIT_HALF_EXTENT);
        Set3(max, FIT_HALF_EXTENT, FIT_HALF_EXTENT, FIT_HALF_EXTENT);
    }
    for (int k = 0; k < 3; ++k) {
        if (!PassesZeroTest(std::fabs(max[k] - min[k]))) {
            min[k] -= FIT_HALF_EXTENT;
            max[k] += FIT_HALF_EXTENT;
        }
    }
}

CGLViewBaseScreenCtrl::CGLViewBaseScreenCtrl() : m_viewState(GLViewDefaultViewState()) {}

// The array's screens are owned and deleted here; fonts go back to the engine only if one is still
// set.
CGLViewBaseScreenCtrl::~CGLViewBaseScreenCtrl() {
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        delete m_screens.GetAt(i);
    }
    if (m_pEngine != nullptr) {
        UnregisterFonts(m_pEngine, &m_viewState);
    }
}

BOOL CGLViewBaseScreenCtrl::Initialize(CDC* dc, int engineType, IGLViewDrawEngine* engine) {
    // The old state's fonts are released now because the state is replaced below and their handles
    // would be lost; each call appends one more screen.
    if (m_pEngine != nullptr) {
        UnregisterFonts(m_pEngine, &m_viewState);
    }
    try {
        AddScreen(engineType);
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
        return FALSE;
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
    m_viewState = GLViewDefaultViewState();
    SetEngine(dc, engineType, engine);
    return TRUE;
}

void CGLViewBaseScreenCtrl::FitCamera(const RECT* rect, const float* /*min*/,
                                      const float* /*max*/) {
    m_viewport = *rect;
}

// The fonts of the current state are released first, so that none is leaked
// when the incoming record does not carry them.
void CGLViewBaseScreenCtrl::SetViewState(CDC* dc, const tagGLVIEW_VIEW_STATE* state) {
    if (m_pEngine != nullptr) {
        UnregisterFonts(m_pEngine, &m_viewState);
    }
    m_viewState = *state;
    // Handles from the incoming record are dropped so that this control deletes only fonts it
    // created; with no engine set they stay null until SetEngine.
    m_viewState.font1.font = nullptr;
    m_viewState.font2.font = nullptr;
    if (m_pEngine != nullptr) {
        RegisterFonts(dc, m_pEngine, &m_viewState);
    }
}

void CGLViewBaseScreenCtrl::SetEngine(CDC* dc, int engineType, IGLViewDrawEngine* engine) {
    if (engine == nullptr) {
        if (m_pEngine != nullptr) {
            UnregisterFonts(m_pEngine, &m_viewState);
        }
        m_pEngine = nullptr;
        return;
    }
    // RegisterFonts first deletes any handles the state holds, through the engine passed; each
    // rebuilt transform copies its predecessor's state through CreateTransform.
    m_pEngine = engine;
    RegisterFonts(dc, engine, &m_viewState);
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        m_screens.GetAt(i)->CreateTransform(engineType);
    }
}

void CGLViewBaseScreenCtrl::RegisterFonts(CDC* dc, IGLViewDrawEngine* engine,
                                          tagGLVIEW_VIEW_STATE* state) {
    UnregisterFonts(engine, state);
    engine->CreateFont(dc, &state->font1Desc, &state->font1);
    engine->CreateFont(dc, &state->font2Desc, &state->font2);
}

void CGLViewBaseScreenCtrl::UnregisterFonts(IGLViewDrawEngine* engine,
                                            tagGLVIEW_VIEW_STATE* state) {
    // Null handles are skipped and deleted ones are set to null, so a second call deletes nothing.
    for (tagGLVIEW_FONT_INFO* font : {&state->font1, &state->font2}) {
        if (font->font != nullptr) {
            engine->DeleteFont(font);
            font->font = nullptr;
        }
    }
}

IGLViewScreen* CGLViewBaseScreenCtrl::GetScreen(int i) {
    return i >= 0 && i < m_screens.GetSize() ? m_screens.GetAt(i) : nullptr;
}

void CGLViewBaseScreenCtrl::SetActiveScreen(IGLViewScreen* screen) {
    // Each flag becomes whether that screen is the argument; a pointer not in the list, null
    // included, clears every flag but leaves m_pActiveScreen on the previous screen.
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        m_screens.GetAt(i)->SetActive(m_screens.GetAt(i) == screen);
    }
    if (m_screens.Find(screen) >= 0) {
        m_pActiveScreen = screen;
    }
}

IGLViewScreen* CGLViewBaseScreenCtrl::ScreenFromPoint(const POINT* pt) {
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        IGLViewScreen* screen = m_screens.GetAt(i);
        // List order settles overlaps: the first visible screen whose rect holds the point wins.
        if (screen->IsVisible() && PtInRect(*screen->GetScreenRect(), *pt)) {
            return screen;
        }
    }
    return nullptr;
}

void CGLViewBaseScreenCtrl::ProjectBuffers(IGLViewVertexBufferCtrl* buffers, BOOL force) {
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        IGLViewScreen* screen = m_screens.GetAt(i);
        if (!screen->IsVisible()) {
            continue;
        }
        C3DTransform* t = screen->GetTransform();
        buffers->ProjectAll(t, screen->GetIndex(), force);
        // Flags are cleared only after projecting and only for visible screens; hidden screens
        // keep theirs set.
        t->SetProjectionChanged(FALSE);
        t->SetViewportChanged(FALSE);
    }
}

void CGLViewBaseScreenCtrl::DrawOverlays(IGLViewDrawEngine2D* drawer, CDC* dc) {
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        IGLViewScreen* screen = m_screens.GetAt(i);
        if (screen->IsVisible()) {
            drawer->SetClip(screen->GetScreenRect());
            screen->Draw2D(drawer, dc, &m_viewState);
            // The clip is reset after each screen so the next screen and any later drawing are not
            // limited to this rect.
            drawer->SetClip(nullptr);
        }
    }
}

void CGLViewBaseScreenCtrl::ZoomToFit(IGLViewVertexBufferCtrl* buffers, const int margins[2]) {
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        if (m_screens.GetAt(i)->IsVisible()) {
            m_screens.GetAt(i)->ZoomToFit(buffers, margins);
        }
    }
}

void CGLViewBaseScreenCtrl::CallScreenHook(int value) {
    for (int i = 0; i < m_screens.GetSize(); ++i) {
        if (m_screens.GetAt(i)->IsVisible()) {
            m_screens.GetAt(i)->ScreenHook(value);
        }
    }
}

void CGLViewBaseScreenCtrl::AppendScreen(IGLViewScreen* screen) {
    // The guard deletes the screen if Add throws; release follows only a successful Add, after
    // which the array owns it; other screens' active flags are left unchanged.
    std::unique_ptr<IGLViewScreen> owned(screen);
    m_screens.Add(screen); // a failure (memory) deletes the screen and passes on
    owned.release();
    screen->SetActive(TRUE);
    m_pActiveScreen = screen;
}

void CGLViewScreenCtrl::FitCamera(const RECT* rect, const float min[3], const float max[3]) {
    m_viewport = *rect;
    // Only the first screen is fitted, at fixed angles of 60, 0 and −30 degrees; with no screen
    // only the viewport is kept.
    IGLViewScreen* first = GetScreen(0);
    if (first == nullptr) {
        return;
    }
    const tagGLVIEW_CAMERA camera = GLViewCameraForBounds(rect, min, max);
    first->SetCamera(&camera, FIT_ANGLE_X, FIT_ANGLE_Y, FIT_ANGLE_Z);
}

void CGLViewScreenCtrl::SetViewport(const RECT* rect) {
    m_viewport = *rect;
    if (IGLViewScreen* first = GetScreen(0)) {
        first->SetScreenRect(rect);
    }
}

IGLViewScreen* CGLViewScreenCtrl::CreateScreen() {
    return new CGLViewScreen;
}

void CGLViewScreenCtrl::AddScreen(int engineType) {
    IGLViewScreen* screen = CreateScreen();
    // Initialize must come first because it creates the transform that SetProjectionType writes
    // into; every screen added here gets index 0.
    screen->Initialize(0, engineType);
    screen->SetProjectionType(GLVIEW_PROJECTION_PERSPECTIVE);
    AppendScreen(screen);
}
