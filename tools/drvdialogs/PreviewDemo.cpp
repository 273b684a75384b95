#include "PreviewDemo.h"

#include "drivers/framework/ScanModeInfo.h"
#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/view/ViewScreen3D.h"
#include "platform/ui/Dc.h"
#include "platform/ui/GdiObjects.h"
#include "platform/ui/WindowDc.h"
#include "viewengine/transform/3DTransform.h"
#include "viewengine/transform/Matrix4.h"

#include <cstring>
#include <vector>

namespace {

constexpr UINT IDD_PREVIEW = 101;
constexpr int IDC_PICTURE = 1086;

// An area shown as the edges of its box.
class CBoxArea : public CAreaObject3D {
public:
    using CAreaObject3D::CAreaObject3D;

    void Reset() override {}
    BOOL BuildTableVertices(const tagSCANMODEINFO* mode, const tagSCAN_AREA* area) override {
        CVertexArray& list = NewTableVerts();
        for (int corner = 0; corner < 8; ++corner) {
            CVertex v{};
            v.model[0] = static_cast<float>(corner & 1 ? area->x2 : area->x1) / mode->Resolution[0];
            v.model[1] = static_cast<float>(corner & 2 ? area->y2 : area->y1) / mode->Resolution[1];
            v.model[2] = static_cast<float>(corner & 4 ? area->z2 : area->z1) / mode->Resolution[2];
            list.Add(v);
        }
        return 1;
    }
    BOOL BuildAreaVertices(const tagSCANMODEINFO*, const tagSCAN_AREA*, int rescan) override {
        m_bRescanArea = rescan;
        return 1;
    }
    BOOL BuildExtraVertices(const tagSCANMODEINFO*, const tagSCAN_AREA*) override { return 1; }
    void Draw3D(CDC* dc, const tagSCANMODEINFO*) override {
        static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                          {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
        CPen pen(PS_SOLID, IsSelected() ? 2 : 1, IsSelected() ? RGB(200, 0, 0) : RGB(0, 0, 0));
        CPen* old = dc->SelectObject(&pen);
        for (const auto& edge : kEdges) {
            const int* a = m_pTableVerts->GetAt(edge[0]).screen;
            const int* b = m_pTableVerts->GetAt(edge[1]).screen;
            dc->MoveTo(a[0], a[1]);
            dc->LineTo(b[0], b[1]);
        }
        dc->SelectObject(old);
    }
    void DrawTable(CDC*, const tagSCANMODEINFO*) override {}
    void DrawArea(CDC*, const tagSCANMODEINFO*) override {}
};

class CBoxScreen : public CViewScreen3D {
public:
    using CViewScreen3D::CViewScreen3D;

    CAreaObjectBase* CreateAreaObject() override { return new CBoxArea(m_pDlg); }
    void Rotate(C3DTransform* transform, const POINT* last, const POINT* now) override {
        if (now->y != last->y) {
            float m[16];
            MakeRotationX(m, (now->y < last->y ? 3.0f : -3.0f) * GLVIEW_DEG_TO_RAD);
            transform->ApplyRotation(m);
        }
    }
    void DrawAreas(CDC* dc) override {
        for (int i = 0; i < GetAreaCount(); ++i) {
            if (CAreaObject3D* area = Area3D(i)) {
                area->Draw3D(dc, m_pModeInfo);
            }
        }
        CViewScreen3D::DrawAreas(dc);
    }
};

std::vector<int32_t> TwoAreas() {
    std::vector<int32_t> words(8, 0);
    const int boxes[2][6] = {{500, 500, 0, 4500, 3000, 800}, {5500, 1000, 200, 7500, 3500, 1600}};
    for (const auto& b : boxes) {
        tagSCAN_AREA area{};
        area.nSize = sizeof area;
        area.nPitchX = area.nPitchY = 40;
        area.nLineMode = 1;
        area.nAreaForm = SCAN_AREA_BOX;
        std::memcpy(&area.x1, b, 3 * sizeof(int));
        std::memcpy(&area.x2, b + 3, 3 * sizeof(int));
        const auto* w = reinterpret_cast<const int32_t*>(&area);
        words.insert(words.end(), w, w + sizeof area / 4);
    }
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[7] = 2;
    return words;
}

} // namespace

class CPreviewWindow : public CWnd {
public:
    explicit CPreviewWindow(CDialog& dialog) : m_screen(&dialog) {
        tagSCANMODEINFO mode{};
        const int resolution[3] = {1000, 1000, 1000};
        const int clip[6] = {0, 0, 0, 8000, 4000, 2000};
        std::memcpy(mode.Resolution, resolution, sizeof resolution);
        std::memcpy(mode.HardClip, clip, sizeof clip);
        m_info.Set(mode);
        m_param.SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(TwoAreas().data()));
    }

    bool Init(CDialog& dialog) {
        if (!m_screen.Init(dialog.GetDlgItem(IDC_PICTURE), &m_info.GetConverted(), &m_param,
                           "VEK-0", 1)) {
            return false;
        }
        m_screen.Select(1);
        int changed = 0;
        m_screen.OnLButtonDown(MK_LBUTTON, POINT{100, 100}, &changed);
        for (int y = 96; y >= 72; y -= 4) {
            m_screen.OnMouseMove(MK_LBUTTON, POINT{100, y}, nullptr, &changed);
        }
        m_screen.OnLButtonUp(MK_LBUTTON, POINT{100, 72}, nullptr, &changed);
        m_screen.FitView();
        return true;
    }

protected:
    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(212, 208, 200));
        m_screen.DrawBuffered(&dc);
    }

private:
    CScanModeInfo m_info;
    CScanParamRect m_param{&m_info};
    CBoxScreen m_screen;
};

CPreviewDemo::CPreviewDemo() = default;
CPreviewDemo::~CPreviewDemo() = default;

CWnd& CPreviewDemo::GetWindow() {
    return *m_window;
}

bool CPreviewDemo::Show(int x, int y) {
    if (!m_dialog.Create(IDD_PREVIEW)) {
        return false;
    }
    m_window = std::make_unique<CPreviewWindow>(m_dialog);
    if (!m_window->Init(m_dialog)) {
        return false;
    }
    CRect rect;
    m_dialog.GetClientRect(&rect);
    return m_window->Create("3D preview", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                            CRect(x, y, x + rect.Width(), y + rect.Height()), nullptr);
}
