// Layer-internal: the images of an image list as toolkit images, for the
// controls that show them (tree items, button faces).
#pragma once

#include "platform/ui/gdi/ImageList.h"

#include <QImage>

namespace ui {

struct ImageListAccess {
    // Image index with its mask colour transparent; a null image when the
    // list or the index is not valid.
    static QImage Image(const CImageList* list, int index);
};

} // namespace ui
