// CViewOptionDlg: View > Options, the drawing method of the 3D view, the
// five display colours and whether back surfaces are rendered. The command
// fills the members from the preferences and applies them after OK; the
// dialog itself changes no preference.
#pragma once

#include "app/dialogs/ColorButton.h"
#include "platform/ui/dialogs/Dialog.h"

#include <memory>

constexpr UINT IDD_VIEW_OPTIONS = 148;
constexpr int IDC_VIEWOPT_BACK_FACES = 1014;
constexpr int IDC_VIEWOPT_BACK_BOTTOM = 1024;
constexpr int IDC_VIEWOPT_METHOD = 1025;
constexpr int IDC_VIEWOPT_EDGE = 1026;
constexpr int IDC_VIEWOPT_WIRE = 1138;
constexpr int IDC_VIEWOPT_RENDER = 1139;
constexpr int IDC_VIEWOPT_BACK_TOP = 1140;

constexpr int VIEWOPT_METHOD_SOFTWARE = 0;
constexpr int VIEWOPT_METHOD_OPENGL = 1;

class CViewOptionDlg : public CDialog {
public:
    explicit CViewOptionDlg(CWnd* pParent = nullptr);

    void SetCustomColors(const COLORREF colors[16]);
    void GetCustomColors(COLORREF colors[16]) const;

    std::unique_ptr<CColorButton> m_pBtnWire, m_pBtnRender, m_pBtnBackTop, m_pBtnBackBottom,
        m_pBtnEdge;
    COLORREF m_crWire = 0xFFFFFF;       // "ForeColor"
    COLORREF m_crRender = 0xFFFFFF;     // "FaceColor"
    COLORREF m_crBackTop = 0xFFFFFF;    // "BackColor"
    COLORREF m_crBackBottom = 0xFFFFFF; // "BackColor1"
    COLORREF m_crEdge = 0xFFFFFF;       // "EdgeColor"
    COLORREF m_crCustom[16] = {};       // "CustomColors"
    int m_nMethod = 0;                  // 0 software, 1 OpenGL
    int m_bOpenGL = 0;                  // OpenGL may be offered
    int m_bBackFaces = 0;               // "RendBackFace"

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    void FillMethods();
    // The swatch button of the control and the colour it edits.
    struct Swatch {
        int id;
        CColorButton* button;
        COLORREF* color;
    };
    Swatch SwatchOf(int index);
};
