// The guide circles drawn on the turntable of the family-QRN scan-area
// views: a few radii (millimetres) per scanner model, so that the user sees
// how large an object the turntable carries. The simulated machine has its
// own row; a model not in the table gets no circles.
#pragma once

#include <span>

// The radii of the model's row, smallest first; empty for a model without
// one. "QRN-520", "QRN-930" and the simulated machine's model match exactly,
// "QRN-410" by its first seven characters. simulatedModel: the name the
// library gives its simulated machine.
std::span<const int> GuideCircleRadii(const char* model, const char* simulatedModel);
