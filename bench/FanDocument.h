// The document of an old-format stream whose long gap-filled rows lie beside
// rows of one point: each long row is filled to n points at its pitch, and
// meshing joins every one of them to the single point of a row beside it, a
// fan of n - 1 triangles around one vertex. Benchmarks of the commands a user
// can run on it open it as File > Open does (BenchDocument.h).
#pragma once

#include "bench/BenchDocument.h"
#include "bench/ProcessTempPath.h"

#include <fstream>
#include <string>

// The old-format stream: the pitch along both axes and pairs of rows, each a
// row given by its two end points n - 1 pitches apart and, the next pitch up,
// a row of one point.
inline std::string FanStream(int n, int pairs) {
    constexpr int PITCH = 10;
    const std::string pitch = std::to_string(PITCH);
    std::string text =
        "VERSION=1\r\nX\r\n" + pitch + "\r\nY\r\n" + pitch + "\r\nT\r\n0\r\n-\r\nL\r\n0\r\n";
    const std::string far = std::to_string((n - 1) * PITCH);
    for (int p = 0; p < pairs; ++p) {
        const std::string y = std::to_string(2 * p * PITCH);
        const std::string next = std::to_string((2 * p + 1) * PITCH);
        text += "0," + y + ",5\r\n" + far + "," + y + ",6\r\n0," + next + ",7\r\n";
    }
    return text + "E\r\n";
}

// The stream written to a file of this process, removed again at the end.
class CFanStreamFile : public CBenchFile {
public:
    CFanStreamFile(int n, int pairs)
        : CBenchFile("fan-" + std::to_string(n) + "-" + std::to_string(pairs) + ".txt") {
        std::ofstream(Path(), std::ios::binary) << FanStream(n, pairs);
    }
};
