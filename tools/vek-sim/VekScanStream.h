// What a simulated family-VEK machine sends for one scan area: the packets
// of the start mark, the surface's points line by line and the end mark.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The area as the machine's commands set it.
struct VekSimArea {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0; // "W"
    int z = 0;                          // "Z"
    int pitchX = 1, pitchY = 1;         // "X", "Y"
};

// Height of a simulated surface at a point, in steps above the area's Z.
using VekSimSurface = std::function<int(int x, int y)>;

// The default surface: a slope with ridges.
int VekSimSurfaceHeight(int x, int y);

// The tokens of a scan of the area: "L", a number, one "D x,y,z" per point
// with lines along x at every pitch in y (every second line runs from x2 to
// x1 when serpentine), and "E". Points run from the first corner towards the
// second in pitch steps; lines likewise, with a last line on the far edge
// when the depth is no whole number of pitches, so that an area gives the
// (y2 - y1 + pitch - 1) / pitch + 1 lines the driver counts for it. A pitch
// below 1 counts as 1. extraRows more lines follow beyond the area's last
// one, a pitch apart, as a faulty machine sends.
std::vector<std::string> VekSimScanTokens(const VekSimArea& area, bool serpentine,
                                          const VekSimSurface& surface, int extraRows = 0);

// One packet of size bytes: 0x01, the token, at least one NUL and a last byte
// that makes the byte sum 0xFF. Empty when the token does not fit.
std::vector<uint8_t> VekSimPacket(const std::string& token, int size);
