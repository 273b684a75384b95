// CXorTextLayer: ruler labels written onto a picture with XOR. Each label is
// drawn in its colour on a black off-screen layer and its rectangle is
// combined with the picture by SRCINVERT: the text changes the pixels under
// it and the black around it leaves them alone, so drawing the same label
// twice restores the picture.
#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/GdiObjects.h"

#include <string>

class CXorTextLayer {
public:
    CXorTextLayer() = default;
    ~CXorTextLayer();
    CXorTextLayer(const CXorTextLayer&) = delete;
    CXorTextLayer& operator=(const CXorTextLayer&) = delete;

    // A layer of the given size, compatible with dc, in the font and the
    // text colour. FALSE when the layer cannot be made.
    BOOL Create(CDC* dc, int width, int height, CFont* font, COLORREF colour);
    // Size of the text in the layer's font.
    CSize Measure(const std::string& text) const;
    // Writes the text with its top-left corner at (x, y) onto dc.
    void Label(CDC* dc, int x, int y, const std::string& text);

private:
    CDC m_layer;
    CBitmap m_bitmap;
    CBitmap* m_pOldBitmap = nullptr;
    CFont* m_pOldFont = nullptr;
    BOOL m_bReady = FALSE;
    int m_nWidth = 0;
    int m_nHeight = 0;
};
