/*
 * Draws 2D overlays in pixel coordinates on top of the OpenGL scene. The constructor saves the 3D
 * viewport and matrices and sets a y-down orthographic projection; the destructor restores them,
 * so an instance must live exactly as long as one overlay pass. Pens, brushes and fonts are plain
 * records copied into members; each drawing call sets the GL colour, mode and state it needs. Text
 * uses the engine's GDI DC for metrics and the font's bitmap display lists for glyphs.
 */
#include "viewengine/opengl/OpenGLDrawEngine2D.h"

#include "platform/ui/gdi/Dc.h"
#include "viewengine/engine/IDrawEngine.h"

#include <GL/gl.h>

#include <cmath>
#include <string>

namespace {

constexpr uint32_t NO_FONT_LISTS = 0x0501; // GL_INVALID_VALUE: a font without lists
constexpr int FONT_LISTS = 128;

void SetColour(const float colour[4]) {
    glColor4fv(colour);
}

void Flat2DState() {
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
}

bool PassesZeroTest(float v) {
    // Requires |v| > 0.00002, so Ellipse skips degenerate rectangles while a half-axis of 0.5
    // still draws.
    return std::fabs(v) - 0.00001f > 0.00001f;
}

void Quad(const RECT* r) {
    glBegin(GL_QUADS);
    glVertex2i(r->left, r->top);
    glVertex2i(r->right, r->top);
    glVertex2i(r->right, r->bottom);
    glVertex2i(r->left, r->bottom);
    glEnd();
}

// Fills run half a pixel up and left of the pixel centres, so that a fill
// covers columns left..right-1 and rows top..bottom-1 whatever rule the
// rasteriser applies to centres on an edge.
void BeginFill() {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glPushMatrix();
    glTranslatef(-0.5f, -0.5f, 0.0f);
}

void EndFill() {
    glPopMatrix();
}

} // namespace

// The mode indexes the table directly. Out-of-range modes and the copy mode return 0, which
// SetDrawMode treats as logic operation off.
unsigned GLViewLogicOp(int mode) {
    static const GLenum ops[16] = {GL_CLEAR,       GL_SET,          GL_COPY,       GL_COPY_INVERTED,
                                   GL_NOOP,        GL_INVERT,       GL_AND,        GL_NAND,
                                   GL_OR,          GL_NOR,          GL_XOR,        GL_EQUIV,
                                   GL_AND_REVERSE, GL_AND_INVERTED, GL_OR_REVERSE, GL_OR_INVERTED};
    if (mode < 0 || mode > 15 || mode == GLVIEW_DRAWMODE_COPY) {
        return 0;
    }
    return ops[mode];
}

CGLViewOpenGLDrawEngine2D::CGLViewOpenGLDrawEngine2D(IGLViewDrawEngine* engine)
    : CGLViewBaseDrawEngine2D(engine) {
    // Defaults are a white pen of width 1 and a hollow white brush; the font has no lists until
    // one is selected.
    m_pen.width = 1.0f;
    ColourToFloats(0xFFFFFF, m_pen.colour);
    m_brush.solid = 0;
    ColourToFloats(0xFFFFFF, m_brush.colour);
    m_font.listBase = NO_FONT_LISTS;
    glGetDoublev(GL_MODELVIEW_MATRIX, m_savedModelView);
    glGetDoublev(GL_PROJECTION_MATRIX, m_savedProjection);
    glGetIntegerv(GL_VIEWPORT, m_savedViewport);
    const RECT& v = *engine->GetViewport();
    // The overlay viewport always starts at 0,0 and covers the engine viewport's inclusive size.
    glViewport(0, 0, v.right - v.left + 1, v.bottom - v.top + 1);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // The viewport spans right - left + 1 pixels; integer coordinates fall on pixel centres.
    glOrtho(v.left - 0.5, v.right + 0.5, v.bottom + 0.5, v.top - 0.5, -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

CGLViewOpenGLDrawEngine2D::~CGLViewOpenGLDrawEngine2D() {
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(m_savedProjection);
    glMatrixMode(GL_MODELVIEW);
    // Leaves the matrix mode at GL_MODELVIEW, the mode the 3D drawing uses.
    glLoadMatrixd(m_savedModelView);
}

int CGLViewOpenGLDrawEngine2D::SetDrawMode(int mode) {
    const int previous = CGLViewBaseDrawEngine2D::SetDrawMode(mode);
    const GLenum op = GLViewLogicOp(mode);
    if (op == 0) {
        glDisable(GL_COLOR_LOGIC_OP);
        glLogicOp(GL_COPY);
    } else {
        glEnable(GL_COLOR_LOGIC_OP);
        glLogicOp(op);
    }
    return previous;
}

void CGLViewOpenGLDrawEngine2D::Dot(int x, int y, COLORREF colour, int size) {
    Flat2DState();
    float c[4];
    ColourToFloats(colour, c);
    SetColour(c);
    // Sizes below 1 are drawn as 1.
    glPointSize(static_cast<GLfloat>(size < 1 ? 1 : size));
    glBegin(GL_POINTS);
    glVertex2i(x, y);
    glEnd();
}

BOOL CGLViewOpenGLDrawEngine2D::CreatePen(int width, COLORREF colour, tagGLVIEW_PEN* out) {
    out->width = static_cast<float>(width);
    ColourToFloats(colour, out->colour);
    m_pen = tagGLVIEW_PEN{};
    m_pen.width = 1.0f;
    ColourToFloats(0xFFFFFF, m_pen.colour);
    return TRUE;
}

void CGLViewOpenGLDrawEngine2D::SelectPen(const tagGLVIEW_PEN* pen, tagGLVIEW_PEN* old) {
    Flat2DState();
    if (old != nullptr) {
        *old = m_pen;
    }
    m_pen = *pen;
    // Widths below 1 are drawn as 1. The pen colour becomes current immediately, before the next
    // shape resets it.
    glLineWidth(m_pen.width < 1.0f ? 1.0f : m_pen.width);
    SetColour(m_pen.colour);
}

BOOL CGLViewOpenGLDrawEngine2D::CreateBrush(BOOL solid, COLORREF colour, tagGLVIEW_BRUSH* out) {
    out->solid = solid ? 1 : 0;
    ColourToFloats(colour, out->colour);
    m_brush = tagGLVIEW_BRUSH{};
    ColourToFloats(0xFFFFFF, m_brush.colour);
    return TRUE;
}

void CGLViewOpenGLDrawEngine2D::SelectBrush(const tagGLVIEW_BRUSH* brush, tagGLVIEW_BRUSH* old) {
    Flat2DState();
    if (old != nullptr) {
        *old = m_brush;
    }
    m_brush = *brush;
}

void CGLViewOpenGLDrawEngine2D::Line(int x1, int y1, int x2, int y2) {
    // The colour is set again because a fill, dot or text may have changed it since SelectPen.
    SetColour(m_pen.colour);
    glBegin(GL_LINES);
    glVertex2i(x1, y1);
    glVertex2i(x2, y2);
    glEnd();
}

void CGLViewOpenGLDrawEngine2D::Rectangle(const RECT* rect) {
    if (m_brush.solid) {
        SetColour(m_brush.colour);
        BeginFill();
        Quad(rect);
        EndFill();
    }
    SetColour(m_pen.colour);
    // The outline passes through the pixel centres of the corners, while the fill above is shifted
    // by half a pixel.
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    Quad(rect);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void CGLViewOpenGLDrawEngine2D::Polygon(const POINT* points, int count) {
    if (points == nullptr || count <= 0) {
        return;
    }
    // One point is drawn as a pen-coloured dot and two as a line; polygon mode needs at least
    // three vertices.
    if (count == 1) {
        SetColour(m_pen.colour);
        glBegin(GL_POINTS);
        glVertex2i(points[0].x, points[0].y);
        glEnd();
        return;
    }
    if (count == 2) {
        LineP(&points[0], &points[1]);
        return;
    }
    auto outline = [&](GLenum mode) {
        glPolygonMode(GL_FRONT_AND_BACK, mode);
        glBegin(GL_POLYGON);
        for (int i = 0; i < count; ++i) {
            glVertex2i(points[i].x, points[i].y);
        }
        glEnd();
    };
    if (m_brush.solid) {
        SetColour(m_brush.colour);
        BeginFill();
        outline(GL_FILL);
        EndFill();
    }
    SetColour(m_pen.colour);
    outline(GL_LINE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

// The outline by the midpoint algorithm, as points of the pen's width.
void CGLViewOpenGLDrawEngine2D::Ellipse(const RECT* rect) {
    Flat2DState();
    // Centre and half-axes come from the rect's edges. For 0 to 4 this gives centre 2 and a = b =
    // 2.
    const float cx = (rect->left + rect->right) / 2.0f;
    const float cy = (rect->top + rect->bottom) / 2.0f;
    const float a = (rect->right - rect->left) / 2.0f;
    const float b = (rect->bottom - rect->top) / 2.0f;
    if (!PassesZeroTest(a) || !PassesZeroTest(b)) {
        return;
    }
    GLfloat previousColour[4];
    GLfloat previousSize = 1.0f;
    // The current colour and point size are saved so the method leaves them unchanged.
    glGetFloatv(GL_CURRENT_COLOR, previousColour);
    glGetFloatv(GL_POINT_SIZE, &previousSize);
    SetColour(m_pen.colour);
    glPointSize(m_pen.width < 1.0f ? 1.0f : m_pen.width);
    const float a2 = a * a;
    const float b2 = b * b;
    auto plot4 = [&](float x, float y) {
        glVertex2f(cx + x, cy + y);
        glVertex2f(cx - x, cy + y);
        glVertex2f(cx + x, cy - y);
        glVertex2f(cx - x, cy - y);
    };
    glBegin(GL_POINTS);
    float x = 0.0f;
    float y = std::floor(b);
    // The decision value is scaled by 4 to avoid fractions. For a = b = 2: d starts at 4 * (1 - 8)
    // = -28; plotting (0,2) gives -12, plotting (1,2) gives 36, so y drops to 1 and d to 4; at x =
    // 2 the test 4 >= 8 fails and the first region ends.
    float d = a2 * (1.0f - 4.0f * y);
    while (a2 * y >= b2 * x) {
        plot4(x, y);
        d += (2.0f * x + 1.0f) * 4.0f * b2;
        if (d > 0.0f) {
            y -= 1.0f;
            d -= 8.0f * a2 * y;
        }
        x += 1.0f;
    }
    // The second region starts at the right end and steps y while the slope is steeper than 1. For
    // a = b = 2 it plots (2,0) and (2,1), mirroring the first region.
    x = std::floor(a);
    y = 0.0f;
    d = b2 * (1.0f - 4.0f * x);
    while (a2 * y < b2 * x) {
        plot4(x, y);
        d += (2.0f * y + 1.0f) * 4.0f * a2;
        if (d > 0.0f) {
            x -= 1.0f;
            d -= 8.0f * b2 * x;
        }
        y += 1.0f;
    }
    glEnd();
    glColor4fv(previousColour);
    glPointSize(previousSize);
}

void CGLViewOpenGLDrawEngine2D::SelectFont(const tagGLVIEW_FONT_INFO* font) {
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glDisable(GL_LIGHTING);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // The GDI font goes into the engine's DC so that DrawText measures with it; the record is
    // copied but its font is not owned.
    if (CDC* dc = m_pEngine->GetDC(); dc != nullptr && font->font != nullptr) {
        dc->SelectObject(font->font);
    }
    m_font = *font;
}

void CGLViewOpenGLDrawEngine2D::DrawText(int x, int y, const char* text) {
    if (text == nullptr) {
        return;
    }
    CDC scratch;
    // Without an engine DC a local scratch DC is measured instead.
    CDC* dc = m_pEngine->GetDC() != nullptr ? m_pEngine->GetDC() : &scratch;
    if (m_font.font != nullptr) {
        dc->SelectObject(m_font.font);
    }
    const CSize extent = dc->GetTextExtent(text);
    TEXTMETRIC metrics{};
    dc->GetTextMetrics(&metrics);
    const int d = -metrics.tmDescent;
    const tagGLVIEW_TEXT_STYLE& style = m_textStyle;
    if (style.backMode == GLVIEW_BK_OPAQUE) {
        float back[4];
        ColourToFloats(style.backColour, back);
        SetColour(back);
        BeginFill();
        glRecti(x, y, x + extent.cx, y + extent.cy);
        EndFill();
    }
    float colour[4];
    ColourToFloats(style.textColour, colour);
    SetColour(colour);
    // TA_CENTER shares bits with TA_RIGHT, and TA_BASELINE shares bits with TA_BOTTOM, so the
    // wider flags are tested by equality first.
    if ((style.align & TA_CENTER) == TA_CENTER) {
        x -= extent.cx / 2;
    } else if (style.align & TA_RIGHT) {
        x -= extent.cx;
    }
    if ((style.align & TA_BASELINE) == TA_BASELINE) {
        // the baseline is at y already
    } else if (style.align & TA_BOTTOM) {
        y += d - 1;
    } else {
        // Glyph lists draw from the baseline. With top alignment, a descent of 3 and a height of
        // 16, y = 10 becomes 10 + 16 - 3 - 1 = 22.
        y += d + extent.cy - 1;
    }
    // A font without lists stops here, after any opaque background has been drawn.
    if (m_font.listBase == NO_FONT_LISTS || m_font.listBase == 0) {
        return;
    }
    // Only codes 0 to 127 have lists; other codes draw nothing.
    std::string drawable;
    for (const char* p = text; *p != '\0'; ++p) {
        if (static_cast<unsigned char>(*p) < FONT_LISTS) {
            drawable.push_back(*p);
        }
    }
    glRasterPos2i(x, y);
    glListBase(m_font.listBase);
    // Each byte is added to the list base, so code c calls list base + c.
    glCallLists(static_cast<GLsizei>(drawable.size()), GL_UNSIGNED_BYTE, drawable.data());
}
