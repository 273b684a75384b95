// The default names of scan objects and the counters that number them.
#pragma once

class C3DObjArray;

// Prefixes of the object names and group names; a number follows each.
inline constexpr const char* NAME_ROTARY = "Rotary-";
inline constexpr const char* NAME_SURFACE = "Surface-";
inline constexpr const char* NAME_LINE = "Line-";
inline constexpr const char* NAME_POINT = "Point-";
inline constexpr const char* GROUP_PLANE = "Plane-";
inline constexpr const char* GROUP_LINES = "Lines-";
inline constexpr const char* GROUP_POINTS = "Points-";

struct ScanNameCounters {
    int rotary = 0;
    int surface = 0;
    int plane = 0;
    int lines = 0;
    int points = 0;

    // Raises each counter to the highest number its prefix carries in the
    // names and groups of the objects and, recursively, their sub-scans.
    void TakeHighestInUse(const C3DObjArray& objects);
};

// The prefix followed by the number in decimal.
void FormatObjectName(char (&out)[32], const char* prefix, int number);
