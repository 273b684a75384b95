#include "drivers/framework/CommWatchParam.h"

// Reads straight from a port's line with its read time-out; a stopped reader, bad argument or
// failed read gives 0.
int ReadCommAvailable(CCommWatchParam* param, void* buffer, int max) {
    if (param == nullptr || buffer == nullptr || max <= 0 || !param->ShouldRun())
        return 0;
    int got = param->m_pState->line.Read(buffer, max, param->m_nReadTimeout);
    return got > 0 ? got : 0;
}
