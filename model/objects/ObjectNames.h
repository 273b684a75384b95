// The default names of scan objects and the counters that number them.
#pragma once

#include <string>
#include <vector>

class C3DObjArray;

// Prefixes of the object names and group names; a number follows each.
inline constexpr const char* NAME_ROTARY = "Rotary-";
inline constexpr const char* NAME_SURFACE = "Surface-";
inline constexpr const char* NAME_LINE = "Line-";
inline constexpr const char* NAME_POINT = "Point-";
inline constexpr const char* GROUP_PLANE = "Plane-";
inline constexpr const char* GROUP_LINES = "Lines-";
inline constexpr const char* GROUP_POINTS = "Points-";

// One counter of default names: the number it gave last (0 before the first).
struct NameCounter {
    int last = 0;
    // Reached the top of int: every further number is the lowest one free.
    bool atTop = false;
};

// The five counters of default names and the names in use. A counter's next
// number is one more than its last; a counter at the top of int instead
// takes the lowest positive number that no name or group in use carries
// after the prefix, and keeps doing so, so that it never overflows and never
// repeats a name in use.
class ScanNameCounters {
public:
    NameCounter rotary;
    NameCounter surface;
    NameCounter plane;
    NameCounter lines;
    NameCounter points;

    // Raises each counter to the highest number its prefix carries in the
    // names and groups of the objects and, recursively, their sub-scans, and
    // notes all those names and groups as in use.
    void TakeHighestInUse(const C3DObjArray& objects);
    // The counter's next number for a name or group of the prefix; that name
    // is in use from now on.
    int Next(NameCounter& counter, const char* prefix);

private:
    void NoteInUse(const char* text);
    // The lowest positive number that no text in use carries after prefix.
    int LowestFree(const char* prefix) const;

    std::vector<std::string> m_inUse;
};

// The prefix followed by the number in decimal.
void FormatObjectName(char (&out)[32], const char* prefix, int number);
