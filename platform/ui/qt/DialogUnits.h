// Dialog units: the geometry of a template measured in its own font. One unit
// across is a quarter of the font's average character width, one unit down an
// eighth of its height, so a dialog keeps its proportions in any font.
#pragma once

#include "platform/ui/dialogs/DialogTemplate.h"

#include <QFont>
#include <QRect>

namespace ui {

// Pixels per four units across (x) and per eight units down (y).
struct DialogBaseUnits {
    int x = 1;
    int y = 1;
};

// The font a template names, at its point size on a 96-dpi screen.
QFont DialogFontOf(const DialogTemplate& dialogTemplate);
// The base units of a font: its average width over the Latin alphabet,
// rounded, and its height.
DialogBaseUnits BaseUnitsOf(const QFont& font);
// A rectangle in dialog units in pixels; each edge is converted on its own,
// so that controls that touch in the template touch on screen.
QRect DialogRectToPixels(const CRect& rect, const DialogBaseUnits& units);

} // namespace ui
