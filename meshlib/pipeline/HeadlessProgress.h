// Progress of a meshing run that has no window to show it in: it keeps the
// position and never asks to cancel.
#pragma once

#include "meshlib/pipeline/MeshProgressDialog.h"

class CHeadlessProgress : public IMeshProgressDialog {
public:
    BOOL Create() override;
    void DestroyWindow() override {}
    void CheckCancel() override {}
    int GetPos() override { return m_nPos; }
    void SetPos(int nPos) override { m_nPos = nPos; }

private:
    int m_nPos = MESH_PROGRESS_LOWER;
};
