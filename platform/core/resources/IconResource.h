// Icons and cursors: pictures described by a small text file in a module's
// resources, icons/<id>.icon or cursors/<id>.cursor, naming image files (PNG
// or BMP) that lie in the same folder. Lines:
//     # comment
//     image <file name>         an icon has one image per size, a cursor one
//     hotspot <x> <y>           a cursor's hot spot, pixels from its top left
// Icons and cursors are at most kMaxIconExtent pixels either way.
#pragma once

#include "platform/core/resources/ResourceImage.h"

#include <string>
#include <string_view>
#include <vector>

inline constexpr int kMaxIconExtent = 256;

struct IconResource {
    std::vector<ResourceImage> images; // in file order, sizes distinct
    // The image of exactly that size, else the smallest larger one, else the
    // largest; null when the icon has no image.
    const ResourceImage* FindImage(int width, int height) const;
};

struct CursorResource {
    ResourceImage image;
    POINT hotSpot = {0, 0};
};

// What an icon or cursor description says, before its images are looked at.
struct IconDescription {
    std::vector<std::string> imageNames;
    bool hasHotSpot = false;
    POINT hotSpot = {0, 0};
};

// Parses a description; false with a message naming the line when malformed.
// An image name is a plain file name (no folder, not starting with '.').
bool ParseIconDescription(std::string_view text, IconDescription& result, std::string& error);

// Path of icon resource id: icons/<id>.icon; of cursor resource id:
// cursors/<id>.cursor.
std::string GetIconResourcePath(UINT id);
std::string GetCursorResourcePath(UINT id);

// Finds and parses the description of the module (the current resource module
// when module is null) and loads its images. An icon needs one image or more
// of distinct sizes; a cursor exactly one image and a hot spot inside it.
// False with a message when anything is missing, malformed or out of range.
bool LoadIconResource(LPCSTR module, UINT id, IconResource& result, std::string& error);
bool LoadCursorResource(LPCSTR module, UINT id, CursorResource& result, std::string& error);
