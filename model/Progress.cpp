/*
 * Keeps the display range, the work total and the last redraw time. SetPos maps work units to
 * display units and calls Update, which redraws only after REDRAW_INTERVAL_MS unless forced. Begin
 * must succeed before any call reaches the display. End, which the destructor also runs, ends the
 * display and clears the global flag.
 */
#include "model/Progress.h"

#include "platform/core/MulDiv.h"
#include "platform/core/threads/Tick.h"

int g_bProgressActive = 0;

namespace {

IProgressDisplayFactory* g_pDisplayFactory = nullptr;

} // namespace

IProgressDisplayFactory* GetProgressDisplayFactory() {
    return g_pDisplayFactory;
}
void SetProgressDisplayFactory(IProgressDisplayFactory* pFactory) {
    g_pDisplayFactory = pFactory;
}

int ProgressPercent(int pos, int lower, int upper) {
    if (upper == lower) {
        return 0;
    }
    // Example: pos 50 in 0..200 gives 25, and a pos past the range that gives 150 shows as 50.
    const int p = static_cast<int>(static_cast<int64_t>(pos - lower) * 100 / (upper - lower));
    return p == 100 ? 100 : p % 100;
}

CProgress::CProgress()
    : CProgress(g_pDisplayFactory != nullptr ? g_pDisplayFactory->CreateDisplay() : nullptr,
                GetTickCount) {}

CProgress::CProgress(IProgressDisplay* pDisplay, TickSource tick)
    : m_pDisplay(pDisplay), m_tick(tick ? std::move(tick) : TickSource(GetTickCount)) {}

CProgress::~CProgress() {
    End();
}

BOOL CProgress::Begin(const char* text, int lower, int upper, int step, int total,
                      BOOL cancelable) {
    m_nLower = lower;
    m_nUpper = upper;
    m_nStep = step;
    m_nTotal = total;
    m_bCancelable = cancelable;
    m_nPos = 0;
    m_nShownPos = 0;
    m_nLastTick = m_tick();
    if (m_pDisplay == nullptr ||
        !m_pDisplay->Begin(text != nullptr ? text : "", lower, upper, step, cancelable)) {
        return FALSE;
    }
    m_bBegun = TRUE;
    g_bProgressActive = 1;
    return TRUE;
}

BOOL CProgress::SetPos(int n) {
    // No work units to map: the display stays at its lower end.
    const int shown =
        m_nTotal == 0 ? m_nLower : m_nLower + MulDiv(n, m_nUpper - m_nLower, m_nTotal);
    if (shown != m_nShownPos) {
        m_nShownPos = shown;
        Update(shown, shown == m_nUpper);
    }
    if (m_bCancelable && CheckCancel()) {
        return FALSE;
    }
    return TRUE;
}

void CProgress::Update(int pos, BOOL bForce) {
    m_nPos = pos;
    const DWORD now = m_tick();
    // Unsigned subtraction keeps the interval right across a wrap of the tick count.
    if (!bForce && now - m_nLastTick < REDRAW_INTERVAL_MS) {
        return;
    }
    m_nLastTick = now;
    if (m_bBegun) {
        m_pDisplay->SetPos(pos);
    }
}

void CProgress::StepIt(BOOL bForce) {
    Update(m_nPos + m_nStep, bForce);
}

BOOL CProgress::CheckCancel() {
    return m_bBegun ? m_pDisplay->CheckCancel() : FALSE;
}

void CProgress::End() {
    if (m_bBegun) {
        m_pDisplay->End();
        m_bBegun = FALSE;
    }
    // Cleared even when Begin failed. A second End does not reach the display again.
    g_bProgressActive = 0;
}
