// Layer-internal: the icon or bitmap a button or static shows, kept with
// its widget (so it stays when the control is subclassed), and the toolkit
// images of icons and bitmaps.
#pragma once

#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/windows/Handles.h"

#include <QImage>

class QWidget;

namespace ui {

struct ControlPicture {
    HICON icon = nullptr; // not owned
    CBitmap bitmap;       // a copy of the bitmap given
};

// The widget's picture, made on first use; it lives as long as the widget.
ControlPicture& PictureOf(QWidget* widget);
// The picture, or nullptr when the widget never had one.
const ControlPicture* FindPicture(const QWidget* widget);

QImage ImageOfIcon(HICON icon);
QImage ImageOfBitmap(const CBitmap& bitmap);
// A copy of the bitmap's pixels (any depth) as a 32-bit bitmap.
void CopyBitmap(const CBitmap& from, CBitmap& to);

} // namespace ui
