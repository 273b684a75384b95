// A driver interface for the main view's tests and benchmarks: every
// export the view calls answers from a script (mode
// records, the parameter block of mode 0, queued scan lines, the firmware
// length answers, SetViewStat's answer) and notes what it was asked.
#pragma once

#include "drvclient/VEKDrvIf.h"

#include <deque>
#include <vector>

// A family-VEK binding whose exports the view calls answer from the script
// below instead of the library (which is loaded from the folder in
// SKAVO_BIN_DIR, else the program's, but never called). One scripted driver
// exists at a time.
class CScriptedDrvIf : public CVEKDrvIf {
public:
    CScriptedDrvIf();
    ~CScriptedDrvIf() override;

    // Mode 0's record and block: areas of the given line counts, each line
    // points wide at a pitch of 10 steps.
    void SetAreaLines(const std::vector<int>& lines, int points = 10);
    // A scan line of n points queued as the driver queues it.
    void QueueLine(int nPoints);

    std::vector<tagSCANMODEINFO> m_modes;
    std::vector<int32_t> m_block;
    std::deque<std::vector<tagPOINT3D>> m_queue;
    BOOL m_bModeInfoFails = FALSE;
    int m_nStopCalls = 0;
    int m_nViewAnswer = 1;
    std::vector<int> m_viewCalls;
    std::vector<int> m_dialogModes;
    std::deque<int> m_firmwareLengths; // answers of the firmware length query, then 12
    int m_nFirmwareQueries = 0;
    int m_nLinesQueued = 0;

    static CScriptedDrvIf* s_pCurrent;
};
