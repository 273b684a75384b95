// The image behind an icon handle (layer-internal).
#pragma once

#include <QImage>

struct HICON__ {
    QImage image; // ICON_EXTENT square, ARGB
};
