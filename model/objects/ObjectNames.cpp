/*
 * Numbers default object names. TakeHighestInUse raises each counter to the highest number found
 * after its prefix in every object's name and group, and records those texts. Next then counts on
 * from there. Once a counter reaches INT_MAX, it keeps taking the lowest number free among the
 * recorded texts, and it records each name it gives.
 */
#include "model/objects/ObjectNames.h"

#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/strings/DecimalScan.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <set>

namespace {

// The number after the prefix, as "%d" reads it; a number no int holds is none.
bool MatchNumber(const char* text, const char* prefix, int* pNumber) {
    // ScanDecimal runs only after strncmp has matched the prefix, so digits are read only in a
    // text that starts with it; "Rotary-12" with NAME_ROTARY gives 12.
    const size_t length = std::strlen(prefix);
    const char* digits = text + length;
    return std::strncmp(text, prefix, length) == 0 &&
           ScanDecimal(digits, *pNumber) == DecimalScan::Read;
}

// Never lowers a counter: a counter at 5 given 3 stays at 5.
void RaiseTo(NameCounter& counter, int number) {
    counter.last = std::max(counter.last, number);
}

void TakeFromObject(ScanNameCounters& counters, const C3DObject* object) {
    int n = 0;
    if (MatchNumber(object->GetName(), NAME_ROTARY, &n)) {
        RaiseTo(counters.rotary, n);
    } else if (MatchNumber(object->GetName(), NAME_SURFACE, &n)) {
        RaiseTo(counters.surface, n);
    }
    if (MatchNumber(object->GetGroupName(), GROUP_PLANE, &n)) {
        RaiseTo(counters.plane, n);
    } else if (MatchNumber(object->GetGroupName(), GROUP_LINES, &n)) {
        RaiseTo(counters.lines, n);
    } else if (MatchNumber(object->GetGroupName(), GROUP_POINTS, &n)) {
        RaiseTo(counters.points, n);
    }
}

} // namespace

void ScanNameCounters::TakeHighestInUse(const C3DObjArray& objects) {
    C3DObjArray all;
    objects.CollectAll(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        TakeFromObject(*this, all[i]);
        // Texts that match no prefix are recorded too; LowestFree filters them by prefix later.
        NoteInUse(all[i]->GetName());
        NoteInUse(all[i]->GetGroupName());
    }
}

int ScanNameCounters::Next(NameCounter& counter, const char* prefix) {
    // The flag sticks: once last is INT_MAX, last + 1 would overflow, so this call and every later
    // one use LowestFree.
    counter.atTop = counter.atTop || counter.last == INT_MAX;
    counter.last = counter.atTop ? LowestFree(prefix) : counter.last + 1;
    char text[32];
    FormatObjectName(text, prefix, counter.last);
    // Recording the name makes the next LowestFree skip it: with Rotary-1 and Rotary-2 in use, two
    // calls at the top give 3, then 4.
    NoteInUse(text);
    return counter.last;
}

void ScanNameCounters::NoteInUse(const char* text) {
    if (*text != '\0')
        m_inUse.emplace_back(text);
}

int ScanNameCounters::LowestFree(const char* prefix) const {
    std::set<int> taken;
    for (const std::string& text : m_inUse) {
        int n = 0;
        if (MatchNumber(text.c_str(), prefix, &n))
            taken.insert(n);
    }
    // Fewer texts are in use than there are positive ints.
    int free = 1;
    while (taken.count(free) != 0)
        ++free;
    return free;
}

void FormatObjectName(char (&out)[32], const char* prefix, int number) {
    std::snprintf(out, sizeof(out), "%s%d", prefix, number);
}
