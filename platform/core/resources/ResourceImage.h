// Image files among a module's resources: the bitmaps at bitmaps/<id>.bmp
// (toolbar button strips, pictures, image-list strips) and the images that
// icon and cursor descriptions name. Found and checked here; their pixels are
// decoded by the windowing layer where they are drawn.
#pragma once

#include "platform/core/files/ImageHeader.h"
#include "platform/core/resources/Resources.h"

#include <string>

struct ResourceImage {
    std::string path;                    // relative to the module's resource folder
    const CResourceFile* file = nullptr; // the image's bytes
    ImageInfo info;
};

// The image at path among the module's resources, its header checked. False
// with an error naming the module and path when it is missing or damaged.
bool LoadResourceImage(const std::string& module, const std::string& path, ResourceImage& image,
                       std::string& error);

// Path of bitmap resource id: bitmaps/<id>.bmp.
std::string GetBitmapResourcePath(UINT id);

// Bitmap resource id of the module (the current resource module when module is
// null); it must be a BMP file.
bool LoadBitmapResourceImage(LPCSTR module, UINT id, ResourceImage& image, std::string& error);
