// Compares what dialog controls show with the bitmap resources they were given.
#include "ControlImages.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/windows/WindowImage.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

namespace control_images {

namespace {

constexpr int kStripImage = 18;
constexpr COLORREF kMask = RGB(255, 0, 255);

// The pixels of a bitmap, row by row.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> colours;
    COLORREF At(int x, int y) const { return colours[static_cast<size_t>(y * width + x)]; }
};

Pixels Read(CBitmap& bitmap) {
    Pixels pixels;
    const CSize size = bitmap.GetSize();
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&bitmap);
    pixels.width = size.cx;
    pixels.height = size.cy;
    for (int y = 0; y < size.cy; ++y) {
        for (int x = 0; x < size.cx; ++x) {
            pixels.colours.push_back(dc.GetPixel(x, y));
        }
    }
    return pixels;
}

// A rectangle of a picture: x, y, width, height.
struct Part {
    const Pixels& pixels;
    int x, y, width, height;
};

// Whether every pixel of part other than the mask colour is at its place in
// shown, moved by (dx, dy); counts the pixels compared.
bool Matches(const Pixels& shown, const Part& part, int dx, int dy, int& compared) {
    compared = 0;
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            const COLORREF want = part.pixels.At(part.x + x, part.y + y);
            if (want == kMask) {
                continue;
            }
            ++compared;
            if (shown.At(x + dx, y + dy) != want) {
                return false;
            }
        }
    }
    return true;
}

::testing::AssertionResult Shot(CWnd* control, int id, Pixels& shown) {
    if (control == nullptr) {
        return ::testing::AssertionFailure() << "no control " << id;
    }
    CBitmap image;
    if (!GetWindowImage(control->m_hWnd, image)) {
        return ::testing::AssertionFailure() << "no image of control " << id;
    }
    shown = Read(image);
    return ::testing::AssertionSuccess();
}

} // namespace

::testing::AssertionResult ShowsBitmap(CWnd& dialog, int control, UINT bitmapId) {
    auto* picture = dynamic_cast<CStatic*>(dialog.GetDlgItem(control));
    Pixels shown;
    if (auto shot = Shot(picture, control, shown); !shot) {
        return shot;
    }
    CBitmap bitmap;
    if (!LoadBitmapResource(bitmap, bitmapId, LR_LOADMAP3DCOLORS)) {
        return ::testing::AssertionFailure() << "no bitmap " << bitmapId;
    }
    const Pixels want = Read(bitmap);
    const Part part{want, 0, 0, std::min(want.width, shown.width),
                    std::min(want.height, shown.height)};
    int compared = 0;
    int differing = 0; // pixels unlike the top left one: the picture is not blank
    for (int y = 0; y < part.height; ++y) {
        for (int x = 0; x < part.width; ++x) {
            differing += want.At(x, y) != want.At(0, 0);
        }
    }
    if (differing == 0 || !Matches(shown, part, 0, 0, compared)) {
        return ::testing::AssertionFailure()
               << "control " << control << " does not show bitmap " << bitmapId;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ShowsStripIcon(CWnd& dialog, int button, UINT stripId, int image) {
    auto* face = dynamic_cast<CButton*>(dialog.GetDlgItem(button));
    if (face != nullptr && (face->GetIcon() == nullptr || (face->GetStyle() & BS_ICON) == 0)) {
        return ::testing::AssertionFailure() << "button " << button << " has no icon";
    }
    Pixels shown;
    if (auto shot = Shot(face, button, shown); !shot) {
        return shot;
    }
    CBitmap strip;
    if (!LoadBitmapResource(strip, stripId)) {
        return ::testing::AssertionFailure() << "no strip " << stripId;
    }
    const Pixels images = Read(strip);
    if (images.width < kStripImage * (image + 1)) {
        return ::testing::AssertionFailure() << "strip " << stripId << " has no image " << image;
    }
    const Part part{images, kStripImage * image, 0, kStripImage, kStripImage};
    for (int dy = 0; dy + kStripImage <= shown.height; ++dy) {
        for (int dx = 0; dx + kStripImage <= shown.width; ++dx) {
            int compared = 0;
            if (Matches(shown, part, dx, dy, compared) && compared > 0) {
                return ::testing::AssertionSuccess();
            }
        }
    }
    return ::testing::AssertionFailure()
           << "button " << button << " does not show image " << image << " of " << stripId;
}

namespace {

// The text alone in the control's font, black on the mask colour (which
// Matches passes over), with a border of `border` pixels of mask colour.
bool WriteText(CWnd& control, const std::string& text, int border, Pixels& ink) {
    CBitmap written;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont* oldFont = control.GetFont() != nullptr ? dc.SelectObject(control.GetFont()) : nullptr;
    const CSize extent = dc.GetTextExtent(text);
    const int width = extent.cx + 2 * border;
    const int height = extent.cy + 2 * border;
    const bool made = extent.cx > 0 && written.CreateCompatibleBitmap(&dc, width, height);
    if (made) {
        CBitmap* oldBitmap = dc.SelectObject(&written);
        dc.FillSolidRect(0, 0, width, height, kMask);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(0, 0, 0));
        dc.TextOut(border, border, text);
        dc.SelectObject(oldBitmap);
    }
    if (oldFont != nullptr) {
        dc.SelectObject(oldFont);
    }
    if (made) {
        ink = Read(written);
    }
    return made;
}

// The bounds of the ink: every pixel but the mask colour.
struct Bounds {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    void Add(int x, int y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

Bounds InkBounds(const Pixels& ink) {
    Bounds bounds;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = 0; x < ink.width; ++x) {
            if (ink.At(x, y) != kMask) {
                bounds.Add(x, y);
            }
        }
    }
    return bounds;
}

// The background the ink closes round its middle: the bounds of the hole
// there, or none when the middle is ink or its background reaches the
// picture's border.
std::optional<Bounds> HoleAtTheMiddle(const Pixels& ink) {
    const Bounds letter = InkBounds(ink);
    if (letter.right < 0) {
        return std::nullopt;
    }
    Bounds hole;
    std::vector<bool> seen(ink.colours.size(), false);
    std::vector<std::pair<int, int>> open = {
        {(letter.left + letter.right) / 2, (letter.top + letter.bottom) / 2}};
    while (!open.empty()) {
        const auto [x, y] = open.back();
        open.pop_back();
        if (x < 0 || y < 0 || x >= ink.width || y >= ink.height) {
            return std::nullopt; // out at the border
        }
        const size_t at = static_cast<size_t>(y * ink.width + x);
        if (seen[at] || ink.At(x, y) != kMask) {
            continue;
        }
        seen[at] = true;
        hole.Add(x, y);
        open.insert(open.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
    }
    if (hole.right < 0) {
        return std::nullopt;
    }
    return hole;
}

// The share of the ink's pixels that its mirror image (left for right,
// about the middle of its bounds) covers too.
double MirrorOverlap(const Pixels& ink) {
    const Bounds letter = InkBounds(ink);
    int inked = 0, mirrored = 0;
    for (int y = 0; y < ink.height; ++y) {
        for (int x = letter.left; x <= letter.right; ++x) {
            if (ink.At(x, y) != kMask) {
                ++inked;
                mirrored += ink.At(letter.left + letter.right - x, y) != kMask;
            }
        }
    }
    return inked == 0 ? 0.0 : static_cast<double>(mirrored) / inked;
}

} // namespace

::testing::AssertionResult ShowsText(CWnd& dialog, int button, const std::string& text) {
    CWnd* face = dialog.GetDlgItem(button);
    Pixels shown;
    if (auto shot = Shot(face, button, shown); !shot) {
        return shot;
    }
    Pixels ink;
    if (!WriteText(*face, text, 0, ink)) {
        return ::testing::AssertionFailure() << "no ink of \"" << text << "\"";
    }
    const Part part{ink, 0, 0, ink.width, ink.height};
    for (int dy = 0; dy + ink.height <= shown.height; ++dy) {
        for (int dx = 0; dx + ink.width <= shown.width; ++dx) {
            int compared = 0;
            if (Matches(shown, part, dx, dy, compared) && compared > 0) {
                return ::testing::AssertionSuccess();
            }
        }
    }
    return ::testing::AssertionFailure()
           << "button " << button << " does not show \"" << text << "\"";
}

const ViewInitials kViewInitials[6] = {{"en", "T", "F"}, {"ja", "\u4E0A", "\u6B63"},
                                       {"fr", "D", "F"}, {"it", "A", "F"},
                                       {"de", "D", "V"}, {"es", "S", "F"}};

::testing::AssertionResult ReadsApartFromARing(CWnd& dialog, int button, const std::string& text) {
    CWnd* face = dialog.GetDlgItem(button);
    Pixels ink;
    if (face == nullptr || !WriteText(*face, text, 1, ink)) {
        return ::testing::AssertionFailure() << "no ink of \"" << text << "\"";
    }
    // An O closes round its middle a hole half its size or more and is its
    // own mirror image: a ring. An A's hole is small; a D is no mirror image.
    constexpr double kMirrorLike = 0.9;
    const std::optional<Bounds> hole = HoleAtTheMiddle(ink);
    const Bounds letter = InkBounds(ink);
    const bool wideHole =
        hole && 2 * hole->Width() >= letter.Width() && 2 * hole->Height() >= letter.Height();
    if (wideHole && MirrorOverlap(ink) >= kMirrorLike) {
        return ::testing::AssertionFailure()
               << "\"" << text << "\" on button " << button << " is a ring round its middle";
    }
    return ::testing::AssertionSuccess();
}

void ExpectViewInitials(CWnd& dialog, const ViewInitials& initials) {
    constexpr int kTop = 1006;
    constexpr int kFront = 1007;
    EXPECT_TRUE(ShowsText(dialog, kTop, initials.top)) << initials.language;
    EXPECT_TRUE(ShowsText(dialog, kFront, initials.front)) << initials.language;
    // The top view's picture is a ring round its initial.
    EXPECT_TRUE(ReadsApartFromARing(dialog, kTop, initials.top)) << initials.language;
}

void ExpectPictures(CWnd& dialog, const std::vector<ShownPicture>& pictures) {
    for (const ShownPicture& p : pictures) {
        if (p.image < 0) {
            EXPECT_TRUE(ShowsBitmap(dialog, p.control, p.resource));
        } else {
            EXPECT_TRUE(ShowsStripIcon(dialog, p.control, p.resource, p.image));
        }
    }
}

} // namespace control_images
