#include "model/Progress.h"

#include <chrono>
#include <cmath>
#include <limits>

int g_bProgressActive = 0;

namespace {

IProgressDisplayFactory* g_pDisplayFactory = nullptr;

uint64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Rounded 32-bit multiply-divide: number * numerator / denominator rounded half
// away from zero; -1 when the denominator is 0 or the result does not fit.
int MulDivRounded(int number, int numerator, int denominator) {
    if (denominator == 0) {
        return -1;
    }
    const long double exact = static_cast<long double>(number) * numerator / denominator;
    const long double rounded = std::round(exact);
    if (rounded > std::numeric_limits<int>::max() || rounded < std::numeric_limits<int>::min()) {
        return -1;
    }
    return static_cast<int>(rounded);
}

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
    const int p = static_cast<int>(static_cast<int64_t>(pos - lower) * 100 / (upper - lower));
    return p == 100 ? 100 : p % 100;
}

CProgress::CProgress()
    : CProgress(g_pDisplayFactory != nullptr ? g_pDisplayFactory->CreateDisplay() : nullptr,
                SteadyMilliseconds) {}

CProgress::CProgress(IProgressDisplay* pDisplay, TickSource tick)
    : m_pDisplay(pDisplay), m_tick(tick ? std::move(tick) : TickSource(SteadyMilliseconds)) {}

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
        m_nTotal == 0 ? m_nLower : m_nLower + MulDivRounded(n, m_nUpper - m_nLower, m_nTotal);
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
    const uint64_t now = m_tick();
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
    g_bProgressActive = 0;
}
