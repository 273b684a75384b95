// The arithmetic of the print rectangle of the page setup: twips to and from
// the user's unit, keeping the rectangle on the paper (moved whole, or
// resized with the view's aspect), and scaling it onto the page picture.
#pragma once

#include "platform/core/Types.h"
#include "platform/ui/Geometry.h"

// The units of the page setup: the "Unit" preference's values.
constexpr int PRINT_UNIT_INCH = 0;
constexpr int PRINT_UNIT_MM = 1;

// Which coordinate the user edited last: the resize clamp keeps it.
constexpr int PRINT_EDITED_NONE = 0;
constexpr int PRINT_EDITED_HORIZONTAL = 1; // left or width
constexpr int PRINT_EDITED_VERTICAL = 2;   // top or height

// A value of the unit from twips, and twips (rounded half away from zero)
// from a value of the unit.
double TwipsToUnit(int twips, int unit);
int UnitToTwips(double value, int unit);
// Decimals shown for the unit: one for millimetres, two for inches.
int UnitDecimals(int unit);

// Keeps a moved rectangle on the paper without changing its size.
void ClampMovedPrintRect(RECT& rect, SIZE paper);
// Keeps a resized rectangle on the paper, its height / width at aspect.cy /
// aspect.cx; edited (PRINT_EDITED_*) tells which side the user set.
void ClampResizedPrintRect(RECT& rect, int edited, SIZE paper, SIZE aspect);
