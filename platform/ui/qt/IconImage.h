// The picture behind an icon handle (layer-internal): a module's icon loaded
// once and shared for the life of the process, or an icon cut out of an
// image list, which its owner destroys.
#pragma once

#include <QImage>

struct HICON__ {
    QImage image;        // ARGB, transparent where the icon shows what lies under it
    bool shared = false; // a module's icon (LoadIcon): never destroyed
};
