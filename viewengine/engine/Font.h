// Realising the font of a font record for the engines: a point font of the
// record's size, weight, slant, character set and face. Both engines realise
// fonts this way; the OpenGL engine adds its bitmap-font lists.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/Records.h"

class CDC;

// Copies the description (the default one for null: 10 points, normal,
// upright, character set 0, "System") into out and creates out's font for the
// DC. FALSE, with no font in out, when the font cannot be made.
BOOL GLViewRealiseFont(CDC* dc, const tagGLVIEW_FONT_INFO* description, tagGLVIEW_FONT_INFO* out);
// Deletes the record's realised font, if any.
void GLViewDeleteRealisedFont(tagGLVIEW_FONT_INFO* font);
