// Progress for the refinement and pipeline tests: records every position and
// cancel check and cancels at a chosen check.
#pragma once

#include "meshlib/pipeline/MeshProgressDialog.h"
#include "meshlib/pipeline/ProgressException.h"

#include <vector>

struct tagPROGRESS_LOG {
    std::vector<int> aPositions;
    std::vector<int> aPosAtCheck; // bar position at every cancel check
    int nCancelAtCheck = -1;      // 0-based check that cancels; -1 never
};

class CScriptedProgress : public IMeshProgressDialog {
public:
    explicit CScriptedProgress(tagPROGRESS_LOG& log, int nPos = 0) : m_log(log), m_nPos(nPos) {}
    BOOL Create() override {
        m_nPos = 0;
        return TRUE;
    }
    void DestroyWindow() override {}
    void CheckCancel() override {
        const int nCheck = static_cast<int>(m_log.aPosAtCheck.size());
        m_log.aPosAtCheck.push_back(m_nPos);
        if (nCheck == m_log.nCancelAtCheck)
            throw new CProgressException;
    }
    int GetPos() override { return m_nPos; }
    void SetPos(int nPos) override {
        m_nPos = nPos;
        m_log.aPositions.push_back(nPos);
    }

private:
    tagPROGRESS_LOG& m_log;
    int m_nPos;
};
