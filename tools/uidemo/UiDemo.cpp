// Shows a dialog built from a template and a window drawing through a device
// context. With --screenshot <file.png> it saves what is on screen and exits.
// It uses the windowing layer's own calls only.
#include "platform/core/Language.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DataExchange.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/WinApp.h"
#include "platform/ui/WindowDc.h"
#include "platform/ui/WindowImage.h"
#include "platform/ui/Wnd.h"

#include <cstring>
#include <string>

namespace {

constexpr UINT IDD_SCAN_SETTINGS = 200;
constexpr UINT_PTR kScreenshotTimer = 1;

class CScanSettingsDialog : public CDialog {
public:
    CScanSettingsDialog() : CDialog(IDD_SCAN_SETTINGS) {}

    int m_nResolution = 0;
    int m_nPitch = 25;
    int m_bGrid = 1;
    int m_nMode = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override {
        DDX_Radio(pDX, 101, m_nResolution);
        DDX_Text(pDX, 104, m_nPitch);
        DDV_MinMaxInt(pDX, m_nPitch, 1, 100);
        DDX_Check(pDX, 106, m_bGrid);
        DDX_CBIndex(pDX, 108, m_nMode);
    }
    BOOL OnInitDialog() override {
        auto* mode = static_cast<CComboBox*>(GetDlgItem(108));
        for (const char* name : {"Plane", "Rotary", "Line", "Point"}) {
            mode->AddString(name);
        }
        auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(105));
        spin->SetRange32(1, 100);
        static_cast<CSliderCtrl*>(GetDlgItem(109))->SetRange(0, 10);
        static_cast<CSliderCtrl*>(GetDlgItem(109))->SetPos(6);
        static_cast<CProgressCtrl*>(GetDlgItem(110))->SetPos(40);
        return CDialog::OnInitDialog();
    }
};

// A window drawing shapes, text, an XOR rubber band and a blit from a DIB.
// With a screenshot asked for, it takes it once everything has shown.
class CDrawingWnd : public CWnd {
public:
    std::string m_screenshot;

protected:
    void OnTimer(UINT_PTR) override {
        KillTimer(kScreenshotTimer);
        SaveWindowImage(nullptr, m_screenshot.c_str());
        PostQuitMessage(0);
    }

    void OnPaint() override {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(255, 255, 255));

        CPen outline(PS_SOLID, 2, RGB(0, 0, 128));
        CBrush fill(RGB(255, 220, 120));
        CPen* oldPen = dc.SelectObject(&outline);
        CBrush* oldBrush = dc.SelectObject(&fill);
        dc.Rectangle(20, 20, 160, 110);
        CBrush green(RGB(120, 200, 120));
        dc.SelectObject(&green);
        dc.Ellipse(180, 20, 320, 110);
        const POINT triangle[] = {{340, 110}, {400, 20}, {460, 110}};
        CBrush blue(RGB(140, 160, 255));
        dc.SelectObject(&blue);
        dc.Polygon(triangle, 3);
        dc.RoundRect(20, 130, 160, 200, 24, 24);

        CFont font;
        font.CreatePointFont(120, "DejaVu Sans");
        CFont* oldFont = dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(RGB(128, 0, 0));
        dc.SetTextAlign(TA_CENTER | TA_BASELINE);
        dc.TextOut(90, 172, "Skavo");
        dc.SelectObject(oldFont);

        // A DIB section filled directly, then blitted.
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = 128;
        info.bmiHeader.biHeight = 64;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        CBitmap dib;
        void* bits = nullptr;
        if (dib.CreateDIBSection(&info, &bits)) {
            auto* rows = static_cast<BYTE*>(bits);
            const DWORD stride = DibStride(128, 24);
            for (int y = 0; y < 64; ++y) {
                for (int x = 0; x < 128; ++x) {
                    BYTE* p = rows + y * stride + x * 3;
                    p[0] = static_cast<BYTE>(x * 2);
                    p[1] = static_cast<BYTE>(y * 4);
                    p[2] = static_cast<BYTE>(255 - x * 2);
                }
            }
            CDC memory;
            memory.CreateCompatibleDC(&dc);
            memory.SelectObject(&dib);
            dc.BitBlt(190, 133, 128, 64, &memory, 0, 0, SRCCOPY);
        }

        // Rubber band: XOR rectangle and crossing lines over the shapes.
        CPen band(PS_DOT, 1, RGB(255, 255, 255));
        dc.SelectObject(&band);
        dc.SelectStockObject(NULL_BRUSH);
        dc.SetROP2(R2_XORPEN);
        dc.Rectangle(60, 50, 420, 180);
        dc.MoveTo(60, 50);
        dc.LineTo(420, 180);
        dc.SetROP2(R2_COPYPEN);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    }
};

class CDemoApp : public CWinApp {
public:
    CDemoApp() : CWinApp("UiDemo", "UiDemo") {}

    std::string m_screenshot;

    BOOL InitInstance() override {
        if (!m_drawing.Create("CDC drawing", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              CRect(20, 40, 500, 260), nullptr)) {
            return FALSE;
        }
        m_pMainWnd = &m_drawing;
        if (!m_dialog.Create(IDD_SCAN_SETTINGS)) {
            return FALSE;
        }
        CRect dialog;
        m_dialog.GetWindowRect(&dialog);
        m_dialog.MoveWindow(530, 40, dialog.Width(), dialog.Height());
        if (!m_screenshot.empty()) {
            m_drawing.m_screenshot = m_screenshot;
            m_drawing.SetTimer(kScreenshotTimer, 1000);
        }
        return TRUE;
    }

private:
    CDrawingWnd m_drawing;
    CScanSettingsDialog m_dialog;
};

CDemoApp theApp;

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            theApp.m_screenshot = argv[++i];
        } else if (std::strcmp(argv[i], "--language") == 0 && i + 1 < argc) {
            SetResourceLanguage(argv[++i]);
        }
    }
    return AfxWinMain(argc, argv);
}
