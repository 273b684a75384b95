/*
 * Shows no message and returns 0 for any type and message id.
 */
#include "meshlib/pipeline/ProgressException.h"

int CProgressException::ReportError(UINT, UINT) {
    return 0;
}
