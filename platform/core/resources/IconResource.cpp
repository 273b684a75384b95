/*
 * Loads icons and cursors from a module's resources by reading a text description, loading each
 * image it names from the description's folder, and then checking the result. LoadDescribedImages
 * is the path both loaders share: it parses the description with ParseIconDescription and rejects
 * any image wider or taller than kMaxIconExtent. LoadIconResource then requires at least one
 * image, no hot spot and distinct sizes. LoadCursorResource requires exactly one image and a hot
 * spot inside it. FindImage later picks the best of an icon's images for a requested size.
 */
#include "platform/core/resources/IconResource.h"

#include "platform/core/resources/ResourceText.h"

#include <algorithm>

namespace {

// Rejects an empty name, a name starting with '.' (so ".", ".." and hidden files) and any name
// holding either slash, so an image can only come from the description's own folder.
bool IsPlainFileName(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

std::string FolderOf(const std::string& path) {
    // With no '/', rfind gives npos and npos + 1 wraps to 0, so the folder is empty;
    // "icons/7.icon" gives "icons/".
    return path.substr(0, path.rfind('/') + 1);
}

// Parses the description at path and loads each image it names.
bool LoadDescribedImages(const std::string& module, const std::string& path,
                         IconDescription& description, std::vector<ResourceImage>& images,
                         std::string& error) {
    if (!LoadModuleResourceText(module.c_str(), path, ParseIconDescription, description, error)) {
        return false;
    }
    for (const std::string& name : description.imageNames) {
        ResourceImage image;
        // Image names are relative to the description, so "a.png" in "icons/7.icon" loads
        // "icons/a.png".
        if (!LoadResourceImage(module, FolderOf(path) + name, image, error)) {
            return false;
        }
        // The size is checked only after the image is loaded, because the description holds no
        // sizes.
        if (image.info.width > kMaxIconExtent || image.info.height > kMaxIconExtent) {
            error = module + "/" + image.path + ": larger than " + std::to_string(kMaxIconExtent) +
                    " pixels";
            return false;
        }
        images.push_back(std::move(image));
    }
    return true;
}

// A null module means the current resource module, so error messages always carry a module name.
std::string ModuleOrCurrent(LPCSTR module) {
    return module != nullptr ? module : AfxGetResourceModule();
}

} // namespace

// The search returns an exact match as soon as it sees one. Otherwise it keeps the smallest image
// at least as large both ways, and the largest image overall as the last resort. With 16x16, 32x32
// and 48x48 images, 24x24 gives 32x32 (area 1024 beats 2304) and 64x64 gives 48x48. With no
// images, both pointers stay null.
const ResourceImage* IconResource::FindImage(int width, int height) const {
    const auto area = [](const ResourceImage& image) {
        // The product is computed in long long so that large widths times heights cannot overflow
        // int.
        return static_cast<long long>(image.info.width) * image.info.height;
    };
    const ResourceImage* smallestLarger = nullptr;
    const ResourceImage* largest = nullptr;
    for (const ResourceImage& image : images) {
        if (image.info.width == width && image.info.height == height) {
            return &image;
        }
        if (image.info.width >= width && image.info.height >= height &&
            (smallestLarger == nullptr || area(image) < area(*smallestLarger))) {
            smallestLarger = &image;
        }
        if (largest == nullptr || area(image) > area(*largest)) {
            largest = &image;
        }
    }
    return smallestLarger != nullptr ? smallestLarger : largest;
}

bool ParseIconDescription(std::string_view text, IconDescription& result, std::string& error) {
    // The result is reset first, so nothing from an earlier parse survives in it.
    result = IconDescription{};
    return ForEachResourceLine(
        text,
        [&result](const std::vector<std::string>& tokens, std::string& reason) {
            if (tokens[0] == "image") {
                if (tokens.size() != 2 || !IsPlainFileName(tokens[1])) {
                    reason = "not 'image <file name>' with a plain file name";
                    return false;
                }
                result.imageNames.push_back(tokens[1]);
                return true;
            }
            if (tokens[0] == "hotspot") {
                int x = 0;
                int y = 0;
                // A second hotspot line is rejected through hasHotSpot, so a description holds at
                // most one.
                if (result.hasHotSpot || tokens.size() != 3 || !ParseResourceNumber(tokens[1], x) ||
                    !ParseResourceNumber(tokens[2], y)) {
                    reason = "not one 'hotspot <x> <y>'";
                    return false;
                }
                result.hasHotSpot = true;
                result.hotSpot = POINT{x, y};
                return true;
            }
            return false;
        },
        error);
}

std::string GetIconResourcePath(UINT id) {
    return "icons/" + std::to_string(id) + ".icon";
}

std::string GetCursorResourcePath(UINT id) {
    return "cursors/" + std::to_string(id) + ".cursor";
}

bool LoadIconResource(LPCSTR module, UINT id, IconResource& result, std::string& error) {
    // The result is reset first, so no image from an earlier call stays in it.
    result = IconResource{};
    const std::string moduleName = ModuleOrCurrent(module);
    const std::string path = GetIconResourcePath(id);
    IconDescription description;
    if (!LoadDescribedImages(moduleName, path, description, result.images, error)) {
        return false;
    }
    std::string reason;
    // A hot spot belongs only to cursors, so an icon description that has one fails.
    if (description.hasHotSpot) {
        reason = "an icon has no hot spot";
    } else if (result.images.empty()) {
        reason = "no image";
    }
    // Each image is compared only with those before it, so the first repeated size is reported,
    // e.g. "two images of 32 x 32 pixels". The loop stops once any reason is set.
    for (std::size_t i = 0; reason.empty() && i < result.images.size(); ++i) {
        const ImageInfo& info = result.images[i].info;
        const bool sameSize = std::any_of(
            result.images.begin(), result.images.begin() + static_cast<std::ptrdiff_t>(i),
            [&info](const ResourceImage& other) {
                return other.info.width == info.width && other.info.height == info.height;
            });
        if (sameSize) {
            reason = "two images of " + std::to_string(info.width) + " x " +
                     std::to_string(info.height) + " pixels";
        }
    }
    if (!reason.empty()) {
        error = moduleName + "/" + path + ": " + reason;
        return false;
    }
    return true;
}

bool LoadCursorResource(LPCSTR module, UINT id, CursorResource& result, std::string& error) {
    result = CursorResource{};
    const std::string moduleName = ModuleOrCurrent(module);
    const std::string path = GetCursorResourcePath(id);
    IconDescription description;
    // The images stay in a local vector and move into result only after every check has passed.
    std::vector<ResourceImage> images;
    if (!LoadDescribedImages(moduleName, path, description, images, error)) {
        return false;
    }
    std::string reason;
    if (images.size() != 1) {
        reason = "a cursor has exactly one image";
    } else if (!description.hasHotSpot) {
        reason = "no hot spot";
    } else if (description.hotSpot.x < 0 || description.hotSpot.y < 0 ||
               description.hotSpot.x >= images[0].info.width ||
               description.hotSpot.y >= images[0].info.height) {
        reason = "hot spot outside the image";
    }
    if (!reason.empty()) {
        error = moduleName + "/" + path + ": " + reason;
        return false;
    }
    result.image = std::move(images[0]);
    result.hotSpot = description.hotSpot;
    return true;
}
