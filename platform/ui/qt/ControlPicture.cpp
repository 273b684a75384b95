/*
 * Attaches a picture record to a widget as a hidden child QObject, so it is found by searching the
 * widget's children and is deleted with the widget. The file also turns icons and bitmaps into
 * toolkit images, and copies bitmaps pixel by pixel through PixelSurface.
 */
#include "platform/ui/qt/ControlPicture.h"

#include "platform/ui/gdi/PixelSurface.h"
#include "platform/ui/qt/IconHandle.h"

#include <QObject>
#include <QWidget>

namespace ui {
namespace {

// Holds the picture as a child object of the widget.
class PictureHolder : public QObject {
public:
    explicit PictureHolder(QObject* parent) : QObject(parent) {}
    ControlPicture picture;
};

PictureHolder* HolderOf(const QWidget* widget) {
    // The first holder among the direct children is used. PictureOf makes at most one holder per
    // widget itself.
    for (QObject* child : widget->children()) {
        if (auto* holder = dynamic_cast<PictureHolder*>(child)) {
            return holder;
        }
    }
    return nullptr;
}

} // namespace

ControlPicture& PictureOf(QWidget* widget) {
    PictureHolder* holder = HolderOf(widget);
    if (holder == nullptr) {
        // The holder is parented to the widget, which then owns and deletes it.
        holder = new PictureHolder(widget);
    }
    return holder->picture;
}

const ControlPicture* FindPicture(const QWidget* widget) {
    // A null widget yields nullptr.
    const PictureHolder* holder = widget != nullptr ? HolderOf(widget) : nullptr;
    return holder != nullptr ? &holder->picture : nullptr;
}

QImage ImageOfIcon(HICON icon) {
    return icon != nullptr ? icon->image : QImage();
}

QImage ImageOfBitmap(const CBitmap& bitmap) {
    if (!bitmap.m_pixels) {
        return {};
    }
    const PixelSurface s = SurfaceOfBitmap(*bitmap.m_pixels);
    // Each pixel is read as a COLORREF, so a bitmap of any bit count comes out as opaque RGB32.
    QImage image(s.width, s.height, QImage::Format_RGB32);
    for (int y = 0; y < s.height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < s.width; ++x) {
            const COLORREF c = s.Get(x, y);
            row[x] = qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
        }
    }
    return image;
}

void CopyBitmap(const CBitmap& from, CBitmap& to) {
    // The target is emptied first, so an empty source leaves it empty.
    to.DeleteObject();
    if (!from.m_pixels) {
        return;
    }
    const PixelSurface source = SurfaceOfBitmap(*from.m_pixels);
    // The target is made at the source's size, then filled pixel by pixel by colour value.
    to.CreateCompatibleBitmap(nullptr, source.width, source.height);
    const PixelSurface target = SurfaceOfBitmap(*to.m_pixels);
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            target.Set(x, y, source.Get(x, y));
        }
    }
}

} // namespace ui
