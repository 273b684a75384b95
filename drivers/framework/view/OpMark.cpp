/*
 * Implements operation marks, each kept at a step position and shown at a pixel. The pixel comes
 * from a 2D step-to-pixel map or from a 3D camera together with the mode's resolutions. SetPoint
 * stores the position, and Recalc derives the screen pixel and the square hit rectangle placed by
 * the anchor. MoveBy works the other way, turning a pixel drag back into steps before calling
 * SetPoint. Blink sets the blink flag, and a timer callback clears it and repaints the view;
 * MoveSensorHere blinks and then asks the driver to move the sensor.
 */
#include "drivers/framework/view/OpMark.h"

#include "drivers/framework/SkavoBaseDrv.h"
#include "drivers/framework/view/ViewScreenBase.h"
#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/windows/CallbackTimer.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A float cut toward zero, kept inside the int range (NaN gives 0).
int TruncateToInt(float value) {
    if (std::isnan(value)) {
        return 0;
    }
    // The value is cut toward zero and then clamped in double: 3e9 gives INT_MAX and -2.7 gives
    // -2.
    return static_cast<int>(std::clamp<double>(std::trunc(value), INT_MIN, INT_MAX));
}

} // namespace

COpMark::COpMark(C3DTransform* transform, const tagSCANMODEINFO* modeInfo)
    : m_pTransform(transform), m_pModeInfo(modeInfo) {
    // The model matrix starts as the identity, so a model point is just the steps divided by the
    // resolution until the matrix is changed.
    MakeIdentity(m_matModel);
}

COpMark::COpMark(const tagMAP_2D* map) : m_pMap2D(map) {
    MakeIdentity(m_matModel);
}

COpMark::~COpMark() = default;

void COpMark::SetPoint(const int pt[3]) {
    std::copy(pt, pt + 3, m_pt);
    Recalc();
}

void COpMark::ModelPoint(const int steps[3], float out[3]) const {
    float model[3];
    for (int axis = 0; axis < 3; ++axis) {
        // A resolution of 0 is taken as 1, so the division never divides by zero.
        const int resolution = m_pModeInfo->Resolution[axis];
        model[axis] =
            static_cast<float>(steps[axis]) / static_cast<float>(resolution != 0 ? resolution : 1);
    }
    TransformPoint(m_matModel, model, out);
}

void COpMark::Recalc() {
    // The 2D map is used when it is set. With neither a map nor a camera and mode, m_ptScreen
    // keeps its previous value.
    if (m_pMap2D != nullptr) {
        m_ptScreen.x = MapToPixelX(*m_pMap2D, m_pt[0]);
        m_ptScreen.y = MapToPixelY(*m_pMap2D, m_pt[1]);
    } else if (m_pTransform != nullptr && m_pModeInfo != nullptr) {
        float model[3], ndc[3];
        ModelPoint(m_pt, model);
        m_pTransform->WorldToNDC(model, ndc, nullptr);
        m_pTransform->NDCToPixel(ndc, &m_ptScreen);
    }
    const int size = m_nSize;
    const int half = size / 2;
    // The anchor, from 0 to 8, picks a cell of a 3x3 grid: its column is anchor % 3 and its row is
    // anchor / 3. With size 16 and anchor 4, the rectangle runs from 8 pixels left of and above
    // the point to 8 pixels right of and below it.
    const int anchor = std::clamp(m_nAnchor, 0, 8);
    const int offsets[3] = {0, half, size};
    m_rcHit.left = SaturatingAdd(m_ptScreen.x, -offsets[anchor % 3]);
    m_rcHit.top = SaturatingAdd(m_ptScreen.y, -offsets[anchor / 3]);
    m_rcHit.right = SaturatingAdd(m_rcHit.left, size);
    m_rcHit.bottom = SaturatingAdd(m_rcHit.top, size);
}

BOOL COpMark::HitTest(POINT pt) const {
    return CRect(m_rcHit).PtInRect(pt);
}

void COpMark::Blink(CViewScreenBase* view) {
    m_bBlink = 1;
    if (view != nullptr) {
        view->Invalidate();
    }
    if (m_pBlinkTimer == nullptr) {
        // The timer is created on the first blink and kept for later ones; the mark owns it
        // through the unique_ptr.
        m_pBlinkTimer = std::make_unique<CCallbackTimer>();
    }
    m_pBlinkTimer->Start(BLINK_MS, [this, view] {
        m_bBlink = 0;
        if (view != nullptr) {
            view->Invalidate();
        }
    });
}

BOOL COpMark::MoveSensorHere(int mode, CViewScreenBase* view) {
    Blink(view);
    CSkavoBaseDrv* driver = view != nullptr ? view->GetDriver() : nullptr;
    // Without a view or a driver this returns 0, after the blink has still been shown. The mark's
    // step position is what gets sent.
    return driver != nullptr && driver->MoveSensor(mode, m_pt);
}

void CZUpperMark::Draw(CDC* dc) {
    const UINT id = m_bBlink ? m_nIconBlink : m_bHover ? m_nIconHover : m_nIconNormal;
    // The icon's corner is placed m_nSize pixels up and left of the point.
    DrawIcon(dc, m_ptScreen.x - m_nSize, m_ptScreen.y - m_nSize, LoadIcon(id));
}

void CZUpperMark::MoveBy(int dx, int dy) {
    const POINT from = m_ptScreen;
    // The target pixel is kept inside the int range before it is mapped back.
    const POINT to{SaturatingAdd(from.x, dx), SaturatingAdd(from.y, dy)};
    int pt[3] = {m_pt[0], m_pt[1], m_pt[2]};
    if (m_pMap2D != nullptr) {
        // In 2D the dragged pixel maps straight back to steps, and z keeps its value.
        pt[0] = MapFromPixelX(*m_pMap2D, to.x);
        pt[1] = MapFromPixelY(*m_pMap2D, to.y);
    } else if (m_pTransform != nullptr && m_pModeInfo != nullptr) {
        float move[3];
        // The camera gives the drag as a world-space delta in model units; multiplying each axis
        // by its resolution turns that delta into steps.
        m_pTransform->PixelDeltaToWorld(&from, &to, move);
        for (int axis = 0; axis < 3; ++axis) {
            move[axis] *= static_cast<float>(m_pModeInfo->Resolution[axis]);
        }
        // Back through the model matrix (itself when it has no inverse).
        float inverse[16];
        CopyMatrix(inverse, m_matModel);
        InvertMatrix(inverse);
        float steps[3];
        TransformPoint(inverse, move, steps);
        // Only x and y move here; z keeps its value but is still clamped below.
        pt[0] = SaturatingAdd(pt[0], TruncateToInt(steps[0]));
        pt[1] = SaturatingAdd(pt[1], TruncateToInt(steps[1]));
        const int* clip = m_pModeInfo->HardClip;
        for (int axis = 0; axis < 3; ++axis) {
            // The clip corners may come in either order, so each axis clamps between their minimum
            // and maximum.
            pt[axis] = std::clamp(pt[axis], std::min(clip[axis], clip[axis + 3]),
                                  std::max(clip[axis], clip[axis + 3]));
        }
    }
    SetPoint(pt);
}

void COpMarkArray::DeleteAll() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        // The array owns the marks: each one is deleted before RemoveAll drops the pointers.
        delete GetAt(i);
    }
    RemoveAll();
}
