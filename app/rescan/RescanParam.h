// One picked scan area of a rescan: the area in the driver's form and the
// scan object it was picked on.
#pragma once

#include "app/rescan/DriverRecordCopy.h"

class C3DObject;

struct tagRESCAN_PARAM {
    ScanAreaPtr pArea;            // owned; 32 + 12 x its point count bytes
    C3DObject* pSource = nullptr; // the object the area was picked on, not owned
};
