// The rotary and planar set-area dialogs of the simulated turntable
// machine, shown modeless as the user meets them: the rotary dialog with a
// quarter-turn area and the Z-upper limit on, the planar dialog with four
// surfaces and the second one current.
#pragma once

#include "drivers/framework/ScanModeInfo.h"

#include <memory>

class CScanParam;
class CSetArea3DVEKDlg;
class CWnd;

class CDialog3DDemo {
public:
    explicit CDialog3DDemo(bool rotary);
    ~CDialog3DDemo();
    // Shows the dialog at (x, y).
    bool Show(int x, int y);
    CWnd& GetDialog();

private:
    bool m_bRotary;
    CScanModeInfo m_info;
    std::unique_ptr<CScanParam> m_pParam;
    std::unique_ptr<CSetArea3DVEKDlg> m_pDialog;
};
