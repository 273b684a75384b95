// What a simulated family-QRN machine sends for one scan pass: the pass's
// samples (every line's start position, then the distance of each of its
// points) cut into packets of the packet size, the first one opening with
// the 56-byte header, each closing with the check word.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The pass as the machine's commands set it up.
struct QrnSimPassSetup {
    int coordType = 1; // 1 rotary first axis, 2 swing, 0 linear
    int stepsPerRev = 3600;
    int radius = 0;                          // swing radius (type 2)
    int res2 = 1016;                         // steps per inch of the second axis
    int window[6] = {0, 0, 0, 3600, 100, 0}; // "IW": x1, y1, z1, x2, y2, z2
    int pitch[2] = {36, 10};                 // "PT"
    int direction = 1;                       // "SD": 1, 2, 16, 32 or 4
};

// One point as the machine measured it: its position in the machine's own
// units (angle steps on a rotary or swing axis) and its distance.
struct QrnSimPoint {
    int x = 0;
    int y = 0;
    int z = 0;
    bool valid = true;
};

// Distance of the simulated object at a position.
using QrnSimSurface = std::function<int(int x, int y)>;

// The default object: a ridged cylinder-like surface.
int QrnSimSurfaceDistance(int x, int y);

struct QrnSimPass {
    int32_t header[12] = {}; // pitch1, pitch2, start1, start2, end1, end2, flags, type,
                             // steps per turn, res2, reserved, radius
    std::vector<int32_t> samples;
    std::vector<std::vector<QrnSimPoint>> lines; // the points in the order sent
    // A pass along the turn on one angle of a rotary axis (a point scan):
    // its lines run a whole turn from that angle, of which the driver keeps
    // the first point only; the machine ends such a pass with the packet
    // that carries that point.
    bool singleAngle = false;
};

// The samples of the pass; every invalidEvery-th point (counted over the
// pass, 0: none) carries no measurement.
QrnSimPass BuildQrnSimPass(const QrnSimPassSetup& setup, const QrnSimSurface& surface,
                           int invalidEvery, int sampleWidth);

struct QrnSimPacketFormat {
    int packetSize = 128;
    int sampleWidth = 2; // 2 or 4
    bool bigEndian = false;
    // The two bytes before the check word of 4-byte packets, which belong to
    // no sample.
    uint8_t padding = 0xa5;
};

// The packets of the pass. Empty when the packet size cannot carry the
// header and the check word or is no multiple of the sample width.
std::vector<std::vector<uint8_t>> QrnSimPackets(const QrnSimPass& pass,
                                                const QrnSimPacketFormat& format);

// The index of the packet that carries the pass's sample (for a format that
// QrnSimPackets accepts).
size_t QrnSimPacketOfSample(size_t sample, const QrnSimPacketFormat& format);

// Makes the packet's check word wrong (the sum one less than it should be).
void SpoilQrnSimCheck(std::vector<uint8_t>& packet, const QrnSimPacketFormat& format);
