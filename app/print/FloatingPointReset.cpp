// The floating-point unit's default state.
#include "app/print/FloatingPointReset.h"

#include <cfenv>

void ResetFloatingPointUnit() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::fesetenv(FE_DFL_ENV);
}
