/*
 * Stores a window's placement as a fixed 44-byte binary profile value and places the window from
 * it again. FieldsOf lays a WINDOWPLACEMENT out as eleven 32-bit fields, BytesOf writes each of
 * them little-endian, and PlacementOf reads them back, so saving and restoring share one field
 * order. A restore rejects a value of any other size, or a rectangle IsWindowRect refuses.
 * Otherwise it fits the normal rectangle into the work area before applying it. The dialog's
 * RestorePlacement then widens the window to its caption.
 */
#include "app/scanlist/ObjListPlacement.h"

#include "app/scanlist/ObjListDlg.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/windows/Desktop.h"
#include "platform/ui/windows/WinApp.h"

#include <array>
#include <cstdint>
#include <memory>

namespace {

constexpr LPCTSTR kPlacementEntry = "Placement";
// Eleven fields of four bytes each; this size is also the value written into field 0.
constexpr UINT kPlacementBytes = 44;

using PlacementBytes = std::array<BYTE, kPlacementBytes>;

// Field 0 holds the byte count rather than the struct's own length member, so the stored layout is
// fixed at 44 bytes. The order here is the order PlacementOf reads.
std::array<int32_t, kPlacementBytes / 4> FieldsOf(const WINDOWPLACEMENT& p) {
    const RECT& r = p.rcNormalPosition;
    return {static_cast<int32_t>(kPlacementBytes),
            static_cast<int32_t>(p.flags),
            static_cast<int32_t>(p.showCmd),
            p.ptMinPosition.x,
            p.ptMinPosition.y,
            p.ptMaxPosition.x,
            p.ptMaxPosition.y,
            r.left,
            r.top,
            r.right,
            r.bottom};
}

PlacementBytes BytesOf(const WINDOWPLACEMENT& placement) {
    PlacementBytes bytes{};
    const auto fields = FieldsOf(placement);
    for (size_t i = 0; i < fields.size(); ++i) {
        // Made unsigned so the right shifts below bring in zeros: -50 (0xFFFFFFCE) comes out as
        // the bytes CE FF FF FF.
        const auto value = static_cast<uint32_t>(fields[i]);
        for (size_t b = 0; b < 4; ++b) {
            // Little-endian: byte b of field i lands at 4*i+b, so field 2 (the show command) fills
            // bytes 8 to 11.
            bytes[4 * i + b] = static_cast<BYTE>(value >> (8 * b));
        }
    }
    return bytes;
}

// Reads 44 bytes the caller has already checked; field 0 is skipped, since the size check in
// RestoreObjListPlacement stands in for it.
WINDOWPLACEMENT PlacementOf(const BYTE* bytes) {
    auto field = [bytes](size_t i) {
        uint32_t value = 0;
        for (size_t b = 0; b < 4; ++b) {
            value |= static_cast<uint32_t>(bytes[4 * i + b]) << (8 * b);
        }
        // Reassembled unsigned and cast back, so CE FF FF FF gives -50 again.
        return static_cast<int32_t>(value);
    };
    WINDOWPLACEMENT p;
    p.flags = static_cast<UINT>(field(1));
    p.showCmd = static_cast<UINT>(field(2));
    p.ptMinPosition = POINT{field(3), field(4)};
    p.ptMaxPosition = POINT{field(5), field(6)};
    p.rcNormalPosition = RECT{field(7), field(8), field(9), field(10)};
    return p;
}

} // namespace

void RestoreObjListPlacement(CWnd& window, LPCTSTR section) {
    CWinApp* app = AfxGetApp();
    BYTE* data = nullptr;
    UINT size = 0;
    // With no app object or no stored value, the window keeps its current placement.
    if (app == nullptr || !app->GetProfileBinary(section, kPlacementEntry, &data, &size)) {
        return;
    }
    // GetProfileBinary hands over a buffer allocated with new[]; owning it here frees it on every
    // return below.
    const std::unique_ptr<BYTE[]> owned(data);
    // Only the exact layout is read; the test's 40-byte value changes nothing.
    if (size != kPlacementBytes) {
        return;
    }
    WINDOWPLACEMENT placement = PlacementOf(data);
    // Rectangles such as inverted, zero-height or overflowing ones stop here, before the work-area
    // fit could move them.
    if (!IsWindowRect(placement.rcNormalPosition)) {
        return;
    }
    // The rectangle is moved into the work area. One saved 50 pixels left of the work area comes
    // back with its left edge at the work area's left and the same width.
    placement.rcNormalPosition =
        FitRectToWorkArea(placement.rcNormalPosition, CFrameWnd::GetWorkArea());
    window.SetWindowPlacement(&placement);
}

void SaveObjListPlacement(const CWnd& window, LPCTSTR section) {
    CWinApp* app = AfxGetApp();
    WINDOWPLACEMENT placement;
    if (app == nullptr || !window.GetWindowPlacement(&placement)) {
        return;
    }
    // A hidden list is stored with SW_HIDE, so a later restore keeps it hidden.
    if (!window.IsWindowVisible()) {
        placement.showCmd = SW_HIDE;
    }
    const PlacementBytes bytes = BytesOf(placement);
    app->WriteProfileBinary(section, kPlacementEntry, bytes.data(), kPlacementBytes);
}

void CObjListDlg::RestorePlacement(const char* section) {
    RestoreObjListPlacement(*this, section);
    // This runs after the placement, because a stored width may be narrower than the caption
    // needs.
    FitWidthToCaption();
}

void CObjListDlg::SavePlacement(const char* section) {
    SaveObjListPlacement(*this, section);
}
