/*
 * Loads BMP resources into 32-bit bitmaps and builds image lists by cutting a strip bitmap into
 * fixed-width cells. Each cell is copied into its own bitmap and paired with a mask colour. Draw
 * copies every pixel that is not the mask colour onto a device context. ExtractIcon and the
 * toolkit accessor turn a cell into an ARGB image with mask pixels fully transparent. A list needs
 * a positive width from Create before Add accepts strips.
 */
#include "platform/ui/gdi/ImageList.h"

#include "platform/core/resources/Resources.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/qt/IconHandle.h"
#include "platform/ui/qt/ImageListAccess.h"

#include <QImage>

#include <cstring>
#include <string>

BOOL LoadBitmapResource(CBitmap& bitmap, UINT id) {
    const std::string path = "bitmaps/" + std::to_string(id) + ".bmp";
    const CResourceFile* file = FindResourceFile(path.c_str());
    // The size cap keeps the length within the int that QImage::fromData takes.
    if (file == nullptr || file->GetSize() > 64u * 1024 * 1024) {
        return FALSE;
    }
    const QImage image = QImage::fromData(file->begin, static_cast<int>(file->GetSize()), "BMP")
                             .convertToFormat(QImage::Format_RGB32);
    if (image.isNull() || !bitmap.CreateCompatibleBitmap(nullptr, image.width(), image.height())) {
        return FALSE;
    }
    BitmapPixels& pixels = *bitmap.m_pixels;
    // Copies width * 4 bytes per row, leaving out any padding QImage keeps past the pixels.
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(pixels.memory.data() + static_cast<size_t>(y) * pixels.stride,
                    image.constScanLine(y), static_cast<size_t>(image.width()) * 4);
    }
    return TRUE;
}

BOOL LoadBitmapResource(CBitmap& bitmap, UINT id, UINT flags) {
    if (!LoadBitmapResource(bitmap, id)) {
        return FALSE;
    }
    if ((flags & LR_LOADMAP3DCOLORS) == 0) {
        return TRUE;
    }
    struct Mapping {
        uint32_t grey;
        COLORREF to;
    };
    // Pixels are 0xFFRRGGBB words; COLORREF is 0x00BBGGRR.
    auto word = [](COLORREF c) {
        return 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) |
               GetBValue(c);
    };
    // Only exact matches are replaced. For example, a 0xFFC0C0C0 pixel (192 grey) becomes the
    // COLOR_3DFACE word.
    const Mapping mappings[] = {{word(RGB(128, 128, 128)), GetSysColor(COLOR_3DSHADOW)},
                                {word(RGB(192, 192, 192)), GetSysColor(COLOR_3DFACE)},
                                {word(RGB(223, 223, 223)), GetSysColor(COLOR_3DLIGHT)}};
    BitmapPixels& pixels = *bitmap.m_pixels;
    for (int y = 0; y < pixels.height; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(pixels.memory.data() +
                                                static_cast<size_t>(y) * pixels.stride);
        for (int x = 0; x < pixels.width; ++x) {
            for (const Mapping& m : mappings) {
                // OR-ing in 0xFF000000 ignores whatever alpha byte the pixel holds. The break
                // stops a replaced pixel from matching a later entry when a system colour equals a
                // later grey.
                if ((row[x] | 0xFF000000u) == m.grey) {
                    row[x] = word(m.to);
                    break;
                }
            }
        }
    }
    return TRUE;
}

// Clears any existing images but keeps no earlier size.
BOOL CImageList::Create(int cx, int cy) {
    if (cx <= 0 || cy <= 0) {
        return FALSE;
    }
    m_cx = cx;
    m_cy = cy;
    m_images.clear();
    return TRUE;
}

BOOL CImageList::Create(UINT bitmapId, int cx, int, COLORREF maskColor) {
    CBitmap strip;
    // Each image takes the strip's full height.
    if (!LoadBitmapResource(strip, bitmapId) || !Create(cx, strip.GetSize().cy)) {
        return FALSE;
    }
    return Add(&strip, maskColor) >= 0;
}

int CImageList::Add(const CBitmap* strip, COLORREF maskColor) {
    // A strip shorter than the image height is refused; a taller strip contributes only its top
    // m_cy rows.
    if (strip == nullptr || !strip->m_pixels || m_cx <= 0 || strip->GetSize().cy < m_cy) {
        return -1;
    }
    const int first = GetImageCount();
    CDC source;
    source.CreateCompatibleDC(nullptr);
    source.SelectObject(const_cast<CBitmap*>(strip));
    // Cells are cut left to right, and trailing columns narrower than m_cx are dropped. A
    // 100-pixel strip with m_cx 16 gives 6 images at x 0 to 80, leaving out 4 columns.
    for (int x = 0; x + m_cx <= strip->GetSize().cx; x += m_cx) {
        auto image = std::make_unique<Image>();
        // Stripped to 24 bits so the mask compares equal with the COLORREFs that GetPixel returns.
        image->mask = maskColor & 0xFFFFFF;
        image->bitmap.CreateCompatibleBitmap(nullptr, m_cx, m_cy);
        CDC target;
        target.CreateCompatibleDC(nullptr);
        target.SelectObject(&image->bitmap);
        target.BitBlt(0, 0, m_cx, m_cy, &source, x, 0, SRCCOPY);
        m_images.push_back(std::move(image));
    }
    // A strip narrower than one cell adds nothing and yields -1.
    return GetImageCount() > first ? first : -1;
}

BOOL CImageList::Draw(CDC* dc, int index, POINT point, UINT) const {
    if (dc == nullptr || index < 0 || index >= GetImageCount()) {
        return FALSE;
    }
    const Image& image = *m_images[static_cast<size_t>(index)];
    CDC source;
    // Each image is read pixel by pixel through a memory device context compatible with the
    // target.
    source.CreateCompatibleDC(dc);
    source.SelectObject(const_cast<CBitmap*>(&image.bitmap));
    for (int y = 0; y < m_cy; ++y) {
        for (int x = 0; x < m_cx; ++x) {
            const COLORREF colour = source.GetPixel(x, y);
            if (colour != image.mask) { // the mask applies to every drawing style
                dc->SetPixel(point.x + x, point.y + y, colour);
            }
        }
    }
    return TRUE;
}

HICON CImageList::ExtractIcon(int index) const {
    QImage image = ui::ImageListAccess::Image(this, index);
    if (image.isNull()) {
        return nullptr;
    }
    // The true marks the handle as caller-owned, which lets DestroyIcon delete it.
    return new HICON__{std::move(image), true};
}

QImage ui::ImageListAccess::Image(const CImageList* list, int index) {
    if (list == nullptr || index < 0 || index >= list->GetImageCount()) {
        return {};
    }
    const CImageList::Image& image = *list->m_images[static_cast<size_t>(index)];
    const BitmapPixels& pixels = *image.bitmap.m_pixels;
    QImage result(pixels.width, pixels.height, QImage::Format_ARGB32);
    // With the mask RGB(255, 0, 255), qRgb gives 0xFFFF00FF. Source pixels of that colour become
    // 0, which is transparent black.
    const QRgb mask = qRgb(GetRValue(image.mask), GetGValue(image.mask), GetBValue(image.mask));
    for (int y = 0; y < pixels.height; ++y) {
        const auto* source = reinterpret_cast<const QRgb*>(pixels.memory.data() +
                                                           static_cast<size_t>(y) * pixels.stride);
        auto* target = reinterpret_cast<QRgb*>(result.scanLine(y));
        for (int x = 0; x < pixels.width; ++x) {
            // Forcing alpha opaque makes the comparison depend on colour alone, whatever the
            // bitmap's fourth byte holds.
            const QRgb colour = source[x] | 0xFF000000u;
            target[x] = colour == mask ? 0u : colour;
        }
    }
    return result;
}
