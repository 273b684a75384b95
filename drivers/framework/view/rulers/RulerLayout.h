// What the rulers of a scan-area view drew last, in the view's pixels: the
// rectangle the labels had to keep inside, the ruler lines and ticks, and
// each label drawn: its rectangle, its text and its tick. The view keeps it
// so that the layout of every ruler can be checked the same way; the 3D
// views keep their axis symbol's lines and letters alike.
#pragma once

#include "platform/ui/Geometry.h"

#include <string>
#include <vector>

struct RulerLine {
    POINT from;
    POINT to;
};

struct RulerLabel {
    CRect rect;
    std::string text;
    POINT tick; // the pixel of the tick it names
};

struct RulerLayout {
    CRect bounds;
    std::vector<RulerLine> lines;
    std::vector<RulerLabel> labels;
};
