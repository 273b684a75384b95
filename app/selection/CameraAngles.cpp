// The turn of the camera angles by drags and arrow keys.
#include "app/selection/CameraAngles.h"

#include "platform/core/system/KeyState.h"

#include <algorithm>

namespace {

enum { AXIS_X = 0, AXIS_Y = 1, AXIS_Z = 2 };

// With 0.5 degrees per pixel, a 10-pixel drag turns 5 degrees.
constexpr float DRAG_DEGREES_PER_PIXEL = 0.5f;
constexpr float KEY_STEP = 5.0f;
constexpr float GUIDED_KEY_STEP = 1.0f;
// These limits apply only to free Up and Down keys; drags never clamp X.
constexpr float X_HIGHEST = 180.0f;
constexpr float X_LOWEST = -90.0f;

void Turn(float angles[3], int axis, float by) {
    angles[axis] = WrapAngle(angles[axis] + by);
}

} // namespace

// Only one step of wrap: -370 gives -10, but -800 gives -440, still outside the range; exactly
// ±360 stays unchanged.
float WrapAngle(float degrees) {
    if (degrees < -360.0f) {
        return degrees + 360.0f;
    }
    if (degrees > 360.0f) {
        return degrees - 360.0f;
    }
    return degrees;
}

void TurnByDrag(float angles[3], int dx, int dy, BOOL rightButton, EGuideAxis guide) {
    const float alongX = DRAG_DEGREES_PER_PIXEL * static_cast<float>(dx);
    const float alongY = DRAG_DEGREES_PER_PIXEL * static_cast<float>(dy);
    // When guided, the right button is ignored: ABOUT_Y turns Z by dx, and ABOUT_X turns X by dy.
    if (guide == EGuideAxis::ABOUT_Y) {
        Turn(angles, AXIS_Z, -alongX);
    } else if (guide == EGuideAxis::ABOUT_X) {
        Turn(angles, AXIS_X, -alongY);
    } else if (rightButton) {
        Turn(angles, AXIS_Y, -alongX);
    } else {
        // A free left drag of dx=4, dy=-2 turns X by +1 and Z by -2.
        Turn(angles, AXIS_X, -alongY);
        Turn(angles, AXIS_Z, -alongX);
    }
}

BOOL TurnByArrowKey(float angles[3], UINT key, EGuideAxis guide) {
    if (key != VK_LEFT && key != VK_RIGHT && key != VK_UP && key != VK_DOWN) {
        return FALSE;
    }
    // When guided, Up and Down change nothing but still return TRUE, so the key counts as handled.
    if (guide != EGuideAxis::NONE) {
        const int axis = guide == EGuideAxis::ABOUT_Y ? AXIS_Z : AXIS_X;
        if (key == VK_LEFT) {
            Turn(angles, axis, GUIDED_KEY_STEP);
        } else if (key == VK_RIGHT) {
            Turn(angles, axis, -GUIDED_KEY_STEP);
        }
        return TRUE;
    }
    switch (key) {
    case VK_LEFT:
        Turn(angles, AXIS_Z, KEY_STEP);
        break;
    case VK_RIGHT:
        Turn(angles, AXIS_Z, -KEY_STEP);
        break;
    case VK_UP:
        // Up and Down clamp rather than wrap: X at 178 goes to 180 on Up, not 183.
        angles[AXIS_X] = std::min(angles[AXIS_X] + KEY_STEP, X_HIGHEST);
        break;
    default: // VK_DOWN
        angles[AXIS_X] = std::max(angles[AXIS_X] - KEY_STEP, X_LOWEST);
        break;
    }
    return TRUE;
}
