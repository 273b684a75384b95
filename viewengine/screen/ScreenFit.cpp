// Zoom to fit of a screen: the camera is placed for the data, fitted to the
// extreme vertices, then widened by the margins, for the perspective and the
// orthographic projection.
#include "viewengine/screen/Screen.h"

#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <algorithm>
#include <cmath>

namespace {

// The eye-space points with the extreme NDC x and y, and the eye.
struct Extremes {
    float eye[3];
    float minX[3], maxX[3], minY[3], maxY[3];
};

// The field of view that holds the extreme points, each pushed out by delta.
float FitFieldOfView(const Extremes& q, float aspect, const float delta[3]) {
    const float* e = q.eye;
    double fov = std::max(
        2 * std::atan2(std::fabs(q.minY[1] - delta[1] - e[1]),
                       static_cast<double>(e[2] - q.minY[2])),
        2 * std::atan2(delta[1] + q.maxY[1] - e[1], static_cast<double>(e[2] - q.maxY[2])));
    if (PassesZeroTest(aspect)) {
        fov = std::max({fov,
                        2 * std::atan2((q.maxX[0] - delta[0] - e[0]) / aspect,
                                       static_cast<double>(e[2] - q.maxX[2])),
                        2 * std::atan2(std::fabs((delta[0] + q.minX[0] - e[0]) / aspect),
                                       static_cast<double>(e[2] - q.minX[2]))});
    }
    return static_cast<float>(fov);
}

// The pixel inset by the margins along the tighter direction of a rectangle of aspect s
// whose content has the aspect `content` (negative: none, as for flat or line data).
POINT InsetPoint(LONG left, LONG top, double s, double content, int mx, int my) {
    if (content >= 0.0 && s > content) {
        return POINT{left + static_cast<LONG>(s * my), top + my};
    }
    return POINT{left + mx, top + static_cast<LONG>(PassesZeroTest(s) ? mx / s : mx)};
}

double AspectOf(double width, double height) {
    return PassesZeroTest(height) ? width / height : width;
}

void SetOrthoBox(tagGLVIEW_CAMERA* c, float left, float right, float top, float bottom) {
    c->orthoLeft = left;
    c->orthoRight = right;
    c->orthoTop = top;
    c->orthoBottom = bottom;
}

} // namespace

int CGLViewScreen::ZoomToFit(IGLViewVertexBufferCtrl* buffers, const int margins[2]) {
    C3DTransform* t = m_pTransform.get();
    tagGLVIEW_CAMERA* c = t->GetCamera();
    const int mx = margins != nullptr ? margins[0] : 0;
    const int my = margins != nullptr ? margins[1] : 0;

    // 0. The camera is placed anew for the data shown now, turned as it is:
    // its base target in the middle of the data and the eye as far off as
    // the device's fit puts it. A camera placed for other data (before an
    // edit took most of it away) turns about a point far from what is left
    // and stands far off it; the steps below, which pan and measure at the
    // target's depth, would leave the data off the middle, or off the screen.
    float placedMin[3], placedMax[3];
    if (buffers->GetTransformedBounds(placedMin, placedMax)) {
        GLViewCameraBounds(TRUE, placedMin, placedMax);
        tagGLVIEW_CAMERA placed = GLViewCameraForBounds(t->GetViewport(), placedMin, placedMax);
        placed.projection = c->projection;
        float angles[3];
        t->GetAngles(angles);
        SetCamera(&placed, angles[0], angles[1], angles[2]);
    }

    // 1. No model translation or pan; the base target.
    Set3(t->GetTranslation(), 0, 0, 0);
    Set3(t->GetPan(), 0, 0, 0);
    t->SetTarget(t->GetBaseTarget());
    t->UpdateFromAngles();
    const RECT r = *t->GetViewport();

    // 2. Perspective: the middle of the drawn vertices to the middle of the screen.
    if (c->projection != 0) {
        POINT pmin, pmax;
        if (!buffers->GetPixelBounds(t, m_nIndex, &pmin, &pmax)) {
            return 0;
        }
        if (pmin.x == pmax.x || pmin.y == pmax.y) {
            return 0;
        }
        POINT from{(pmin.x + pmax.x) / 2, (pmin.y + pmax.y) / 2};
        POINT to{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        t->Pan(&from, &to);
    }

    // 3. The vertices with extreme NDC x and y, in eye space.
    float nmin[3], nmax[3];
    Extremes q;
    if (!buffers->GetNDCBounds(t, m_nIndex, nmin, nmax, q.minX, q.maxX, q.minY, q.maxY)) {
        return 0;
    }
    const float* view = t->GetViewMatrix();
    TransformPoint(view, c->eye, q.eye);
    for (float* p : {q.minX, q.maxX, q.minY, q.maxY}) {
        TransformPoint(view, p, p);
    }
    const float aspect = c->aspect;

    // 4. The field of view that just holds them.
    const float noDelta[3] = {0, 0, 0};
    float fov = FitFieldOfView(q, aspect, noDelta);

    // 5. The orthographic box of the eye-space bounds, in the screen's shape.
    float emin[3], emax[3];
    if (!buffers->GetEyeBounds(t, emin, emax)) {
        return 0;
    }
    const double s = AspectOf(r.right - r.left, r.bottom - r.top);
    const double width = emax[0] - emin[0], height = emax[1] - emin[1];
    if (AspectOf(width, height) > s && PassesZeroTest(s)) {
        const double cy = (emax[1] + emin[1]) * 0.5, h = width / s;
        emin[1] = static_cast<float>(cy - h / 2);
        emax[1] = static_cast<float>(cy + h / 2);
    } else {
        const double cx = (emax[0] + emin[0]) * 0.5, w = height * s;
        emin[0] = static_cast<float>(cx - w / 2);
        emax[0] = static_cast<float>(cx + w / 2);
    }

    // 6. Both fits installed.
    c->fovy = fov;
    t->Update();
    SetOrthoBox(c, emin[0], emax[0], emax[1], emin[1]);
    t->Update();

    // 7. Perspective margins. Flat or line data has no content aspect.
    TransformPoint(t->GetViewMatrix(), c->eye, q.eye);
    const double spanY = q.maxY[1] - q.minY[1];
    const double content = PassesZeroTest(spanY) ? (q.maxX[0] - q.minX[0]) / spanY : -1.0;
    const POINT corner{r.left, r.top};
    POINT inset = InsetPoint(r.left, r.top, s, content, mx, my);
    float delta[3];
    t->PixelDeltaToEye(&inset, &corner, delta);
    fov = FitFieldOfView(q, aspect, delta);

    // 8. Orthographic margins: the box grows by the eye size of the margins.
    const RECT shrunk{r.left + mx, r.top + my, r.right - mx, r.bottom - my};
    const double s2 = AspectOf(shrunk.right - shrunk.left, shrunk.bottom - shrunk.top);
    const double boxRatio = AspectOf(c->orthoRight - c->orthoLeft, c->orthoTop - c->orthoBottom);
    inset = InsetPoint(shrunk.left, shrunk.top, s2, boxRatio, mx, my);
    const POINT shrunkCorner{shrunk.left, shrunk.top};
    float boxDelta[3];
    t->PixelDeltaToEye(&inset, &shrunkCorner, boxDelta);
    const float left = c->orthoLeft + boxDelta[0], right = c->orthoRight - boxDelta[0];
    const float top = c->orthoTop + boxDelta[1], bottom = c->orthoBottom - boxDelta[1];

    // 9. Both installed again.
    c->fovy = fov;
    t->Update();
    SetOrthoBox(c, left, right, top, bottom);
    t->Update();
    return 0;
}
