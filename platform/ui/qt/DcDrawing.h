// The drawing state of a device context and the pieces its drawing areas
// share (Dc.cpp, DcLines.cpp, DcShapes.cpp, DcFills.cpp, DcText.cpp,
// DcClip.cpp, DcBlits.cpp): the surface it draws on with its clip regions,
// the selected pen, brush and font, the stock objects, thin-line walking and
// the masks of wide lines and filled shapes.
#pragma once

#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/LineWalk.h"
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
#include <cstdint>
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
bool PatternOn(const std::vector<int>& pattern, int64_t step);

// Counts pixels that drawing visited on this thread (RasterWork.h).
void AddRasterWork(uint64_t pixels);

// The pixels of a thin line from a to b without b that lie inside area, in
// drawing order with their steps from a: plot(x, y, step). The pixels
// outside are skipped, not walked.
template <typename Plot> void WalkLine(POINT a, POINT b, const QRect& area, Plot plot) {
    const ui::CLineWalk walk(a, b);
    int64_t first = 0;
    int64_t last = -1;
    walk.StepsInside(RECT{area.left(), area.top(), area.right() + 1, area.bottom() + 1}, first,
                     last);
    if (first <= last) {
        AddRasterWork(static_cast<uint64_t>(last - first + 1));
    }
    walk.Walk(first, last, plot);
}

// How far beyond a mask the coordinates of a shape rasterised into it may
// reach: the rasteriser takes them exactly, at a cost bounded by the mask.
// A shape reaching further is cut (ClipSegment, ClipPolygon) first.
constexpr int kRasterReach = 1 << 14;
// Whether the rectangle (empty or not) lies within the reach of the mask.
inline bool WithinRasterReach(const QRect& mask, const QRectF& r) {
    return r.left() >= mask.left() - kRasterReach && r.top() >= mask.top() - kRasterReach &&
           r.right() <= mask.right() + kRasterReach && r.bottom() <= mask.bottom() + kRasterReach;
}

// The part of the segment from a to b inside area; false when none is.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& area);
// The polygon cut to area: inside area it covers the same points, with the
// same number of turns around each, and it has no point outside area.
QPolygonF ClipPolygon(const QPolygonF& polygon, const QRectF& area);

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

    // The bounds of the drawable part of the surface: the surface's
    // rectangle within the bounds of the clip regions.
    QRect DrawableBounds(const ui::PixelSurface& s) const {
        QRect area(0, 0, s.width, s.height);
        if (clip) {
            area &= clip->boundingRect();
        }
        if (systemClip) {
            area &= systemClip->boundingRect();
        }
        return area;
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
            ui::dc::AddRasterWork(static_cast<uint64_t>(r.width()) *
                                  static_cast<uint64_t>(r.height()));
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

// A mask over bounds with a painter positioned in device coordinates. The
// bounds are those of the shape within the drawable part of the surface:
// the mask never grows with the shape.
struct ShapeMask {
    explicit ShapeMask(QRect area)
        : bounds(area), image(area.size().expandedTo({1, 1}), QImage::Format_RGB32) {
        image.fill(Qt::black);
        AddRasterWork(static_cast<uint64_t>(image.width()) * static_cast<uint64_t>(image.height()));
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
