// A progress display that asks to cancel after a number of cancel checks, for
// tests of long operations that stop part way.
#pragma once

#include "model/Progress.h"

class CCancellingDisplay : public IProgressDisplay {
public:
    // Cancels at the check after checksBeforeCancel checks; counts the checks.
    CCancellingDisplay(int checksBeforeCancel, int* pChecks)
        : m_nLeft(checksBeforeCancel), m_pChecks(pChecks) {}
    BOOL Begin(const char*, int, int, int, BOOL) override { return TRUE; }
    void SetPos(int) override {}
    BOOL CheckCancel() override {
        ++*m_pChecks;
        return m_nLeft-- <= 0;
    }
    void End() override {}

private:
    int m_nLeft;
    int* m_pChecks;
};

// A begun, cancelable progress on a cancelling display.
inline std::unique_ptr<CProgress> CancellingProgress(int checksBeforeCancel, int* pChecks,
                                                     int total) {
    auto progress = std::make_unique<CProgress>(new CCancellingDisplay(checksBeforeCancel, pChecks),
                                                [] { return DWORD{0}; });
    progress->Begin("Working...", 0, 100, 1, total, TRUE);
    return progress;
}
