/*
 * Reports a progress exception by doing nothing and returning 0.
 */
#include "meshlib/ProgressException.h"

int CProgressException::ReportError(UINT, UINT) {
    return 0;
}
