/*
 * Loads icons from a module's resources or from the Qt style's standard pixmaps, and draws them
 * pixel by pixel onto a device context. Shared handles are cached in one map keyed by module name
 * and id, guarded by a single mutex. The map owns each handle through a unique_ptr, and filled
 * entries are never erased, so handles returned by LoadIcon and LoadStandardIcon stay valid while
 * the map lives. DrawIcon reads the cached ARGB32 image, skips fully transparent pixels and blends
 * partly transparent ones with the device's pixel. DestroyIcon deletes only handles whose
 * callerOwned flag is set.
 */
#include "platform/ui/gdi/Icon.h"

#include "platform/core/resources/IconResource.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/qt/IconHandle.h"

#include <QApplication>
#include <QImage>
#include <QStyle>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

// Both loaders hold this lock while they load and decode, so two threads never fill the same slot
// twice.
std::mutex g_mutex;
std::map<std::pair<std::string, UINT>, std::unique_ptr<HICON__>> g_icons;

// Picks the resource image nearest ICON_EXTENT and lets Qt detect its file format. Returns a null
// image when the image is missing or fails to decode.
QImage DecodeIcon(const IconResource& icon) {
    const ResourceImage* best = icon.FindImage(ICON_EXTENT, ICON_EXTENT);
    if (best == nullptr || best->file == nullptr) {
        return {};
    }
    QImage image = QImage::fromData(best->file->begin, static_cast<int>(best->file->GetSize()));
    if (image.isNull()) {
        return {};
    }
    // Both sides must be exact, so a 48 by 48 image shrinks to 32 by 32 and a 16 by 32 one is
    // stretched, ignoring its aspect.
    if (image.width() != ICON_EXTENT || image.height() != ICON_EXTENT) {
        image =
            image.scaled(ICON_EXTENT, ICON_EXTENT, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    // DrawIcon reinterprets each scan line as QRgb words with alpha, which this format guarantees.
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Weighted average of the two channels; the +127 rounds to nearest. For example, over 255, under 0
// and alpha 128 give (32640 + 127) / 255 = 128.
BYTE Blend(int over, int under, int alpha) {
    return static_cast<BYTE>((over * alpha + under * (255 - alpha) + 127) / 255);
}

} // namespace

HICON LoadIcon(UINT id) {
    const std::string module = AfxGetResourceModule();
    std::lock_guard lock(g_mutex);
    // operator[] inserts an empty slot. The failure paths below erase it, so a failed id leaves no
    // empty entry behind.
    auto& slot = g_icons[{module, id}];
    if (slot == nullptr) {
        IconResource resource;
        std::string error;
        if (!LoadIconResource(module.c_str(), id, resource, error)) {
            g_icons.erase({module, id});
            return nullptr;
        }
        QImage image = DecodeIcon(resource);
        if (image.isNull()) {
            g_icons.erase({module, id});
            return nullptr;
        }
        // The handle is created only after decoding has succeeded.
        slot = std::make_unique<HICON__>();
        slot->image = std::move(image);
    }
    return slot.get();
}

BOOL DrawIcon(CDC* dc, int x, int y, HICON icon) {
    if (dc == nullptr || icon == nullptr) {
        return FALSE;
    }
    const QImage& image = icon->image;
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int col = 0; col < image.width(); ++col) {
            const QRgb pixel = line[col];
            const int alpha = qAlpha(pixel);
            // A pixel with alpha 0 leaves the device's pixel unchanged.
            if (alpha == 0) {
                continue;
            }
            COLORREF colour = RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
            // Only partly transparent pixels need to read the device; opaque ones are written
            // straight through.
            if (alpha < 255) {
                const COLORREF under = dc->GetPixel(x + col, y + row);
                if (under == CLR_INVALID) {
                    continue; // outside the device
                }
                colour = RGB(Blend(qRed(pixel), GetRValue(under), alpha),
                             Blend(qGreen(pixel), GetGValue(under), alpha),
                             Blend(qBlue(pixel), GetBValue(under), alpha));
            }
            dc->SetPixel(x + col, y + row, colour);
        }
    }
    return TRUE;
}

// Looks the id up in a fixed table; an unknown id returns null without touching the cache.
HICON LoadStandardIcon(int iconId) {
    struct Standard {
        int id;
        QStyle::StandardPixmap pixmap;
    };
    static constexpr Standard kIcons[] = {{IDI_APPLICATION, QStyle::SP_DesktopIcon},
                                          {IDI_ERROR, QStyle::SP_MessageBoxCritical},
                                          {IDI_QUESTION, QStyle::SP_MessageBoxQuestion},
                                          {IDI_WARNING, QStyle::SP_MessageBoxWarning},
                                          {IDI_INFORMATION, QStyle::SP_MessageBoxInformation}};
    std::lock_guard lock(g_mutex);
    for (const Standard& s : kIcons) {
        if (s.id != iconId) {
            continue;
        }
        auto& slot = g_icons[{std::string(), static_cast<UINT>(iconId)}];
        if (slot == nullptr) {
            QStyle* style = QApplication::style();
            // Without an application style this returns null. The slot stays null, so a later call
            // tries again.
            if (style == nullptr) {
                return nullptr;
            }
            slot = std::make_unique<HICON__>();
            // The final scaled call makes the image exactly ICON_EXTENT square, whatever size the
            // style's pixmap comes back at.
            slot->image = style->standardIcon(s.pixmap)
                              .pixmap(ICON_EXTENT, ICON_EXTENT)
                              .toImage()
                              .convertToFormat(QImage::Format_ARGB32)
                              .scaled(ICON_EXTENT, ICON_EXTENT);
        }
        return slot.get();
    }
    return nullptr;
}

// Only handles created with callerOwned set are deleted, as ExtractIcon creates them.
BOOL DestroyIcon(HICON icon) {
    if (icon == nullptr || !icon->callerOwned) {
        return FALSE; // shared icons live for the whole run
    }
    delete icon;
    return TRUE;
}
