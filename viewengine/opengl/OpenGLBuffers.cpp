// The OpenGL engine's buffers: display lists of polylines, vertex arrays of
// polygons, the light list, and the drawing of each visible buffer on a screen.
#include "viewengine/buffers/GLViewVertex.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/IndexArray.h"
#include "viewengine/buffers/PolygonArrays.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/engine/SelectionMarks.h"
#include "viewengine/opengl/OpenGLDrawEngine.h"
#include "viewengine/opengl/OpenGLDrawEngine2D.h"
#include "viewengine/screen/IScreen.h"

#include <GL/gl.h>

#include <memory>
#include <new>

namespace {

// Both polyline kinds are compiled into display lists by PrepareBuffers and drawn with glCallList.
bool IsPolylineType(int type) {
    return type == GLVIEW_PRIM_POLYLINES || type == GLVIEW_PRIM_POLYLINES2;
}

// Both polygon kinds get CGLViewPolygonArrays and are drawn by DrawPolygonArrays.
bool IsPolygonType(int type) {
    return type == GLVIEW_PRIM_POLYGONS || type == GLVIEW_PRIM_SURFACE;
}

void EmitVertex(const CGLViewIndex* index, int i) {
    glVertex3fv(index->VertexAt(i)->GetPosition());
}

// Polygon mode, lighting, front face and culling of a render mode.
void SetPolygonState(int renderMode) {
    // Flat shading gives each polygon one colour from one normal; a mode outside the five below
    // leaves the rest of the state as it was.
    glShadeModel(GL_FLAT);
    switch (renderMode) {
    case GLVIEW_RENDER_POINTS:
        glPolygonMode(GL_FRONT_AND_BACK, GL_POINT);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        break;
    case GLVIEW_RENDER_WIREFRAME:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
        break;
    case GLVIEW_RENDER_HIDDENLINE:
        // Hidden-line mode shows only front faces, as lines, and culls back faces;
        // counter-clockwise winding counts as the front.
        glPolygonMode(GL_FRONT, GL_LINE);
        glDisable(GL_LIGHTING);
        glFrontFace(GL_CCW);
        glCullFace(GL_BACK);
        glEnable(GL_CULL_FACE);
        break;
    case GLVIEW_RENDER_SHADED:
    case GLVIEW_RENDER_SHADED_CULL:
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glEnable(GL_LIGHTING);
        glFrontFace(GL_CCW);
        if (renderMode == GLVIEW_RENDER_SHADED_CULL) {
            glCullFace(GL_BACK);
            glEnable(GL_CULL_FACE);
        } else {
            glDisable(GL_CULL_FACE);
        }
        break;
    default:
        break;
    }
}

void SetMaterial(const tagGLVIEW_MATERIAL* material) {
    glMaterialfv(GL_FRONT, GL_DIFFUSE, material->diffuse);
    glMaterialfv(GL_FRONT, GL_AMBIENT, material->ambient);
    glMaterialfv(GL_FRONT, GL_SPECULAR, material->specular);
    glMaterialfv(GL_FRONT, GL_EMISSION, material->emission);
    glMaterialf(GL_FRONT, GL_SHININESS, material->shininess);
}

// Triangles, then quadrilaterals, each lit by the normal of its last corner;
// in the wire frame their outlines as lines, which give the same pixels as
// the polygons drawn as lines without the work of turning them into lines.
void DrawPolygonArrays(const CGLViewPolygonArrays* arrays, int renderMode) {
    // Null arrays, which PreparePolygonArrays leaves when allocation fails, or a buffer with no
    // vertices draw nothing.
    if (arrays == nullptr || arrays->GetVertexCount() == 0) {
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, arrays->GetPositions());
    // The wire frame needs no normals because lighting is off in that mode; the vertex array is
    // disabled before returning, so later draws do not read a stale pointer.
    if (renderMode == GLVIEW_RENDER_WIREFRAME) {
        if (arrays->GetEdgeCount() > 0) {
            // Each edge is a pair of vertex indices, hence 2 × edge count elements; triangles and
            // quads likewise take 3 and 4 per entry.
            glDrawElements(GL_LINES, 2 * arrays->GetEdgeCount(), GL_UNSIGNED_INT,
                           arrays->GetEdges());
        }
        glDisableClientState(GL_VERTEX_ARRAY);
        return;
    }
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, arrays->GetNormals());
    if (arrays->GetTriangleCount() > 0) {
        glDrawElements(GL_TRIANGLES, 3 * arrays->GetTriangleCount(), GL_UNSIGNED_INT,
                       arrays->GetTriangles());
    }
    if (arrays->GetQuadCount() > 0) {
        glDrawElements(GL_QUADS, 4 * arrays->GetQuadCount(), GL_UNSIGNED_INT, arrays->GetQuads());
    }
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
}

// Draws the positions in array order, with no index array; with GL_LINES, vertices 0-1, 2-3 and so
// on make the segments.
void DrawVertexArray(IGLViewVertexBuffer* buffer, GLenum mode) {
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    int count = 0;
    const float* positions = vertices != nullptr ? vertices->GetPositions(&count) : nullptr;
    if (positions == nullptr || count <= 0) {
        return;
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, positions);
    glDrawArrays(mode, 0, count);
    glDisableClientState(GL_VERTEX_ARRAY);
}

} // namespace

int CGLViewOpenGLDrawEngine::PrepareBuffers(IGLViewVertexBufferCtrl* buffers) {
    // Lists are made in the engine's GL context, so nothing is prepared unless that context can be
    // made current; 0 reports this.
    if (buffers == nullptr || !MakeCurrent()) {
        return 0;
    }
    // Each buffer ends up holding one drawable form: polylines drop their polygon arrays for a new
    // list, and polygons drop their list for new arrays. Other types are left as they are.
    for (IGLViewVertexBuffer** b = buffers->Begin(); b != buffers->End(); ++b) {
        const int type = (*b)->GetType();
        if (IsPolylineType(type)) {
            (*b)->SetPolygonArrays(nullptr);
            CompileBuffer(*b);
        } else if (IsPolygonType(type)) {
            DeleteDisplayList(*b);
            PreparePolygonArrays(*b);
        }
    }
    return 1;
}

void CGLViewOpenGLDrawEngine::DeleteDisplayList(IGLViewVertexBuffer* buffer) {
    const int old = buffer->GetDisplayList();
    // -1 marks no list; glIsList guards against a number that names no list in the current
    // context.
    if (old != -1 && glIsList(static_cast<GLuint>(old))) {
        glDeleteLists(static_cast<GLuint>(old), 1);
    }
    buffer->SetDisplayList(-1);
}

// The old arrays go first, so that the old and the new are never held at once.
void CGLViewOpenGLDrawEngine::PreparePolygonArrays(IGLViewVertexBuffer* buffer) {
    buffer->SetPolygonArrays(nullptr);
    try {
        buffer->SetPolygonArrays(std::make_unique<CGLViewPolygonArrays>(buffer));
    } catch (const std::bad_alloc&) {
        // Without the memory for its arrays the buffer stays undrawn.
    }
}

void CGLViewOpenGLDrawEngine::CompileBuffer(IGLViewVertexBuffer* buffer) {
    DeleteDisplayList(buffer);
    const GLuint list = glGenLists(1);
    // glGenLists returns 0 on failure, so 0 is stored as -1, the no-list value that DrawBuffer
    // checks.
    buffer->SetDisplayList(list != 0 ? static_cast<int>(list) : -1);
    if (list == 0) {
        return; // the buffer stays undrawn
    }
    CGLViewIndexArray* indices = buffer->GetIndexArray();
    int lineWidth = 1;
    int pointSize = 1;
    buffer->GetLineWidthAndPointSize(&lineWidth, &pointSize);
    glNewList(list, GL_COMPILE);
    // The width is compiled into the list, so a later width change shows only after the buffer is
    // compiled again.
    glLineWidth(static_cast<GLfloat>(lineWidth));
    if (indices != nullptr) {
        for (int p = 0; p < indices->GetCount(); ++p) {
            const CGLViewIndex* index = indices->GetAt(p);
            // A line loop joins the last vertex back to the first; an open run of n vertices is a
            // strip of n - 1 segments.
            glBegin(index->IsClosed() ? GL_LINE_LOOP : GL_LINE_STRIP);
            for (int i = 0; i < index->Count(); ++i) {
                EmitVertex(index, i);
            }
            glEnd();
        }
    }
    glEndList();
}

// Returns 0 when glGenLists fails, so 0 means no light list.
unsigned CGLViewOpenGLDrawEngine::CompileLights(const tagGLVIEW_LIGHTS* lights) {
    const GLuint list = glGenLists(1);
    if (list == 0) {
        return 0;
    }
    int count = GLViewLightCount(lights->size);
    // GL guarantees at least 8 lights. Lights beyond the queried limit are dropped: 10 lights with
    // a limit of 8 set only GL_LIGHT0 to GL_LIGHT7.
    GLint maxLights = 8;
    glGetIntegerv(GL_MAX_LIGHTS, &maxLights);
    if (count > maxLights) {
        count = maxLights;
    }
    glNewList(list, GL_COMPILE);
    // GL transforms light positions and directions by the modelview matrix that is current when
    // the list runs, so where the lights land depends on the view set up at that time.
    glMatrixMode(GL_MODELVIEW);
    for (int i = 0; i < count; ++i) {
        const tagGLVIEW_LIGHT& light = GLViewLightArray(lights)[i];
        const GLenum id = GL_LIGHT0 + static_cast<GLenum>(i);
        if (!light.enabled) {
            glDisable(id);
            continue;
        }
        glEnable(id);
        glLightfv(id, GL_DIFFUSE, light.diffuse);
        glLightfv(id, GL_SPECULAR, light.specular);
        glLightfv(id, GL_AMBIENT, light.ambient);
        // w = 1 makes this a positional light at the given point rather than a directional one.
        const GLfloat position[4] = {light.position[0], light.position[1], light.position[2], 1.0f};
        glLightfv(id, GL_POSITION, position);
        glLightfv(id, GL_SPOT_DIRECTION, light.direction);
        // Constant attenuation 1 with linear and quadratic 0 means the light does not fade with
        // distance.
        glLightf(id, GL_CONSTANT_ATTENUATION, 1.0f);
        glLightf(id, GL_LINEAR_ATTENUATION, 0.0f);
        glLightf(id, GL_QUADRATIC_ATTENUATION, 0.0f);
    }
    glEndList();
    return list;
}

void CGLViewOpenGLDrawEngine::DrawBuffers(C3DGLView* view, IGLViewVertexBufferCtrl* buffers,
                                          IGLViewScreen* screen) {
    // Defaults used without a view: red in COLORREF order, copy mode, 3-pixel dots and a 1-pixel
    // pen. With a view, GetOverlayStyle fills the style, and its result decides whether selections
    // are drawn.
    tagGLVIEW_OVERLAY_STYLE style{0x0000FF, GLVIEW_DRAWMODE_COPY, 3, 1};
    const int drawSelection = view != nullptr ? view->GetOverlayStyle(&style) : 1;
    const int renderMode = screen->GetRenderMode();
    for (IGLViewVertexBuffer** b = buffers->Begin(); b != buffers->End(); ++b) {
        if ((*b)->IsVisible()) {
            DrawBuffer(view, *b, screen, renderMode, &style, drawSelection);
        }
    }
}

void CGLViewOpenGLDrawEngine::DrawBuffer(C3DGLView* view, IGLViewVertexBuffer* buffer,
                                         IGLViewScreen* screen, int renderMode,
                                         const tagGLVIEW_OVERLAY_STYLE* style, int drawSelection) {
    const int type = buffer->GetType();
    const tagGLVIEW_MATERIAL* material = buffer->GetMaterialPtr();
    const bool polygons = IsPolygonType(type);
    // Only lit polygons use the material's lighting terms; everything else, including polygons in
    // points, wireframe and hidden-line modes, uses the flat colour.
    if (polygons &&
        (renderMode == GLVIEW_RENDER_SHADED || renderMode == GLVIEW_RENDER_SHADED_CULL)) {
        SetMaterial(material);
    } else {
        glColor4fv(material->colour);
    }
    // Depth testing is set per buffer, so it must be set before each draw.
    if (buffer->IsDepthTest()) {
        glEnable(GL_DEPTH_TEST);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    if (polygons) {
        SetPolygonState(renderMode);
    } else {
        glDisable(GL_LIGHTING);
        glDisable(GL_CULL_FACE);
    }
    glMatrixMode(GL_MODELVIEW);
    // The model matrix is multiplied onto the current view and popped at the end, so each buffer
    // starts again from the view matrix.
    glPushMatrix();
    glMultMatrixf(buffer->GetModelMatrixPtr());
    int lineWidth = 1;
    int pointSize = 1;
    buffer->GetLineWidthAndPointSize(&lineWidth, &pointSize);
    // In points render mode every buffer type shows as its vertices; otherwise the buffer type
    // picks how it is drawn.
    if (renderMode == GLVIEW_RENDER_POINTS || type == GLVIEW_PRIM_POINTS) {
        glPointSize(static_cast<GLfloat>(pointSize));
        DrawVertexArray(buffer, GL_POINTS);
    } else if (type == GLVIEW_PRIM_SEGMENTS || type == GLVIEW_PRIM_SEGMENTS2) {
        glLineWidth(static_cast<GLfloat>(lineWidth));
        DrawVertexArray(buffer, GL_LINES);
    } else if (IsPolylineType(type)) {
        const int list = buffer->GetDisplayList();
        if (list != -1 && glIsList(static_cast<GLuint>(list))) {
            glCallList(static_cast<GLuint>(list));
        }
    } else if (polygons) {
        glLineWidth(static_cast<GLfloat>(lineWidth));
        DrawPolygonArrays(buffer->GetPolygonArrays(), renderMode);
    }
    if (buffer->HasMarkers()) {
        IGLViewVertexArray* vertices = buffer->GetVertexArray();
        const int n = vertices != nullptr ? vertices->GetCount() : 0;
        // Markers are drawn inside the pushed matrix, and each vertex gets the model matrix to
        // place its marker.
        CGLViewOpenGLDrawEngine2D drawer(this);
        for (int i = 0; i < n; ++i) {
            vertices->GetAt(i)->DrawMarker(this, &drawer, buffer->GetModelMatrixPtr(), screen);
        }
    }
    // Selections are skipped while drawing quickly, or when the overlay style turns them off.
    if (drawSelection && (view == nullptr || !view->IsQuick())) {
        DrawSelection(buffer, screen, style);
    }
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void CGLViewOpenGLDrawEngine::DrawSelection(IGLViewVertexBuffer* buffer, IGLViewScreen* screen,
                                            const tagGLVIEW_OVERLAY_STYLE* style) {
    IGLViewVertexArray* vertices = buffer->GetVertexArray();
    if (vertices == nullptr) {
        return;
    }
    const int screenIndex = screen->GetIndex();
    CGLViewOpenGLDrawEngine2D drawer(this);
    tagGLVIEW_PEN pen{};
    drawer.CreatePen(style->penWidth, style->colour, &pen);
    drawer.SelectPen(&pen, nullptr);
    // The previous mode is kept so it can be restored after the marks.
    const int previousMode = drawer.SetDrawMode(style->drawMode);
    const int selected = DrawSelectedVertexDots(&drawer, vertices, screenIndex, style);
    CGLViewIndexArray* indices = buffer->GetIndexArray();
    // Edges need two selected ends, so with no selected vertex there are none to draw; points mode
    // shows no edges.
    if (selected > 0 && screen->GetRenderMode() != GLVIEW_RENDER_POINTS && indices != nullptr) {
        drawer.SelectPen(&pen, nullptr); // the dots changed the current colour
        DrawSelectedEdges(&drawer, indices, screenIndex);
    }
    drawer.SetDrawMode(previousMode);
    drawer.DeletePen(&pen);
}
