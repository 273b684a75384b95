// Progress facade of long operations on the GUI thread: maps work units onto a
// display range, throttles redraws to one per 500 ms and reports cancel requests.
#pragma once

#include "model/ProgressDisplay.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <functional>
#include <memory>

// 1 from a successful CProgress::Begin to CProgress::End: the shell swallows
// commands and input meanwhile.
extern int g_bProgressActive;

// The percentage a progress display shows for pos within lower..upper: 100 at
// the top, otherwise the percentage modulo 100; 0 for an empty range.
int ProgressPercent(int pos, int lower, int upper);

// The progress text handed with a CProgress to the long file operations.
struct tagPROGRESS_TEXT {
    CString text;
    BOOL cancelable = FALSE;
};

class CProgress {
public:
    // Milliseconds of a monotonic clock that may wrap around (compared by difference).
    using TickSource = std::function<DWORD()>;

    CProgress();
    // With a given display (owned) and clock; used by displays and tests.
    CProgress(IProgressDisplay* pDisplay, TickSource tick);
    virtual ~CProgress();
    CProgress(const CProgress&) = delete;
    CProgress& operator=(const CProgress&) = delete;

    // Starts the display; total is the work count that stands for the upper end.
    // FALSE when there is no display or it cannot start: the caller works on without it.
    BOOL Begin(const char* text, int lower, int upper, int step, int total, BOOL cancelable);
    // Shows the display position of n work units when it changed (at once at the
    // upper end); FALSE when cancelable and the user asked to cancel.
    BOOL SetPos(int n);
    // Shows pos, at most every 500 ms unless forced.
    void Update(int pos, BOOL bForce);
    // Advances the position by the step, at most every 500 ms unless forced.
    void StepIt(BOOL bForce);
    // Pumps messages and returns (and clears) a cancel request.
    BOOL CheckCancel();
    // Ends the display.
    void End();

    int GetPos() const { return m_nPos; }

private:
    static constexpr DWORD REDRAW_INTERVAL_MS = 500;

    std::unique_ptr<IProgressDisplay> m_pDisplay;
    TickSource m_tick;
    BOOL m_bBegun = FALSE;
    BOOL m_bCancelable = FALSE;
    DWORD m_nLastTick = 0;
    int m_nPos = 0;
    int m_nStep = 0;
    int m_nTotal = 0;
    int m_nLower = 0;
    int m_nUpper = 0;
    int m_nShownPos = 0;
};
