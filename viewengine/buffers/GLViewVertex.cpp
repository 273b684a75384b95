/*
 * Keeps one vertex's position and its derived caches, and draws its marker. The position is
 * written into the attached packed entry when there is one, else into an own copy made on first
 * use. Transform, ToNDC and ToPixel refresh the transformed, NDC and pixel caches in that order.
 * Transform and ToPixel tell the owner only when their cache actually changed. Moves in model or
 * world space go through the owner's matrices and end in PlaceAt, which refreshes the transformed
 * cache at once.
 */
#include "viewengine/buffers/GLViewVertex.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/engine/IDrawEngine.h"
#include "viewengine/engine/IDrawEngine2D.h"

#include <cstring>

namespace {

// Stands in for the position when the vertex has neither an own nor an attached one.
const float ORIGIN[3] = {0.0f, 0.0f, 0.0f};

// A pen of width 1 in the marker's colour; false when it cannot be made.
bool MakeMarkerPen(IGLViewDrawEngine2D* drawer, COLORREF colour, tagGLVIEW_PEN* pen) {
    std::memset(pen, 0, sizeof(*pen));
    return drawer->CreatePen(1, colour, pen) != FALSE;
}

void DrawTextMarker(IGLViewDrawEngine2D* drawer, const tagGLVIEW_MARKER& marker, POINT p) {
    char text[GLVIEW_MARKER_TEXT_SIZE];
    // Copies the text and then ends it with a terminator, so that text filling the whole field
    // still gives TextOut a bounded string.
    std::memcpy(text, marker.text, sizeof(text));
    text[sizeof(text) - 1] = '\0';
    drawer->SelectFont(marker.font);
    tagGLVIEW_TEXT_STYLE old;
    // The old style is saved here and restored after drawing, so a marker leaves the engine's text
    // style as it found it.
    drawer->SetTextStyle(&marker.style, &old);
    drawer->TextOut(p.x, p.y, text, nullptr, nullptr);
    drawer->SetTextStyle(&old, nullptr);
}

void DrawSquareMarker(IGLViewDrawEngine2D* drawer, const tagGLVIEW_MARKER& marker, POINT p) {
    tagGLVIEW_PEN pen, oldPen;
    if (!MakeMarkerPen(drawer, marker.style.textColour, &pen)) {
        return;
    }
    tagGLVIEW_BRUSH brush{}, oldBrush{};
    // A brush is optional: if it cannot be made, the square is still outlined with the pen, and
    // only a brush that was made is selected and deleted.
    const BOOL haveBrush = drawer->CreateBrush(FALSE, marker.style.textColour, &brush);
    drawer->SelectPen(&pen, &oldPen);
    if (haveBrush) {
        drawer->SelectBrush(&brush, &oldBrush);
    }
    // Odd sizes keep their full width through the remainder: size 5 gives h 2, r 1 and a box from
    // p-2 to p+3.
    const int h = marker.size / 2;
    const int r = marker.size % 2;
    const RECT box{p.x - h, p.y - h, p.x + h + r, p.y + h + r};
    drawer->Rectangle(&box);
    drawer->SelectPen(&oldPen, nullptr);
    if (haveBrush) {
        drawer->SelectBrush(&oldBrush, nullptr);
        drawer->DeleteBrush(&brush);
    }
    drawer->DeletePen(&pen);
}

void DrawCrossMarker(IGLViewDrawEngine2D* drawer, const tagGLVIEW_MARKER& marker, POINT p) {
    tagGLVIEW_PEN pen, oldPen;
    if (!MakeMarkerPen(drawer, marker.style.textColour, &pen)) {
        return;
    }
    drawer->SelectPen(&pen, &oldPen);
    // Both diagonals span from -h to +h around the point, so size 5 draws lines from p-2 to p+2.
    const int h = marker.size / 2;
    drawer->Line(p.x - h, p.y - h, p.x + h, p.y + h);
    drawer->Line(p.x + h, p.y - h, p.x - h, p.y + h);
    drawer->SelectPen(&oldPen, nullptr);
    drawer->DeletePen(&pen);
}

} // namespace

void CGLViewVertex::SetPosition(const float xyz[3], void* userData) {
    // Writes into the attached entry first; an own copy is allocated only for a vertex with no
    // attachment and is reused afterwards.
    float* target = m_pAttached;
    if (target == nullptr) {
        if (!m_pOwnPosition) {
            m_pOwnPosition = std::make_unique<float[]>(3);
        }
        target = m_pOwnPosition.get();
    }
    Copy3(target, xyz);
    m_pUserData = userData;
}

void CGLViewVertex::AttachPosition(float* triple, void* userData) {
    // Drops the own copy, because GetPosition prefers it and would otherwise hide the attached
    // entry.
    m_pOwnPosition.reset();
    m_pAttached = triple;
    m_pUserData = userData;
}

void CGLViewVertex::SetMarker(const tagGLVIEW_MARKER* marker) {
    if (!m_pMarker) {
        m_pMarker = std::make_unique<tagGLVIEW_MARKER>();
    }
    *m_pMarker = *marker;
}

void CGLViewVertex::Transform(const float m[16]) {
    const float* position = GetPosition();
    float before[3];
    Copy3(before, m_transformed);
    TransformPoint(m, position != nullptr ? position : ORIGIN, m_transformed);
    // Compares bytes, so the owner is told only of a real change to the transformed cache.
    if (m_pOwner != nullptr && std::memcmp(before, m_transformed, sizeof(before)) != 0) {
        m_pOwner->TransformedChanged(m_nIndex);
    }
}

void CGLViewVertex::ToNDC(C3DTransform* t, int /*screenIndex*/) {
    t->WorldToNDC(m_transformed, m_ndc, nullptr);
}

void CGLViewVertex::ToPixel(C3DTransform* t, int /*screenIndex*/) {
    const POINT before = m_pixel;
    t->NDCToPixel(m_ndc, &m_pixel);
    // The owner is told only when the pixel moved, so it drops derived data no more often than
    // needed.
    if (m_pOwner != nullptr && (m_pixel.x != before.x || m_pixel.y != before.y)) {
        m_pOwner->PixelsChanged();
    }
}

void CGLViewVertex::PlaceAt(const float position[3]) {
    SetPosition(position, m_pUserData);
    if (m_pOwner != nullptr) {
        // Without an owner there is no model matrix, and the transformed position is the model
        // position itself.
        Transform(m_pOwner->GetModelMatrixPtr());
    } else {
        Copy3(m_transformed, position);
    }
}

void CGLViewVertex::SetWorldPosition(const float xyz[3]) {
    float position[3];
    if (m_pOwner != nullptr) {
        // Takes the world point back into model space through the inverse, so the following
        // Transform gives back xyz.
        TransformPoint(m_pOwner->GetInverseMatrixPtr(), xyz, position);
    } else {
        Copy3(position, xyz);
    }
    PlaceAt(position);
}

void CGLViewVertex::MoveBy(const float delta[3]) {
    float d[3];
    Copy3(d, delta);
    if (m_pOwner != nullptr) {
        // The delta as a direction: rotation and scale of the inverse, no translation.
        const float* mi = m_pOwner->GetInverseMatrixPtr();
        for (int r = 0; r < 3; ++r) {
            // Reads only the upper 3 by 3 part of the column-major inverse; the translation
            // entries 12 to 14 are left out.
            d[r] = mi[r] * delta[0] + mi[4 + r] * delta[1] + mi[8 + r] * delta[2];
        }
    }
    const float* old = GetPosition();
    float position[3];
    for (int i = 0; i < 3; ++i) {
        // A vertex with no position moves from the origin.
        position[i] = (old != nullptr ? old[i] : 0.0f) + d[i];
    }
    PlaceAt(position);
}

void CGLViewVertex::DrawMarker(IGLViewDrawEngine* engine, IGLViewDrawEngine2D* drawer,
                               const float model[16], IGLViewScreen* screen) {
    if (!m_pMarker) {
        return;
    }
    const float* position = GetPosition();
    POINT p{};
    // Projects the model position with the caller's matrix, not the transformed cache.
    engine->WorldToPixel(position != nullptr ? position : ORIGIN, model, screen, &p);
    switch (m_pMarker->kind) {
    case GLVIEW_MARKER_TEXT:
        DrawTextMarker(drawer, *m_pMarker, p);
        break;
    case GLVIEW_MARKER_SQUARE:
        DrawSquareMarker(drawer, *m_pMarker, p);
        break;
    case GLVIEW_MARKER_CROSS:
        DrawCrossMarker(drawer, *m_pMarker, p);
        break;
    default:
        break;
    }
}
