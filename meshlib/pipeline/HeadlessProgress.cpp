/*
 * Create restarts the position at the lower end, so each run starts at 0.
 */
#include "meshlib/pipeline/HeadlessProgress.h"

BOOL CHeadlessProgress::Create() {
    m_nPos = MESH_PROGRESS_LOWER;
    return TRUE;
}
