// The Qt font a logical font stands for.
#pragma once

#include "platform/ui/gdi/GdiObjects.h"

#include <QFont>

namespace ui {

// Pixel-exact (not antialiased) font matching the height rules of LOGFONT:
// negative heights give the character height, positive ones the cell height.
QFont QtFontFor(const LOGFONT& logFont);
// The logical font selected into a new DC.
LOGFONT DefaultLogFont();
// The logical font of a Qt font (character height in pixels, weight,
// italic, underline, strike-out, face): QtFontFor of it gives the same font.
LOGFONT LogFontFor(const QFont& font);

} // namespace ui
