#include "model/objects/ObjectNames.h"

#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// The number after the prefix, as scanf reads it.
bool MatchNumber(const char* text, const char* prefix, int* pNumber) {
    const size_t length = std::strlen(prefix);
    return std::strncmp(text, prefix, length) == 0 &&
           std::sscanf(text + length, "%d", pNumber) == 1;
}

void TakeFromObject(ScanNameCounters& counters, const C3DObject* object) {
    int n = 0;
    if (MatchNumber(object->GetName(), NAME_ROTARY, &n)) {
        counters.rotary = std::max(counters.rotary, n);
    } else if (MatchNumber(object->GetName(), NAME_SURFACE, &n)) {
        counters.surface = std::max(counters.surface, n);
    }
    if (MatchNumber(object->GetGroupName(), GROUP_PLANE, &n)) {
        counters.plane = std::max(counters.plane, n);
    } else if (MatchNumber(object->GetGroupName(), GROUP_LINES, &n)) {
        counters.lines = std::max(counters.lines, n);
    } else if (MatchNumber(object->GetGroupName(), GROUP_POINTS, &n)) {
        counters.points = std::max(counters.points, n);
    }
    if (const auto* surface = dynamic_cast<const C3DRectObject*>(object)) {
        for (const C3DRectObject* child : surface->m_subScans) {
            TakeFromObject(counters, child);
        }
    }
}

} // namespace

void ScanNameCounters::TakeHighestInUse(const C3DObjArray& objects) {
    for (INT_PTR i = 0; i < objects.GetSize(); ++i) {
        TakeFromObject(*this, objects[i]);
    }
}

void FormatObjectName(char (&out)[32], const char* prefix, int number) {
    std::snprintf(out, sizeof(out), "%s%d", prefix, number);
}
