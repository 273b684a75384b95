/*
 * Realises a font record in two steps: a point font of the record's size and face fixes the height
 * for the DC, then its LOGFONT, with weight, slant and character set replaced, makes the record's
 * font. The record owns that font until GLViewDeleteRealisedFont.
 */
#include "viewengine/engine/Font.h"

#include "platform/core/Exceptions.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <cstring>
#include <memory>

namespace {

constexpr int DEFAULT_FONT_SIZE = 100; // tenths of a point
constexpr LONG BOLD_WEIGHT = 700;

tagGLVIEW_FONT_INFO DefaultFont() {
    tagGLVIEW_FONT_INFO font{};
    font.size = DEFAULT_FONT_SIZE;
    std::strcpy(font.faceName, "System");
    return font;
}

} // namespace

BOOL GLViewRealiseFont(CDC* dc, const tagGLVIEW_FONT_INFO* description, tagGLVIEW_FONT_INFO* out) {
    const tagGLVIEW_FONT_INFO wanted = description != nullptr ? *description : DefaultFont();
    *out = wanted;
    // A face name that fills the whole array is cut short here, so it is always terminated.
    out->faceName[GLVIEW_FACE_NAME_SIZE - 1] = '\0';
    out->font = nullptr;
    try {
        CFont sized;
        if (!sized.CreatePointFont(out->size, out->faceName, dc)) {
            return FALSE;
        }
        LOGFONT logFont{};
        sized.GetLogFont(&logFont);
        logFont.lfWeight = out->bold ? BOLD_WEIGHT : 0;
        logFont.lfItalic = out->italic ? 1 : 0;
        logFont.lfCharSet = out->charSet;
        auto font = std::make_unique<CFont>();
        if (!font->CreateFontIndirect(&logFont)) {
            return FALSE;
        }
        // Ownership passes to the record only on success; on the earlier returns unique_ptr frees
        // the font.
        out->font = font.release();
    } catch (CException* e) {
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

void GLViewDeleteRealisedFont(tagGLVIEW_FONT_INFO* font) {
    delete font->font;
    font->font = nullptr;
}
