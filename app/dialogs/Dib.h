// CDib: a picture of the module's bitmap resources, drawn at its own size or
// stretched. Pictures are true-colour here: no palette is realised.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

class CDib {
public:
    // Loads bitmaps/<id>.bmp of the current resource module; FALSE when it
    // is missing or damaged.
    BOOL Load(UINT id);
    // The picture's size, (0, 0) without one.
    CSize GetSize() const;
    // Draws the source part (null: the whole picture) into the destination
    // (null: the source's size at the origin) with the raster operation;
    // stretched when the sizes differ. FALSE without a picture.
    BOOL Draw(CDC* dc, const RECT* destination = nullptr, const RECT* source = nullptr,
              DWORD rop = SRCCOPY);

private:
    CBitmap m_bitmap;
    bool m_bLoaded = false;
};
