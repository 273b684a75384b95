// The camera-angle arithmetic of the main view: the turn of a rotate drag
// and of an arrow key, free or guided by a plane scan-area tool (one axis
// only), and the one-step wrap into [-360, 360]. Angles are degrees about
// X, Y and Z, as the active screen keeps them.
#pragma once

#include "platform/core/Types.h"

// Rotation axis of a guided turn: the tool's scan mode turns about Y (the
// turntable, RotateAxis 2) or not.
enum class EGuideAxis { NONE, ABOUT_X, ABOUT_Y };

// One step of wrap: below -360 the angle gains 360, above 360 it loses 360.
float WrapAngle(float degrees);

// A drag of (dx, dy) pixels: free, with the right button Y turns by -dx/2;
// without it X by -dy/2 and Z by -dx/2. Guided, only Z (about Y) or only X
// turns. Every changed angle is wrapped.
void TurnByDrag(float angles[3], int dx, int dy, BOOL rightButton, EGuideAxis guide);

// An arrow key (VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN): free, Left and Right turn
// Z by +5 and -5 (wrapped), Up and Down X by +5 and -5, X kept within
// [-90, 180]. Guided, only Left and Right turn, by 1 degree, Z (about Y) or X.
// FALSE for any other key.
BOOL TurnByArrowKey(float angles[3], UINT key, EGuideAxis guide);
