// What scan intake writes to the running scan's log: the object's opening
// lines, one row marker per scan line, every point of the line as processed,
// and the object's closing lines. The document's log writer implements it;
// tests record the calls.
#pragma once

#include "platform/core/Types.h"

class C3DObject;

class IScanLog {
public:
    virtual ~IScanLog() = default;

    // The object's first lines, written when its first scan data arrives.
    virtual void BeginObject(C3DObject* pObject) = 0;
    // Starts one scan line.
    virtual void BeginRow() = 0;
    // One point of the current line: raw steps and the valid flag.
    virtual void WritePoint(int x, int y, int z, BOOL bValid) = 0;
    // The object's closing lines, with its scan time.
    virtual void EndObject(C3DObject* pObject) = 0;
};
