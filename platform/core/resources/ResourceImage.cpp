/*
 * Finds an image file among a module's registered resources and reads only its header, never its
 * pixels. LoadBitmapResourceImage builds the bitmaps/<id>.bmp path, falls back to the current
 * resource module, and refuses any header that is not BMP.
 */
#include "platform/core/resources/ResourceImage.h"

bool LoadResourceImage(const std::string& module, const std::string& path, ResourceImage& image,
                       std::string& error) {
    // The reset keeps an earlier file or info from surviving a failed load; path is set before the
    // lookup, so callers such as CursorLoads still see it on failure.
    image = ResourceImage{};
    image.path = path;
    image.file = FindModuleResource(module.c_str(), path.c_str());
    if (image.file == nullptr) {
        error = module + ": no " + path;
        return false;
    }
    std::string reason;
    if (!ReadImageHeader(image.file->begin, image.file->GetSize(), image.info, reason)) {
        error = module + "/" + path + ": " + reason;
        return false;
    }
    return true;
}

std::string GetBitmapResourcePath(UINT id) {
    return "bitmaps/" + std::to_string(id) + ".bmp";
}

bool LoadBitmapResourceImage(LPCSTR module, UINT id, ResourceImage& image, std::string& error) {
    const std::string moduleName = module != nullptr ? module : AfxGetResourceModule();
    const std::string path = GetBitmapResourcePath(id);
    if (!LoadResourceImage(moduleName, path, image, error)) {
        return false;
    }
    // The .bmp suffix alone is not trusted; the header's format decides.
    if (image.info.format != ImageFormat::Bmp) {
        error = moduleName + "/" + path + ": not a BMP file";
        return false;
    }
    return true;
}
