// Steps between the points of the arcs that the 3D previews draw of a
// turning axis (the working cylinder, the sectors of rotary areas): a step
// of 2 degrees of the turn, the same lowered to a divisor of 360 (so that
// points fall on whole degrees), and a step grown so that an arc over a huge
// range keeps a bounded number of points. Every step is at least 1: an axis
// of fewer than 180 steps per turn is drawn at every step.
#pragma once

#include <cstdint>

// Most points an arc is drawn with; a longer arc takes larger steps.
constexpr int MAX_ARC_POINTS = 3601;

// 2 x stepsPerTurn / 360, at least 1.
int TwoDegreeArcStep(int stepsPerTurn);
// TwoDegreeArcStep lowered until 360 is a multiple of it.
int WholeDegreeArcStep(int stepsPerTurn);
// step, grown by whole multiples until count values taken step apart fit
// into MAX_ARC_POINTS.
int64_t ArcStepWithin(int64_t step, int64_t count);
