// The drawing state of a device context and the pieces its drawing areas
// share (Dc.cpp, DcLines.cpp, DcShapes.cpp, DcFills.cpp, DcText.cpp,
// DcClip.cpp, DcBlits.cpp): the surface it draws on with its clip regions,
// the selected pen, brush and font, the stock objects, thin-line walking and
// the masks of wide lines and filled shapes.
#pragma once

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/PixelSurface.h"
#include "platform/ui/gdi/Region.h"
#include "platform/ui/gdi/SysColor.h"
#include "platform/ui/qt/DcAccess.h"
#include "platform/ui/qt/WindowSurface.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace ui::dc {

// Values in a shape mask: which pixels the pen and which the brush draws.
constexpr int kMaskBrush = 128;
constexpr int kMaskPen = 255;

CPen& StockPen(int index);
CBrush& StockBrush(int index);
CFont& StockFont();

// Dash patterns of thin styled pens, in pixels on/off.
const std::vector<int>& DashPattern(int style);
bool PatternOn(const std::vector<int>& pattern, int step);

// Pixels of a thin line from a to b without b, in drawing order.
template <typename Plot> void WalkLine(POINT a, POINT b, Plot plot) {
    int x = a.x;
    int y = a.y;
    const int dx = std::abs(b.x - a.x);
    const int dy = std::abs(b.y - a.y);
    const int sx = a.x < b.x ? 1 : -1;
    const int sy = a.y < b.y ? 1 : -1;
    int error = dx - dy;
    for (int step = 0; x != b.x || y != b.y; ++step) {
        plot(x, y, step);
        const int e2 = 2 * error;
        if (e2 > -dy) {
            error -= dy;
            x += sx;
        }
        if (e2 < dx) {
            error += dx;
            y += sy;
        }
    }
}

} // namespace ui::dc

struct CDC::Impl {
    std::shared_ptr<ui::WindowSurface> surface; // a window's surface, or
    std::shared_ptr<BitmapPixels> bitmap;       // the selected bitmap
    std::optional<QRegion> systemClip;          // a paint DC's invalid region
    std::optional<QRegion> clip;
    int pixelsPerInch = 96;
    CPen pen = ui::dc::StockPen(BLACK_PEN);
    CBrush brush = ui::dc::StockBrush(WHITE_BRUSH);
    CFont font = ui::dc::StockFont();

    ui::PixelSurface Surface() const {
        ui::PixelSurface s;
        if (surface) {
            QImage& image = surface->Image();
            s.bits = image.bits();
            s.width = image.width();
            s.height = image.height();
            s.stride = static_cast<int>(image.bytesPerLine());
            s.bitCount = 32;
        } else if (bitmap) {
            s = ui::SurfaceOfBitmap(*bitmap);
        }
        return s;
    }

    // The drawable part of the surface inside rect (device coordinates), as rectangles.
    QVector<QRect> Visible(const ui::PixelSurface& s, const QRect& rect) const {
        QRegion area(rect.intersected(QRect(0, 0, s.width, s.height)));
        if (clip) {
            area &= *clip;
        }
        if (systemClip) {
            area &= *systemClip;
        }
        return QVector<QRect>(area.begin(), area.end());
    }

    bool Drawable(const ui::PixelSurface& s, int x, int y) const {
        return s.Contains(x, y) && (!clip || clip->contains(QPoint(x, y))) &&
               (!systemClip || systemClip->contains(QPoint(x, y)));
    }

    void Changed() const {
        if (surface) {
            surface->Present(surface->Image().rect());
        }
    }

    void DetachSurface() {
        surface.reset();
        systemClip.reset();
    }

    void Plot(const ui::PixelSurface& s, int x, int y, COLORREF color, int rop2) const {
        if (s.Writable() && Drawable(s, x, y)) {
            s.Set(x, y, ui::ApplyRop2(rop2, color, s.Get(x, y)));
        }
    }

    void Fill(const ui::PixelSurface& s, const QRect& rect, COLORREF color, int rop2) const {
        if (!s.Writable() || rop2 == R2_NOP) {
            return;
        }
        for (const QRect& r : Visible(s, rect)) {
            if (rop2 == R2_COPYPEN) { // the destination does not matter: whole rows at once
                s.FillRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1, color);
                continue;
            }
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    s.Set(x, y, ui::ApplyRop2(rop2, color, s.Get(x, y)));
                }
            }
        }
    }

    // Draws the pen and brush pixels of a mask whose top-left is at origin.
    void ApplyMask(const ui::PixelSurface& s, const QImage& mask, QPoint origin, int rop2) const {
        if (!s.Writable() || rop2 == R2_NOP) {
            return;
        }
        const bool brushOn = brush.m_nStyle != BS_NULL;
        for (const QRect& r : Visible(s, QRect(origin, mask.size()))) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y - origin.y()));
                for (int x = r.left(); x <= r.right(); ++x) {
                    const int value = qRed(row[x - origin.x()]);
                    if (value == ui::dc::kMaskPen) {
                        s.Set(x, y, ui::ApplyRop2(rop2, pen.m_color, s.Get(x, y)));
                    } else if (value == ui::dc::kMaskBrush && brushOn) {
                        s.Set(x, y, ui::ApplyRop2(rop2, brush.m_color, s.Get(x, y)));
                    }
                }
            }
        }
    }

    int PenWidth() const { return std::max(pen.m_nWidth, 1); }
    bool PenOn() const { return pen.m_nStyle != PS_NULL; }
};

namespace ui::dc {

// A mask over bounds with a painter positioned in device coordinates.
struct ShapeMask {
    explicit ShapeMask(QRect area)
        : bounds(area), image(area.size().expandedTo({1, 1}), QImage::Format_RGB32) {
        image.fill(Qt::black);
    }
    QRect bounds;
    QImage image;

    void Fill(const QPainterPath& path, int value) {
        QPainter p(&image);
        p.translate(-bounds.topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(value, value, value));
        p.drawPath(path);
    }
    void Stroke(const QPainterPath& path, int width) {
        QPainter p(&image);
        p.translate(-bounds.topLeft());
        p.translate(0.5, 0.5);
        p.setPen(QPen(QColor(kMaskPen, kMaskPen, kMaskPen), width, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    void Point(int x, int y) {
        const QPoint local(x - bounds.left(), y - bounds.top());
        if (image.rect().contains(local)) {
            image.setPixel(local, qRgb(kMaskPen, kMaskPen, kMaskPen));
        }
    }
};

} // namespace ui::dc
