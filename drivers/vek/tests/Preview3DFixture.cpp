#include "Preview3DFixture.h"

#include "platform/ui/QtApplication.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace preview3d {

tagSCANMODEINFO RotaryMode() {
    tagSCANMODEINFO mode;
    std::memset(&mode, 0, sizeof mode);
    mode.ScanMode = RECTSCAN;
    mode.CoordSys[0] = RECTANGULAR;
    mode.CoordSys[1] = ROTARY;
    const int res[3] = {1016, 1800, 1016};
    const int clip[6] = {0, 0, -800, 8000, 1800, 800};
    std::memcpy(mode.Resolution, res, sizeof res);
    std::memcpy(mode.HardClip, clip, sizeof clip);
    mode.MinPitch[0] = 2;
    mode.MinPitch[1] = 1;
    mode.AxisRotReso = 1800;
    mode.RotMaxPitch = 300;
    return mode;
}

tagSCANMODEINFO PlanarMode() {
    tagSCANMODEINFO mode = RotaryMode();
    mode.CoordSys[1] = RECTANGULAR;
    const int res[3] = {1016, 1016, 1016};
    const int clip[6] = {0, -800, -800, 8000, 800, 800};
    std::memcpy(mode.Resolution, res, sizeof res);
    std::memcpy(mode.HardClip, clip, sizeof clip);
    mode.MinPitch[1] = 2;
    mode.RotateAxis = 1;
    return mode;
}

tagSCAN_AREA Area(const AreaSpec& spec) {
    tagSCAN_AREA area;
    std::memset(&area, 0, sizeof area);
    area.nSize = sizeof area;
    area.nPitchX = area.nPitchY = 20;
    area.nLineMode = 1;
    area.nAreaForm = SCAN_AREA_BOX;
    area.nSurfaceIndex = spec.surface;
    area.x1 = spec.x1;
    area.y1 = spec.y1;
    area.z1 = spec.z1;
    area.x2 = spec.x2;
    area.y2 = spec.y2;
    area.z2 = spec.z2;
    return area;
}

std::vector<int32_t> Block(const std::vector<AreaSpec>& areas, int rescan) {
    std::vector<int32_t> words(8, 0);
    for (const AreaSpec& spec : areas) {
        const tagSCAN_AREA area = Area(spec);
        const auto* w = reinterpret_cast<const int32_t*>(&area);
        words.insert(words.end(), w, w + sizeof area / 4);
    }
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[6] = rescan;
    words[7] = static_cast<int32_t>(areas.size());
    return words;
}

CPicture::CPicture(int width, int height) : m_nWidth(width), m_nHeight(height) {
    const RECT whole{0, 0, width - 1, height - 1};
    EXPECT_TRUE(m_dc.Create(&m_reference, &whole));
    m_dc.FillSolidRect(0, 0, width, height, RGB(255, 255, 255));
}

std::vector<COLORREF> CPicture::Pixels() const {
    std::vector<COLORREF> pixels;
    pixels.reserve(static_cast<size_t>(m_nWidth) * m_nHeight);
    for (int y = 0; y < m_nHeight; ++y) {
        for (int x = 0; x < m_nWidth; ++x) {
            pixels.push_back(m_dc.GetPixel(x, y));
        }
    }
    return pixels;
}

int CPicture::Count(COLORREF colour) const {
    const std::vector<COLORREF> pixels = Pixels();
    return static_cast<int>(std::count(pixels.begin(), pixels.end(), colour));
}

POINT Centre(const CAreaObject3D::CVertexArray& list, int count) {
    long x = 0, y = 0;
    for (int i = 0; i < count; ++i) {
        x += list.GetAt(i).screen[0];
        y += list.GetAt(i).screen[1];
    }
    return POINT{static_cast<LONG>(x / count), static_cast<LONG>(y / count)};
}

void Preview3DTest::SetUp() {
    ui::EnsureQtApplication();
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 300 200\n"
                                    "control static 1086 10 10 260 170 "
                                    "WS_CHILD|WS_VISIBLE|SS_BLACKFRAME\n",
                                    t, error))
        << error;
    m_dialog.SetTemplate(t);
    ASSERT_TRUE(m_dialog.Create(0));
}

void Preview3DTest::TearDown() {
    m_dialog.DestroyWindow();
}

} // namespace preview3d
