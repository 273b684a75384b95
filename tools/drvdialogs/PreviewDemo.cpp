/*
 * Builds the simulated turntable machine's mode, area records and parameter block, and uses them
 * to pose a family-VEK 3D view screen painted in a window of its own. CPreviewDemo::Show creates
 * the IDD_PREVIEW dialog. CPreviewWindow builds the mode info, parameters and view screen for the
 * kind, and Init lays the screen over the dialog's picture control and drags it into its pose.
 * Only then is the window created, so its first paint draws the posed view. Dialog3DDemo builds
 * its dialogs with the same three helpers.
 */
#include "PreviewDemo.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/vek/ViewScreen3DPlanarH.h"
#include "drivers/vek/ViewScreen3DRotaryH.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/WindowDc.h"

#include <cstring>
#include <vector>

namespace {

constexpr UINT IDD_PREVIEW = 101;
constexpr int IDC_PICTURE = 1086;

} // namespace

tagSCANMODEINFO TurntableMode(bool rotary) {
    tagSCANMODEINFO mode{};
    mode.ScanMode = RECTSCAN;
    mode.CoordSys[1] = rotary ? ROTARY : RECTANGULAR;
    // Y counts 1800 steps a turn on the rotary machine and 1016 steps an inch otherwise; X and Z
    // always count 1016 steps an inch.
    const int res[3] = {1016, rotary ? 1800 : 1016, 1016};
    // The clips are in steps: X from 0 to 8000, about 7.9 inches; the rotary Y covers the whole
    // turn from 0 to 1800, and the planar Y runs from -800 to 800.
    const int rotaryClip[6] = {0, 0, -800, 8000, 1800, 800};
    const int planarClip[6] = {0, -800, -800, 8000, 800, 800};
    std::memcpy(mode.Resolution, res, sizeof res);
    std::memcpy(mode.HardClip, rotary ? rotaryClip : planarClip, sizeof mode.HardClip);
    mode.RotateAxis = rotary ? 0 : 1;
    mode.AxisRotReso = 1800;
    return mode;
}

// The block is an 8-word header followed by each area's bytes as 32-bit words. Word 0 is the total
// size in bytes, 32 + count × sizeof(tagSCAN_AREA), and word 7 is the number of areas; the other
// header words stay 0 unless the caller sets them.
std::vector<int32_t> TurntableBlock(const std::vector<tagSCAN_AREA>& areas) {
    std::vector<int32_t> words(8, 0);
    for (const tagSCAN_AREA& area : areas) {
        const auto* w = reinterpret_cast<const int32_t*>(&area);
        words.insert(words.end(), w, w + sizeof area / 4);
    }
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[7] = static_cast<int32_t>(areas.size());
    return words;
}

// nSize is set to the record's own size; the pitch is 20 steps on both axes and the area is a box.
tagSCAN_AREA TurntableArea(int x1, int y1, int z1, int x2, int y2, int z2, int surface) {
    tagSCAN_AREA area{};
    area.nSize = sizeof area;
    area.nPitchX = area.nPitchY = 20;
    area.nLineMode = 1;
    area.nAreaForm = SCAN_AREA_BOX;
    area.nSurfaceIndex = surface;
    area.x1 = x1;
    area.y1 = y1;
    area.z1 = z1;
    area.x2 = x2;
    area.y2 = y2;
    area.z2 = z2;
    return area;
}

class CPreviewWindow : public CWnd {
public:
    CPreviewWindow(CDialog& dialog, CPreviewDemo::Kind kind) : m_kind(kind) {
        const bool rotary = kind == CPreviewDemo::Kind::Rotary;
        m_info.Set(TurntableMode(rotary));
        std::vector<tagSCAN_AREA> areas;
        if (rotary) {
            m_param = std::make_unique<CScanParamRotaryH>(&m_info);
            // The Y range runs from 1600 past the end of the turn to 250, 200 + 250 = 450 steps, a
            // quarter of the 1800-step turn.
            areas.push_back(TurntableArea(1016, 1600, 300, 6096, 250, 800, 0));
            m_screen = std::make_unique<CViewScreen3DRotaryH>(&dialog);
        } else {
            m_param = std::make_unique<CScanParamPlanarH>(&m_info);
            for (int surface = 0; surface < 4; ++surface) {
                areas.push_back(TurntableArea(1016, -400, -200, 6096, 400, 800, surface * 450));
            }
            m_screen = std::make_unique<CViewScreen3DPlanarH>(&dialog);
        }
        // The vector from TurntableBlock is a temporary that lives only until the end of this
        // statement, so the pointer is valid only during SetBlock.
        m_param->SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(TurntableBlock(areas).data()));
    }

    bool Init(CDialog& dialog) {
        if (!m_screen->Init(dialog.GetDlgItem(IDC_PICTURE), &m_info.GetConverted(), m_param.get(),
                            "VEK-0R", 1)) {
            return false;
        }
        // The planar kinds pass 1, the second of the four surfaces.
        m_screen->Select(m_kind == CPreviewDemo::Kind::Rotary ? 0 : 1);
        // A drag upwards turns the machine towards the viewer, 3 degrees a move.
        int changed = 0;
        // The press is at (100, 100) and each move goes 4 pixels higher: 10 moves, 40 pixels and
        // 30 degrees for the rotary kind, 8 moves and 24 degrees for the planar kinds.
        const int moves = m_kind == CPreviewDemo::Kind::Rotary ? 10 : 8;
        m_screen->OnLButtonDown(MK_LBUTTON, POINT{100, 100}, &changed);
        for (int i = 1; i <= moves; ++i) {
            m_screen->OnMouseMove(MK_LBUTTON, POINT{100, 100 - 4 * i}, nullptr, &changed);
        }
        m_screen->OnLButtonUp(MK_LBUTTON, POINT{100, 100 - 4 * moves}, nullptr, &changed);
        // The top view is switched on only for PlanarTop, after the drag, so that kind keeps the
        // turned pose.
        m_screen->SetTopView(m_kind == CPreviewDemo::Kind::PlanarTop ? 1 : 0);
        return true;
    }

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        // The client area is filled grey first, and the view draws over it.
        dc.FillSolidRect(&client, RGB(212, 208, 200));
        m_screen->DrawBuffered(&dc);
    }

private:
    CPreviewDemo::Kind m_kind;
    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_param;
    std::unique_ptr<CViewScreen3DVEK> m_screen;
};

CPreviewDemo::CPreviewDemo(Kind kind) : m_kind(kind) {}
CPreviewDemo::~CPreviewDemo() = default;

CWnd& CPreviewDemo::GetWindow() {
    return *m_window;
}

bool CPreviewDemo::Show(int x, int y) {
    // The dialog is used only for the picture control the screen is laid over and for the window's
    // size.
    if (!m_dialog.Create(IDD_PREVIEW)) {
        return false;
    }
    m_window = std::make_unique<CPreviewWindow>(m_dialog, m_kind);
    if (!m_window->Init(m_dialog)) {
        return false;
    }
    CRect rect;
    m_dialog.GetClientRect(&rect);
    // The window is created only after Init has posed the screen; it is top-level, at (x, y), with
    // the dialog's client size.
    return m_window->Create("3D preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(x, y, x + rect.Width(), y + rect.Height()), nullptr);
}
