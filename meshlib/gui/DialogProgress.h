// Progress of a meshing run shown in the library's progress dialog. When the
// dialog cannot be made, the run goes on without display and cannot be
// cancelled, as it does without a GUI.
#pragma once

#include "meshlib/pipeline/HeadlessProgress.h"
#include "meshlib/pipeline/MeshProgressDialog.h"

#include <memory>

class CProgressDlg;

class CDialogProgress : public IMeshProgressDialog {
public:
    CDialogProgress();
    ~CDialogProgress() override;

    BOOL Create() override;
    void DestroyWindow() override;
    void CheckCancel() override;
    int GetPos() override;
    void SetPos(int nPos) override;

    // The dialog of the last Create; null when none could be made.
    CProgressDlg* Dialog() const { return m_pDialog.get(); }

private:
    std::unique_ptr<CProgressDlg> m_pDialog;
    CHeadlessProgress m_headless;
};
