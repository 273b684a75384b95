/*
 * Emulates a GDI-style device context on top of raw pixel surfaces: a CDC draws into either an
 * attached window surface or the pixels of a selected bitmap. Every drawing call fetches a
 * PixelSurface from Impl and clips to the surface bounds, the DC's own clip and any system clip.
 * It then combines colours with the current ROP2 or blit code and calls Changed so a window
 * surface is presented. Filled and thick figures are first rasterised by QPainter into a grey mask
 * whose values mark pen and brush pixels, which ApplyMask then writes with the DC's colours. Pens,
 * brushes and fonts are copied into Impl on selection, and drawing reads those copies.
 */
#include "platform/ui/Dc.h"

#include "platform/ui/PixelSurface.h"
#include "platform/ui/Region.h"
#include "platform/ui/SysColor.h"
#include "platform/ui/qt/DcAccess.h"
#include "platform/ui/qt/FontMapping.h"
#include "platform/ui/qt/WindowSurface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Values in a shape mask: which pixels the pen and which the brush draws.
constexpr int kMaskBrush = 128;
constexpr int kMaskPen = 255;

CPen& StockPen(int index) {
    static CPen white(PS_SOLID, 0, RGB(255, 255, 255));
    static CPen black(PS_SOLID, 0, RGB(0, 0, 0));
    static CPen none(PS_NULL, 0, 0);
    // Every index other than WHITE_PEN and NULL_PEN yields the black pen.
    return index == WHITE_PEN ? white : index == NULL_PEN ? none : black;
}

CBrush& StockBrush(int index) {
    static CBrush brushes[5] = {CBrush(RGB(255, 255, 255)), CBrush(RGB(192, 192, 192)),
                                CBrush(RGB(128, 128, 128)), CBrush(RGB(64, 64, 64)),
                                CBrush(RGB(0, 0, 0))};
    static CBrush hollow = [] {
        CBrush b;
        b.CreateStockBrush(BS_NULL, 0);
        return b;
    }();
    // Indexes 0 to 4 give white, light grey, grey, dark grey and black in that order; every other
    // index gives the hollow brush.
    return index >= 0 && index < 5 ? brushes[index] : hollow;
}

CFont& StockFont() {
    // Built once on first use from the platform's default LOGFONT.
    static CFont font = [] {
        CFont f;
        LOGFONT lf = ui::DefaultLogFont();
        f.CreateFontIndirect(&lf);
        return f;
    }();
    return font;
}

// Dash patterns of thin styled pens, in pixels on/off.
const std::vector<int>& DashPattern(int style) {
    static const std::vector<int> none;
    static const std::vector<int> dash{18, 6};
    static const std::vector<int> dot{3, 3};
    static const std::vector<int> dashDot{9, 6, 3, 6};
    static const std::vector<int> dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case PS_DASH:
        return dash;
    case PS_DOT:
        return dot;
    case PS_DASHDOT:
        return dashDot;
    case PS_DASHDOTDOT:
        return dashDotDot;
    default:
        // Solid, null and inside-frame styles, and any unknown style, draw every pixel.
        return none;
    }
}

// Even entries of the pattern are on and odd ones off, repeating with the sum of all entries as
// the period. For the dash pattern {18, 6}, step 20 lands at position 2 of the 6-pixel gap and is
// off, while step 25 wraps to position 1 of the dash and is on.
bool PatternOn(const std::vector<int>& pattern, int step) {
    if (pattern.empty()) {
        // An empty pattern means a solid line.
        return true;
    }
    int period = 0;
    for (int len : pattern) {
        period += len;
    }
    int pos = step % period;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pos < pattern[i]) {
            return i % 2 == 0;
        }
        pos -= pattern[i];
    }
    return true;
}

// Pixels of a thin line from a to b without b, in drawing order.
template <typename Plot> void WalkLine(POINT a, POINT b, Plot plot) {
    // Bresenham's algorithm: error tracks how far the plotted pixel is from the true line, and
    // each step moves along x, y or both. The loop stops before plotting b, so a line from a point
    // to itself plots nothing and the step count equals the larger of dx and dy.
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

} // namespace

// Drawing state of a CDC. Attaching a window surface resets the bitmap and selecting a bitmap
// resets the surface, so at most one is set; with neither, Surface returns a default PixelSurface.
struct CDC::Impl {
    std::shared_ptr<ui::WindowSurface> surface; // a window's surface, or
    std::shared_ptr<BitmapPixels> bitmap;       // the selected bitmap
    std::optional<QRegion> systemClip;          // a paint DC's invalid region
    // The DC's own clip in device coordinates; an empty optional means the whole surface.
    std::optional<QRegion> clip;
    // Stays 96 until DcAccess::SetPixelsPerInch sets it; GetDeviceCaps reports it and derives
    // millimetre sizes from it.
    int pixelsPerInch = 96;
    // Copies of the selected pen, brush and font; the CDC's m_pPen, m_pBrush and m_pFont pointers
    // only track which object SelectObject hands back.
    CPen pen = StockPen(BLACK_PEN);
    CBrush brush = StockBrush(WHITE_BRUSH);
    CFont font = StockFont();

    ui::PixelSurface Surface() const {
        ui::PixelSurface s;
        if (surface) {
            QImage& image = surface->Image();
            s.bits = image.bits();
            s.width = image.width();
            s.height = image.height();
            s.stride = static_cast<int>(image.bytesPerLine());
            // Window images are treated as 32 bits per pixel whatever their QImage format.
            s.bitCount = 32;
        } else if (bitmap) {
            s = ui::SurfaceOfBitmap(*bitmap);
        }
        return s;
    }

    // The drawable part of the surface inside rect (device coordinates), as rectangles.
    QVector<QRect> Visible(const ui::PixelSurface& s, const QRect& rect) const {
        // Clipping starts from the surface bounds, so rectangles partly off the surface are
        // trimmed before the clips apply. The result is split into the region's disjoint
        // rectangles, each with QRect's inclusive right and bottom edges.
        QRegion area(rect.intersected(QRect(0, 0, s.width, s.height)));
        if (clip) {
            area &= *clip;
        }
        if (systemClip) {
            area &= *systemClip;
        }
        return QVector<QRect>(area.begin(), area.end());
    }

    // Per-pixel form of Visible, used where pixels are plotted one at a time.
    bool Drawable(const ui::PixelSurface& s, int x, int y) const {
        return s.Contains(x, y) && (!clip || clip->contains(QPoint(x, y))) &&
               (!systemClip || systemClip->contains(QPoint(x, y)));
    }

    void Changed() const {
        if (surface) {
            // Presents the whole window image after every call, however small the change; bitmap
            // targets are not presented.
            surface->Present(surface->Image().rect());
        }
    }

    void DetachSurface() {
        // The system clip is dropped together with the surface, since Attach supplies both at
        // once.
        surface.reset();
        systemClip.reset();
    }

    void Plot(const ui::PixelSurface& s, int x, int y, COLORREF color, int rop2) const {
        if (s.Writable() && Drawable(s, x, y)) {
            // The new colour is the ROP2 combination of color with the pixel already there.
            s.Set(x, y, ui::ApplyRop2(rop2, color, s.Get(x, y)));
        }
    }

    void Fill(const ui::PixelSurface& s, const QRect& rect, COLORREF color, int rop2) const {
        if (!s.Writable() || rop2 == R2_NOP) {
            return;
        }
        for (const QRect& r : Visible(s, rect)) {
            if (rop2 == R2_COPYPEN) { // the destination does not matter: whole rows at once
                // The +1 turns QRect's inclusive right and bottom into the one-past values passed
                // here.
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
        // Brush pixels are skipped entirely for a hollow brush, leaving whatever lies beneath; pen
        // pixels are always drawn.
        const bool brushOn = brush.m_nStyle != BS_NULL;
        for (const QRect& r : Visible(s, QRect(origin, mask.size()))) {
            for (int y = r.top(); y <= r.bottom(); ++y) {
                // Visible rectangles lie inside QRect(origin, mask.size()), so subtracting origin
                // always yields a row and column within the mask.
                const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(y - origin.y()));
                for (int x = r.left(); x <= r.right(); ++x) {
                    // Only exact mask values count: 255 takes the pen colour, 128 the brush
                    // colour, and the black background or any other grey is left alone.
                    const int value = qRed(row[x - origin.x()]);
                    if (value == kMaskPen) {
                        s.Set(x, y, ui::ApplyRop2(rop2, pen.m_color, s.Get(x, y)));
                    } else if (value == kMaskBrush && brushOn) {
                        s.Set(x, y, ui::ApplyRop2(rop2, brush.m_color, s.Get(x, y)));
                    }
                }
            }
        }
    }

    // A zero or negative width still draws one pixel wide.
    int PenWidth() const { return std::max(pen.m_nWidth, 1); }
    bool PenOn() const { return pen.m_nStyle != PS_NULL; }
};

namespace {

// A mask over bounds with a painter positioned in device coordinates.
struct ShapeMask {
    // The image is at least 1 by 1 so an empty bounds rectangle still gives QPainter a valid
    // device; it starts all black, meaning untouched.
    explicit ShapeMask(QRect area)
        : bounds(area), image(area.size().expandedTo({1, 1}), QImage::Format_RGB32) {
        image.fill(Qt::black);
    }
    QRect bounds;
    QImage image;

    void Fill(const QPainterPath& path, int value) {
        QPainter p(&image);
        // Translating by the negative top-left lets callers pass paths in device coordinates.
        p.translate(-bounds.topLeft());
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(value, value, value));
        p.drawPath(path);
    }
    void Stroke(const QPainterPath& path, int width) {
        QPainter p(&image);
        p.translate(-bounds.topLeft());
        // The half-pixel shift moves the stroke onto pixel centres, so a line between integer
        // points covers the pixels it runs through instead of straddling two rows.
        p.translate(0.5, 0.5);
        p.setPen(QPen(QColor(kMaskPen, kMaskPen, kMaskPen), width, Qt::SolidLine, Qt::RoundCap,
                      Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
    }
    void Point(int x, int y) {
        const QPoint local(x - bounds.left(), y - bounds.top());
        // Points outside the mask are ignored.
        if (image.rect().contains(local)) {
            image.setPixel(local, qRgb(kMaskPen, kMaskPen, kMaskPen));
        }
    }
};

// Makes the object (when given) the selected one of its kind, with a copy of
// it as the drawing state; the one selected before.
template <typename Object> Object* Reselect(Object*& selected, Object& state, Object* object) {
    // A null object leaves both the selection and the drawing state as they were, yet still
    // returns the current selection.
    Object* previous = selected;
    if (object != nullptr) {
        selected = object;
        // The drawing state is a copy taken at selection; drawing reads this copy, not the object.
        state = *object;
    }
    return previous;
}

} // namespace

// A new DC starts with the black pen, white brush and default font selected, matching the copies
// Impl starts with.
CDC::CDC()
    : m_impl(std::make_unique<Impl>()), m_pPen(&StockPen(BLACK_PEN)),
      m_pBrush(&StockBrush(WHITE_BRUSH)), m_pFont(&StockFont()) {}

CDC::~CDC() = default;

// The reference DC is ignored; the DC is left with no surface and no bitmap pixels until a bitmap
// is selected.
BOOL CDC::CreateCompatibleDC(CDC*) {
    m_impl->DetachSurface();
    m_impl->bitmap.reset();
    return TRUE;
}

BOOL CDC::DeleteDC() {
    m_impl->DetachSurface();
    m_impl->bitmap.reset();
    m_pBitmap = nullptr;
    return TRUE;
}

namespace ui {

void DcAccess::Attach(CDC& dc, std::shared_ptr<WindowSurface> surface,
                      std::optional<QRegion> systemClip) {
    // Binding a window surface drops any bitmap pixels; a systemClip of nullopt means the whole
    // surface is paintable.
    dc.m_impl->bitmap.reset();
    dc.m_impl->surface = std::move(surface);
    dc.m_impl->systemClip = std::move(systemClip);
}

void DcAccess::SetPixelsPerInch(CDC& dc, int pixelsPerInch) {
    dc.m_impl->pixelsPerInch = pixelsPerInch;
}

} // namespace ui

CPen* CDC::SelectObject(CPen* pen) {
    return Reselect(m_pPen, m_impl->pen, pen);
}

CBrush* CDC::SelectObject(CBrush* brush) {
    return Reselect(m_pBrush, m_impl->brush, brush);
}

CFont* CDC::SelectObject(CFont* font) {
    return Reselect(m_pFont, m_impl->font, font);
}

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    CBitmap* previous = m_pBitmap;
    if (bitmap != nullptr) {
        m_pBitmap = bitmap;
        // The DC's pixel target becomes the bitmap's m_pixels, and any window surface and its
        // system clip are detached.
        m_impl->DetachSurface();
        m_impl->bitmap = bitmap->m_pixels;
    }
    return previous;
}

CGdiObject* CDC::SelectObject(CGdiObject* object) {
    // Dispatch goes by dynamic type; an object of none of the four kinds selects nothing and
    // yields nullptr.
    if (auto* pen = dynamic_cast<CPen*>(object)) {
        return SelectObject(pen);
    }
    if (auto* brush = dynamic_cast<CBrush*>(object)) {
        return SelectObject(brush);
    }
    if (auto* font = dynamic_cast<CFont*>(object)) {
        return SelectObject(font);
    }
    if (auto* bitmap = dynamic_cast<CBitmap*>(object)) {
        return SelectObject(bitmap);
    }
    return nullptr;
}

CGdiObject* CDC::SelectStockObject(int index) {
    // Indexes in the pen range pick a stock pen, those in the brush range a stock brush, and every
    // other index selects the default font.
    if (index >= WHITE_PEN && index <= NULL_PEN) {
        return SelectObject(&StockPen(index));
    }
    if (index >= WHITE_BRUSH && index <= NULL_BRUSH) {
        return SelectObject(&StockBrush(index));
    }
    return SelectObject(&StockFont());
}

int CDC::SetROP2(int mode) {
    const int previous = m_nRop2;
    // Out-of-range modes are ignored, though the current mode is still returned.
    if (mode >= R2_BLACK && mode <= R2_WHITE) {
        m_nRop2 = mode;
    }
    return previous;
}

COLORREF CDC::SetTextColor(COLORREF color) {
    // The high byte of a COLORREF is dropped so only the RGB part is stored.
    return std::exchange(m_textColor, color & 0x00FFFFFF);
}

COLORREF CDC::SetBkColor(COLORREF color) {
    return std::exchange(m_bkColor, color & 0x00FFFFFF);
}

int CDC::SetBkMode(int mode) {
    return std::exchange(m_nBkMode, mode);
}

UINT CDC::SetTextAlign(UINT flags) {
    return std::exchange(m_nTextAlign, flags);
}

COLORREF CDC::SetPixel(int x, int y, COLORREF color) {
    const ui::PixelSurface s = m_impl->Surface();
    if (!s.Writable() || !m_impl->Drawable(s, x, y)) {
        return CLR_INVALID;
    }
    s.Set(x, y, color & 0x00FFFFFF);
    m_impl->Changed();
    // The colour returned is read back from the surface after the write, not echoed from the
    // argument.
    return s.Get(x, y);
}

COLORREF CDC::GetPixel(int x, int y) const {
    const ui::PixelSurface s = m_impl->Surface();
    // Unlike SetPixel, reading does not require a writable surface, only a drawable position.
    if (!m_impl->Drawable(s, x, y)) {
        return CLR_INVALID;
    }
    return s.Get(x, y);
}

CPoint CDC::MoveTo(int x, int y) {
    return std::exchange(m_position, CPoint(x, y));
}

BOOL CDC::LineTo(int x, int y) {
    const CPoint from = m_position;
    const CPoint to(x, y);
    // The current position moves even when the pen is null and nothing is drawn.
    m_position = to;
    if (!m_impl->PenOn()) {
        return TRUE;
    }
    const ui::PixelSurface s = m_impl->Surface();
    if (m_impl->PenWidth() <= 1) {
        // Thin pens follow their dash pattern pixel by pixel and, like WalkLine, leave the end
        // point undrawn.
        const std::vector<int>& pattern = DashPattern(m_impl->pen.m_nStyle);
        WalkLine(from, to, [&](int px, int py, int step) {
            if (PatternOn(pattern, step)) {
                m_impl->Plot(s, px, py, m_impl->pen.m_color, m_nRop2);
            }
        });
    } else {
        const int w = m_impl->PenWidth();
        // The mask covers the line's bounding box grown by the pen width each way, enough room for
        // the round caps.
        QRect bounds = QRect(QPoint(std::min(from.x, to.x), std::min(from.y, to.y)),
                             QPoint(std::max(from.x, to.x), std::max(from.y, to.y)))
                           .adjusted(-w, -w, w, w);
        ShapeMask mask(bounds);
        QPainterPath path(QPointF(from.x, from.y));
        path.lineTo(to.x, to.y);
        mask.Stroke(path, w);
        m_impl->ApplyMask(s, mask.image, bounds.topLeft(), m_nRop2);
    }
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::Polyline(const POINT* points, int count) {
    if (count < 2) {
        return FALSE;
    }
    const CPoint saved = m_position;
    // Each segment is drawn by LineTo, so each segment's end pixel is plotted as the start of the
    // next.
    MoveTo(points[0]);
    for (int i = 1; i < count; ++i) {
        LineTo(points[i]);
    }
    // Polyline neither uses nor moves the current position; it draws its last point.
    const CPoint last = points[count - 1];
    // Thick pens already cover the end point with their round cap.
    if (m_impl->PenOn() && m_impl->PenWidth() <= 1) {
        m_impl->Plot(m_impl->Surface(), last.x, last.y, m_impl->pen.m_color, m_nRop2);
    }
    m_position = saved;
    return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
    CRect r(left, top, right, bottom);
    // Normalising lets callers pass corners in any order.
    r.NormalizeRect();
    const ui::PixelSurface s = m_impl->Surface();
    const bool brushOn = m_impl->brush.m_nStyle != BS_NULL;
    if (!m_impl->PenOn()) {
        // Without a pen the filled area is one pixel smaller each way.
        if (brushOn) {
            // For (0, 0, 10, 10) the brush fills columns and rows 0 to 8.
            m_impl->Fill(s, QRect(r.left, r.top, r.Width() - 1, r.Height() - 1),
                         m_impl->brush.m_color, m_nRop2);
        }
        m_impl->Changed();
        return TRUE;
    }
    const int w = m_impl->PenWidth();
    QRect outer(r.left, r.top, r.Width(), r.Height());
    // A thick pen not of inside-frame style is centred on the rectangle's edges. For (0, 0, 10,
    // 10) with width 3, w / 2 is 1, so outer runs from -1 to 10 inclusive, 12 pixels each way.
    if (m_impl->pen.m_nStyle != PS_INSIDEFRAME && w > 1) {
        outer = QRect(QPoint(r.left - w / 2, r.top - w / 2),
                      QPoint(r.right - 1 - w / 2 + w - 1, r.bottom - 1 - w / 2 + w - 1));
    }
    const COLORREF penColor = m_impl->pen.m_color;
    // When the borders would meet or overlap, the whole figure takes the pen colour and the brush
    // is not drawn.
    if (2 * w >= outer.width() || 2 * w >= outer.height()) {
        m_impl->Fill(s, outer, penColor, m_nRop2);
    } else {
        const int l = outer.left();
        const int t = outer.top();
        const int wd = outer.width();
        const int ht = outer.height();
        // Top and bottom bands span the full width; the side bands cover only the rows between
        // them, so no pixel is combined twice under a non-copying ROP2.
        m_impl->Fill(s, QRect(l, t, wd, w), penColor, m_nRop2);
        m_impl->Fill(s, QRect(l, t + ht - w, wd, w), penColor, m_nRop2);
        m_impl->Fill(s, QRect(l, t + w, w, ht - 2 * w), penColor, m_nRop2);
        m_impl->Fill(s, QRect(l + wd - w, t + w, w, ht - 2 * w), penColor, m_nRop2);
        if (brushOn) {
            m_impl->Fill(s, outer.adjusted(w, w, -w, -w), m_impl->brush.m_color, m_nRop2);
        }
    }
    m_impl->Changed();
    return TRUE;
}

namespace {

// Outer bounds of a closed figure drawn with a pen of width w.
QRect FigureBounds(const CRect& r, int w, int penStyle, bool penOn) {
    // No pen: one pixel smaller each way, as in Rectangle. Thin or inside-frame pens: exactly the
    // rectangle. Thicker pens grow by w / 2 at the top-left and (w - 1) / 2 at the bottom-right,
    // so width 4 moves left and top out by 2 and right and bottom by 1.
    if (!penOn) {
        return QRect(r.left, r.top, r.Width() - 1, r.Height() - 1);
    }
    if (penStyle == PS_INSIDEFRAME || w <= 1) {
        return QRect(r.left, r.top, r.Width(), r.Height());
    }
    return QRect(r.left, r.top, r.Width(), r.Height())
        .adjusted(-w / 2, -w / 2, (w - 1) / 2, (w - 1) / 2);
}

} // namespace

BOOL CDC::Ellipse(int left, int top, int right, int bottom) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    // Without a pen w is 0, so the inner ellipse equals the outer one and only brush pixels
    // remain.
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    const QRect outer = FigureBounds(r, w, m_impl->pen.m_nStyle, m_impl->PenOn());
    ShapeMask mask(outer);
    QPainterPath outerPath;
    outerPath.addEllipse(QRectF(outer));
    QPainterPath innerPath;
    innerPath.addEllipse(QRectF(outer).adjusted(w, w, -w, -w));
    // The outer ellipse is painted with the pen value, then the inner ellipse inset by w
    // overwrites it with the brush value, leaving a ring of width w for the pen.
    mask.Fill(outerPath, w > 0 ? kMaskPen : kMaskBrush);
    mask.Fill(innerPath, kMaskBrush);
    m_impl->ApplyMask(m_impl->Surface(), mask.image, outer.topLeft(), m_nRop2);
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight) {
    CRect r(left, top, right, bottom);
    r.NormalizeRect();
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    const QRect outer = FigureBounds(r, w, m_impl->pen.m_nStyle, m_impl->PenOn());
    ShapeMask mask(outer);
    // The ellipse sizes are diameters of the corner ellipses, while QPainter's rounded rectangle
    // takes radii, hence halving.
    const double rx = ellipseWidth / 2.0;
    const double ry = ellipseHeight / 2.0;
    QPainterPath outerPath;
    outerPath.addRoundedRect(QRectF(outer), rx, ry);
    QPainterPath innerPath;
    // The inner corners shrink by the pen width and become square once the radius would go
    // negative.
    innerPath.addRoundedRect(QRectF(outer).adjusted(w, w, -w, -w), std::max(rx - w, 0.0),
                             std::max(ry - w, 0.0));
    mask.Fill(outerPath, w > 0 ? kMaskPen : kMaskBrush);
    mask.Fill(innerPath, kMaskBrush);
    m_impl->ApplyMask(m_impl->Surface(), mask.image, outer.topLeft(), m_nRop2);
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
    if (count < 2) {
        return FALSE;
    }
    QPolygonF polygon;
    QRect bounds;
    for (int i = 0; i < count; ++i) {
        polygon << QPointF(points[i].x, points[i].y);
        // Each vertex is unioned as a 1 by 1 rectangle so bounds include the pixel at the farthest
        // point; the null starting rectangle adds nothing to the union.
        bounds |= QRect(points[i].x, points[i].y, 1, 1);
    }
    const int w = m_impl->PenOn() ? m_impl->PenWidth() : 0;
    // Padding by the pen width leaves room for strokes; without a pen no padding is added.
    bounds.adjust(-w, -w, w, w);
    ShapeMask mask(bounds);
    QPainterPath fill;
    fill.addPolygon(polygon);
    fill.setFillRule(Qt::OddEvenFill);
    // Odd-even filling leaves unfilled the areas that self-intersecting edges enclose an even
    // number of times.
    mask.Fill(fill, kMaskBrush);
    if (w == 1) {
        for (int i = 0; i < count; ++i) {
            // The modulo adds the closing edge from the last vertex back to the first. Each edge
            // restarts the dash pattern, and since WalkLine skips end points, each vertex is
            // plotted as the start of the next edge.
            WalkLine(points[i], points[(i + 1) % count], [&](int x, int y, int step) {
                if (PatternOn(DashPattern(m_impl->pen.m_nStyle), step)) {
                    mask.Point(x, y);
                }
            });
        }
    } else if (w > 1) {
        QPainterPath outline;
        outline.addPolygon(polygon);
        outline.closeSubpath();
        mask.Stroke(outline, w);
    }
    m_impl->ApplyMask(m_impl->Surface(), mask.image, bounds.topLeft(), m_nRop2);
    m_impl->Changed();
    return TRUE;
}

void CDC::FillRect(const RECT* rect, CBrush* brush) {
    // Null or hollow brushes draw nothing; otherwise only the brush colour is used.
    if (brush == nullptr || brush->m_nStyle == BS_NULL) {
        return;
    }
    FillSolidRect(rect, brush->m_color);
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    const CRect r(*rect);
    // Fills are plain copies that ignore the DC's ROP2 mode; the rectangle's right and bottom are
    // exclusive.
    m_impl->Fill(m_impl->Surface(), QRect(r.left, r.top, r.Width(), r.Height()), color & 0xFFFFFF,
                 R2_COPYPEN);
    m_impl->Changed();
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
    if (brush == nullptr || brush->m_nStyle == BS_NULL) {
        return;
    }
    const CRect r(*rect);
    const ui::PixelSurface s = m_impl->Surface();
    const COLORREF c = brush->m_color;
    // One-pixel border: the side columns start one row below the top and stop one row above the
    // bottom, so corners are written once.
    m_impl->Fill(s, QRect(r.left, r.top, r.Width(), 1), c, R2_COPYPEN);
    m_impl->Fill(s, QRect(r.left, r.bottom - 1, r.Width(), 1), c, R2_COPYPEN);
    m_impl->Fill(s, QRect(r.left, r.top + 1, 1, r.Height() - 2), c, R2_COPYPEN);
    m_impl->Fill(s, QRect(r.right - 1, r.top + 1, 1, r.Height() - 2), c, R2_COPYPEN);
    m_impl->Changed();
}

void CDC::InvertRect(const RECT* rect) {
    const CRect r(*rect);
    // R2_NOT ignores the colour argument and complements each destination pixel.
    m_impl->Fill(m_impl->Surface(), QRect(r.left, r.top, r.Width(), r.Height()), 0, R2_NOT);
    m_impl->Changed();
}

void CDC::Draw3dRect(const RECT* rect, COLORREF topLeft, COLORREF bottomRight) {
    const CRect r(*rect);
    // The top and left edges stop one pixel short so the bottom-right colour owns the far corners:
    // for (0, 0, 10, 10) the top row covers x 0 to 8, while the right column covers y 0 to 9.
    FillSolidRect(r.left, r.top, r.Width() - 1, 1, topLeft);
    FillSolidRect(r.left, r.top, 1, r.Height() - 1, topLeft);
    FillSolidRect(r.right - 1, r.top, 1, r.Height(), bottomRight);
    FillSolidRect(r.left, r.bottom - 1, r.Width(), 1, bottomRight);
}

BOOL CDC::DrawFrameControl(const RECT* rect, UINT type, UINT state) {
    // Only push buttons are drawn; any other control type returns FALSE without drawing.
    if (rect == nullptr || type != DFC_BUTTON || (state & DFCS_BUTTONPUSH) == 0) {
        return FALSE;
    }
    CRect r(*rect);
    FillSolidRect(&r, GetSysColor(COLOR_BTNFACE));
    // A pushed button gets a single flat shadow frame; an unpushed one gets a highlight and black
    // outer frame and a light and shadow inner frame one pixel in.
    if (state & DFCS_PUSHED) {
        Draw3dRect(&r, GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_BTNSHADOW));
        return TRUE;
    }
    Draw3dRect(&r, GetSysColor(COLOR_BTNHIGHLIGHT), RGB(0, 0, 0));
    r.DeflateRect(1, 1);
    Draw3dRect(&r, GetSysColor(COLOR_3DLIGHT), GetSysColor(COLOR_BTNSHADOW));
    return TRUE;
}

void CDC::DrawFocusRect(const RECT* rect) {
    const CRect r(*rect);
    if (r.Width() <= 0 || r.Height() <= 0) {
        return;
    }
    // XOR inversion means drawing the same focus rectangle twice restores the pixels beneath.
    auto invert = [this](int x, int y) { SetPixel(x, y, GetPixel(x, y) ^ 0xFFFFFF); };
    for (int x = r.left; x < r.right; x += 2) {
        invert(x, r.top);
        // A one-row rectangle would otherwise invert its only row twice and cancel out.
        if (r.bottom - 1 > r.top) {
            invert(x, r.bottom - 1);
        }
    }
    // Vertical edges start at top + 2 because the top row already inverted the corner and this
    // keeps the every-other-pixel rhythm; they stop before the bottom row for the same reason.
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        invert(r.left, y);
        if (r.right - 1 > r.left) {
            invert(r.right - 1, y);
        }
    }
}

BOOL CDC::TextOut(int x, int y, const std::string& text) {
    // The string is rendered into a black and white mask with QPainter, and every mask pixel at
    // least half bright gets the text colour, written directly without blending or ROP2.
    const QFont font = ui::QtFontFor(m_impl->font.m_logFont);
    const QFontMetrics metrics(font);
    const QString qtext = QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.size()));
    const int width = metrics.horizontalAdvance(qtext);
    const int height = metrics.height();
    // With TA_UPDATECP the given x and y are replaced by the current position.
    if (m_nTextAlign & TA_UPDATECP) {
        x = m_position.x;
        y = m_position.y;
    }
    int left = x;
    // Masking with TA_CENTER keeps both horizontal alignment bits, since TA_CENTER includes the
    // TA_RIGHT bit; anything else counts as left alignment.
    switch (m_nTextAlign & TA_CENTER) {
    case TA_RIGHT:
        left = x - width;
        break;
    case TA_CENTER:
        left = x - width / 2;
        break;
    default:
        break;
    }
    int top = y;
    // TA_BASELINE contains the TA_BOTTOM bit, so it must be tested as a whole first.
    if ((m_nTextAlign & TA_BASELINE) == TA_BASELINE) {
        top = y - metrics.ascent();
    } else if (m_nTextAlign & TA_BOTTOM) {
        top = y - height;
    }
    if (m_nTextAlign & TA_UPDATECP) {
        // The position advances by the text width, backwards for right alignment.
        m_position.x += (m_nTextAlign & TA_CENTER) == TA_RIGHT ? -width : width;
    }
    const ui::PixelSurface s = m_impl->Surface();
    // The cell is at least one pixel wide so an empty string still makes a valid mask image.
    const QRect cell(left, top, std::max(width, 1), height);
    if (m_nBkMode == OPAQUE) {
        m_impl->Fill(s, cell, m_bkColor, R2_COPYPEN);
    }
    QImage mask(cell.size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    {
        QPainter p(&mask);
        p.setFont(font);
        p.setPen(Qt::white);
        // The baseline sits ascent pixels below the cell's top, matching how top was derived.
        p.drawText(0, metrics.ascent(), qtext);
    }
    if (s.Writable()) {
        for (const QRect& r : m_impl->Visible(s, cell)) {
            for (int py = r.top(); py <= r.bottom(); ++py) {
                const QRgb* row = reinterpret_cast<const QRgb*>(mask.constScanLine(py - top));
                for (int px = r.left(); px <= r.right(); ++px) {
                    if (qRed(row[px - left]) >= 128) {
                        s.Set(px, py, m_textColor);
                    }
                }
            }
        }
    }
    m_impl->Changed();
    return TRUE;
}

CSize CDC::GetTextExtent(const std::string& text) const {
    const QFontMetrics metrics(ui::QtFontFor(m_impl->font.m_logFont));
    return CSize(metrics.horizontalAdvance(QString::fromUtf8(text.c_str())), metrics.height());
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* tm) const {
    const QFont font = ui::QtFontFor(m_impl->font.m_logFont);
    const QFontMetrics m(font);
    tm->tmHeight = m.height();
    tm->tmAscent = m.ascent();
    tm->tmDescent = m.descent();
    // Internal leading is estimated as the line height above the font's pixel size, clamped at
    // zero.
    tm->tmInternalLeading = std::max(0, m.height() - font.pixelSize());
    tm->tmExternalLeading = std::max(0, m.leading());
    tm->tmAveCharWidth = m.averageCharWidth();
    tm->tmMaxCharWidth = m.maxWidth();
    // A LOGFONT weight of 0 means the default, reported as FW_NORMAL.
    tm->tmWeight =
        m_impl->font.m_logFont.lfWeight == 0 ? FW_NORMAL : m_impl->font.m_logFont.lfWeight;
    return TRUE;
}

namespace {

int RegionKind(const std::optional<QRegion>& clip) {
    if (!clip) {
        // Having no clip counts as a simple region covering the whole surface.
        return SIMPLEREGION;
    }
    if (clip->isEmpty()) {
        return NULLREGION;
    }
    return clip->rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

} // namespace

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
    const ui::PixelSurface s = m_impl->Surface();
    // Right and bottom are exclusive, so the inclusive QRect corner is one less: (0, 0, 10, 10)
    // clips to pixels 0 to 9.
    const QRegion rect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    // With no clip yet, the whole surface is the starting region.
    const QRegion current = m_impl->clip ? *m_impl->clip : QRegion(0, 0, s.width, s.height);
    m_impl->clip = current & rect;
    return RegionKind(m_impl->clip);
}

int CDC::ExcludeClipRect(int left, int top, int right, int bottom) {
    const ui::PixelSurface s = m_impl->Surface();
    const QRegion rect(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    const QRegion current = m_impl->clip ? *m_impl->clip : QRegion(0, 0, s.width, s.height);
    // Subtracting can split the clip into several rectangles, giving COMPLEXREGION.
    m_impl->clip = current - rect;
    return RegionKind(m_impl->clip);
}

int CDC::SelectClipRgn(CRgn* region) {
    // A null region removes the DC clip. Otherwise the region's rectangles replace it rather than
    // intersecting with it, and a region with no rectangles clips everything away.
    if (region == nullptr) {
        m_impl->clip.reset();
        return SIMPLEREGION;
    }
    QRegion clip;
    for (const RECT& r : region->Rects()) {
        clip += QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
    }
    m_impl->clip = clip;
    return RegionKind(m_impl->clip);
}

int CDC::GetClipBox(LPRECT rect) const {
    const ui::PixelSurface s = m_impl->Surface();
    QRect box = QRect(0, 0, s.width, s.height);
    if (m_impl->clip) {
        box = m_impl->clip->boundingRect().intersected(box);
    }
    if (m_impl->systemClip) {
        box = m_impl->systemClip->boundingRect().intersected(box);
    }
    *rect = box.isEmpty() ? RECT{} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
    // An empty box yields a zero rectangle and NULLREGION; otherwise the kind reflects only the DC
    // clip, not the system clip.
    return box.isEmpty() ? NULLREGION : RegionKind(m_impl->clip);
}

namespace {

COLORREF BlitPixel(DWORD rop, COLORREF src, COLORREF dst, COLORREF brush) {
    // Complements are masked to 24 bits so the COLORREF high byte stays zero; any code not listed,
    // SRCCOPY included, copies the source.
    switch (rop) {
    case SRCPAINT:
        return src | dst;
    case SRCAND:
        return src & dst;
    case SRCINVERT:
        return src ^ dst;
    case NOTSRCCOPY:
        return ~src & 0xFFFFFF;
    case DSTINVERT:
        return ~dst & 0xFFFFFF;
    case PATCOPY:
        return brush;
    case BLACKNESS:
        return 0;
    case WHITENESS:
        return 0xFFFFFF;
    default:
        return src;
    }
}

bool UsesSource(DWORD rop) {
    // These four codes ignore the source, so StretchBlt accepts a null source DC for them.
    return rop != DSTINVERT && rop != PATCOPY && rop != BLACKNESS && rop != WHITENESS;
}

} // namespace

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc,
                     int srcWidth, int srcHeight, DWORD rop) {
    const ui::PixelSurface dst = m_impl->Surface();
    if (!dst.Writable() || width == 0 || height == 0) {
        return FALSE;
    }
    ui::PixelSurface src;
    if (UsesSource(rop)) {
        if (source == nullptr || srcWidth == 0 || srcHeight == 0) {
            return FALSE;
        }
        src = source->m_impl->Surface();
    }
    // With a negative width the target still spans abs(width) columns from x, but the source
    // mapping divides by the negative width and walks leftward from xSrc; heights behave the same
    // way.
    const QRect target = QRect(x, y, std::abs(width), std::abs(height));
    const COLORREF brush = m_impl->brush.m_color;
    for (const QRect& r : m_impl->Visible(dst, target)) {
        for (int py = r.top(); py <= r.bottom(); ++py) {
            for (int px = r.left(); px <= r.right(); ++px) {
                COLORREF s = 0;
                if (UsesSource(rop)) {
                    // Nearest-neighbour scaling in 64-bit arithmetic: with width 20 and srcWidth
                    // 10, destination column x + 7 reads source column xSrc + 3.
                    const int sx =
                        xSrc + static_cast<int>(static_cast<long long>(px - x) * srcWidth / width);
                    const int sy = ySrc + static_cast<int>(static_cast<long long>(py - y) *
                                                           srcHeight / height);
                    // Destination pixels whose source falls outside the source surface are left
                    // unchanged.
                    if (!src.Contains(sx, sy)) {
                        continue;
                    }
                    s = src.Get(sx, sy);
                }
                dst.Set(px, py, BlitPixel(rop, s, dst.Get(px, py), brush));
            }
        }
    }
    m_impl->Changed();
    return TRUE;
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* source, int xSrc, int ySrc, DWORD rop) {
    return StretchBlt(x, y, width, height, source, xSrc, ySrc, width, height, rop);
}

namespace {

// A read-only surface over DIB rows given by the caller, or nothing when the
// header is not one this layer reads.
std::optional<ui::PixelSurface> DibSurface(const void* bits, const BITMAPINFO* info) {
    // Only uncompressed 1, 8, 24 and 32 bit DIBs with positive width and nonzero height are read.
    // A positive height means bottom-up rows. Palettes hold biClrUsed colours, or 2 to the bit
    // count when it is 0, and never more than that.
    if (bits == nullptr || info == nullptr) {
        return std::nullopt;
    }
    const BITMAPINFOHEADER& h = info->bmiHeader;
    const int bitCount = h.biBitCount;
    if (h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0 ||
        (bitCount != 1 && bitCount != 8 && bitCount != 24 && bitCount != 32)) {
        return std::nullopt;
    }
    ui::PixelSurface s;
    s.bits = static_cast<BYTE*>(const_cast<void*>(bits));
    s.width = h.biWidth;
    s.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    s.bottomUp = h.biHeight > 0;
    s.bitCount = bitCount;
    s.stride = static_cast<int>(DibStride(h.biWidth, h.biBitCount));
    if (bitCount <= 8) {
        const DWORD max = 1u << bitCount;
        const DWORD colours = h.biClrUsed == 0 ? max : std::min(h.biClrUsed, max);
        for (DWORD i = 0; i < colours; ++i) {
            const RGBQUAD& q = info->bmiColors[i];
            s.palette.push_back(RGB(q.rgbRed, q.rgbGreen, q.rgbBlue));
        }
    }
    return s;
}

} // namespace

int CDC::StretchDIBits(int x, int y, int width, int height, int xSrc, int ySrc, int srcWidth,
                       int srcHeight, const void* bits, const BITMAPINFO* info, UINT, DWORD rop) {
    const std::optional<ui::PixelSurface> src = DibSurface(bits, info);
    const ui::PixelSurface dst = m_impl->Surface();
    // Unlike StretchBlt, negative sizes are rejected rather than mirrored, and a failure returns 0
    // scan lines.
    if (!src || !dst.Writable() || width <= 0 || height <= 0 || srcWidth <= 0 || srcHeight <= 0) {
        return 0;
    }
    // Source coordinates count rows from the top of the picture.
    const COLORREF brush = m_impl->brush.m_color;
    for (const QRect& r : m_impl->Visible(dst, QRect(x, y, width, height))) {
        for (int py = r.top(); py <= r.bottom(); ++py) {
            const int sy =
                ySrc + static_cast<int>(static_cast<long long>(py - y) * srcHeight / height);
            for (int px = r.left(); px <= r.right(); ++px) {
                const int sx =
                    xSrc + static_cast<int>(static_cast<long long>(px - x) * srcWidth / width);
                if (src->Contains(sx, sy)) {
                    dst.Set(px, py, BlitPixel(rop, src->Get(sx, sy), dst.Get(px, py), brush));
                }
            }
        }
    }
    m_impl->Changed();
    // Success reports the destination height as the number of lines drawn.
    return height;
}

int CDC::SetDIBitsToDevice(int x, int y, DWORD width, DWORD height, int xSrc, int ySrc,
                           UINT startScan, UINT scanLines, const void* bits, const BITMAPINFO* info,
                           UINT usage) {
    // startScan must be 0 and scanLines must cover the whole height; the picture is then drawn
    // unscaled with SRCCOPY.
    if (info == nullptr || startScan != 0 ||
        scanLines < static_cast<UINT>(std::abs(info->bmiHeader.biHeight))) {
        return 0; // only whole bitmaps are drawn
    }
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    return StretchDIBits(x, y, w, h, xSrc, ySrc, w, h, bits, info, usage, SRCCOPY) != 0
               ? static_cast<int>(scanLines)
               : 0;
}

int CDC::GetDeviceCaps(int index) const {
    const int pixelsPerInch = m_impl->pixelsPerInch;
    const ui::PixelSurface s = m_impl->Surface();
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return pixelsPerInch;
    case HORZRES:
        return s.width;
    case VERTRES:
        return s.height;
    case HORZSIZE:
        // 254 / (ppi * 10) is 25.4 mm per inch over pixels per inch, so 960 pixels at 96 ppi give
        // 254 mm.
        return s.width * 254 / (pixelsPerInch * 10);
    case VERTSIZE:
        return s.height * 254 / (pixelsPerInch * 10);
    case BITSPIXEL:
        // Without pixels the DC reports 32 bits.
        return s.bits != nullptr ? s.bitCount : 32;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return -1;
    case RASTERCAPS:
        return 0x0001 | 0x0080 | 0x0800 | 0x2000; // blits, DIBs, stretching
    default:
        return 0;
    }
}

int GetDIBits(CDC*, CBitmap* bitmap, UINT startScan, UINT scanLines, void* bits, BITMAPINFO* info,
              UINT) {
    // A null bitmap, a bitmap without pixels or a null header returns 0.
    if (bitmap == nullptr || !bitmap->m_pixels || info == nullptr) {
        return 0;
    }
    const BitmapPixels& p = *bitmap->m_pixels;
    BITMAPINFOHEADER& h = info->bmiHeader;
    // A null bits pointer is a query: the header is filled for a 32-bit bottom-up uncompressed
    // copy and the height is returned without touching pixels.
    if (bits == nullptr) {
        h.biWidth = p.width;
        h.biHeight = p.height;
        h.biPlanes = 1;
        h.biBitCount = 32;
        h.biCompression = BI_RGB;
        h.biSizeImage = DibStride(p.width, 32) * static_cast<DWORD>(p.height);
        return p.height;
    }
    // Copies need a 24 or 32 bit header matching the bitmap's size and must start at scan 0.
    if ((h.biBitCount != 24 && h.biBitCount != 32) || h.biWidth != p.width ||
        std::abs(h.biHeight) != p.height || startScan != 0) {
        return 0;
    }
    const ui::PixelSurface src = ui::SurfaceOfBitmap(p);
    ui::PixelSurface dst;
    dst.bits = static_cast<BYTE*>(bits);
    dst.width = p.width;
    dst.height = p.height;
    dst.stride = static_cast<int>(DibStride(p.width, h.biBitCount));
    dst.bitCount = h.biBitCount;
    dst.bottomUp = h.biHeight > 0;
    // Scan lines count from the bottom row of the picture.
    const UINT lines = std::min<UINT>(scanLines, static_cast<UINT>(p.height));
    dst.bottomUp = true;
    // Scan line i is picture row height - 1 - i, so asking for 1 line of a 10-row bitmap copies
    // only row 9.
    for (UINT i = 0; i < lines; ++i) {
        const int y = p.height - 1 - static_cast<int>(i);
        for (int x = 0; x < p.width; ++x) {
            dst.Set(x, y, src.Get(x, y));
        }
    }
    return static_cast<int>(lines);
}
