// A small old-format stream whose long gap-filled rows lie beside rows of one
// point, for the benchmarks of what a fan of facets around one vertex costs:
// each long row is filled to n points at its pitch, and meshing joins every
// one of them to the single point of a row beside it, a fan of n - 1
// triangles around one vertex.
#pragma once

#include <string>

constexpr int FAN_PITCH = 10;

// The old-format stream: the pitch along both axes and pairs of rows, each a
// row given by its two end points n - 1 pitches apart and, the next pitch up,
// a row of one point.
inline std::string FanStream(int n, int pairs) {
    const std::string pitch = std::to_string(FAN_PITCH);
    std::string text =
        "VERSION=1\r\nX\r\n" + pitch + "\r\nY\r\n" + pitch + "\r\nT\r\n0\r\n-\r\nL\r\n0\r\n";
    const std::string far = std::to_string((n - 1) * FAN_PITCH);
    for (int p = 0; p < pairs; ++p) {
        const std::string y = std::to_string(2 * p * FAN_PITCH);
        const std::string next = std::to_string((2 * p + 1) * FAN_PITCH);
        text += "0," + y + ",5\r\n" + far + "," + y + ",6\r\n0," + next + ",7\r\n";
    }
    return text + "E\r\n";
}
