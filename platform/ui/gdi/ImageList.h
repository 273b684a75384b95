// Image lists: equal-sized images cut from a strip bitmap, drawn with one
// colour (often magenta) left transparent. Bitmaps come from the module's
// resources at bitmaps/<id>.bmp.
#pragma once

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Handles.h"

#include <memory>
#include <vector>

namespace ui {
struct ImageListAccess;
} // namespace ui

// Loads bitmaps/<id>.bmp of the current resource module into bitmap (32 bits).
BOOL LoadBitmapResource(CBitmap& bitmap, UINT id);

// With LoadBitmapResource: the greys of classic button faces become the
// desktop's colours: 128 grey the shadow (COLOR_3DSHADOW), 192 grey the
// face (COLOR_3DFACE), 223 grey the light edge (COLOR_3DLIGHT).
constexpr UINT LR_LOADMAP3DCOLORS = 0x1000;
BOOL LoadBitmapResource(CBitmap& bitmap, UINT id, UINT flags);

constexpr UINT ILD_NORMAL = 0x0;
constexpr UINT ILD_TRANSPARENT = 0x1;

class CImageList {
public:
    // Empty list of cx by cy images.
    BOOL Create(int cx, int cy);
    // The images of bitmap resource bitmapId, each cx wide.
    BOOL Create(UINT bitmapId, int cx, int grow, COLORREF maskColor);
    // Appends the cx-wide images of the strip; returns the index of the first, -1 on failure.
    int Add(const CBitmap* strip, COLORREF maskColor);
    int GetImageCount() const { return static_cast<int>(m_images.size()); }
    CSize GetImageSize() const { return CSize(m_cx, m_cy); }
    // A new icon of image index (mask colour transparent), for buttons and
    // statics; the caller frees it with DestroyIcon. Null for a bad index.
    HICON ExtractIcon(int index) const;
    // Draws image index at point; pixels of the mask colour are skipped.
    BOOL Draw(CDC* dc, int index, POINT point, UINT style) const;

private:
    friend struct ui::ImageListAccess; // controls draw the images with the toolkit
    struct Image {
        CBitmap bitmap;
        COLORREF mask;
    };
    int m_cx = 0;
    int m_cy = 0;
    std::vector<std::unique_ptr<Image>> m_images;
};
