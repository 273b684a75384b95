/*
 * Turns a pass setup into what the simulated machine sends. BuildQrnSimPass lays out the positions
 * of each line from the window, pitches and direction bits. PassBuilder measures each point on the
 * surface and appends the line's start sample followed by one distance per point. QrnSimPackets
 * then cuts that sample list into fixed-size packets: the header sits in the first packet only,
 * and a 16-bit check word closes every packet. QrnSimPacketOfSample repeats the same slot
 * arithmetic to map a sample index to its packet, and SpoilQrnSimCheck corrupts a built packet by
 * lowering its check word.
 */
#include "tools/qrn-sim/QrnPassStream.h"

#include <climits>
#include <cmath>

namespace {

// The 4-byte mark, the 4-byte sample width and the twelve 4-byte header values add up to 4 + 4 +
// 48 = 56 bytes.
constexpr int kHeaderBytes = 56;
constexpr int kCheckBytes = 2;
// Each mark is four equal bytes, so writing it in either byte order gives the same bytes; which
// mark appears is what tells the reader the packet's byte order.
constexpr uint32_t kMarkLittle = 0x49494949; // "IIII"
constexpr uint32_t kMarkBig = 0x4d4d4d4d;    // "MMMM"

// Positions from low to high in pitch steps; the last one is high itself.
std::vector<int> Upward(int low, int high, int pitch) {
    // Counting in long long keeps pos + pitch from overflowing near INT_MAX. When low >= high,
    // only high comes out. Example: (0, 100, 36) gives 0, 36, 72, 100. The pitch must be positive,
    // and BuildQrnSimPass makes it at least 1.
    std::vector<int> positions;
    for (long long pos = low; pos < high; pos += pitch)
        positions.push_back(static_cast<int>(pos));
    positions.push_back(high);
    return positions;
}

// Positions from high down to low in pitch steps; the last one is low.
std::vector<int> Downward(int high, int low, int pitch) {
    // Example: (100, 0, 36) gives 100, 64, 28, 0.
    std::vector<int> positions;
    for (long long pos = high; pos > low; pos -= pitch)
        positions.push_back(static_cast<int>(pos));
    positions.push_back(low);
    return positions;
}

// Angles of one line on a rotary axis: a whole turn has no point at its
// end (that is its start again); a part of the turn has both ends.
std::vector<int> TurnPositions(int start, int end, int pitch, int steps, bool increasing) {
    // If end equals start plus a whole turn, steps / pitch points cover the turn, e.g. 0..3600 at
    // pitch 36 gives 100 points, 0..3564. A negative span wraps through zero: start 3000, end 600,
    // steps 3600 gives span 1200 and 1200 / 36 + 1 = 34 points. The last point is the last pitch
    // step that does not pass end.
    int span = end - start;
    int count;
    if (span == steps) {
        count = steps / pitch;
    } else {
        if (span < 0)
            span += steps;
        count = span / pitch + 1;
    }
    std::vector<int> positions;
    // A decreasing line covers the same angles in reverse, starting from the farthest step and
    // ending on start. Subtracting steps once brings angles that ran past the turn back into it.
    const int first = increasing ? start : start + (count - 1) * pitch;
    for (int k = 0; k < count; ++k) {
        int pos = increasing ? first + k * pitch : first - k * pitch;
        if (pos >= steps)
            pos -= steps;
        positions.push_back(pos);
    }
    return positions;
}

// A whole turn from the angle on, in the line's direction, each angle
// within the turn.
std::vector<int> TurnFrom(int start, int pitch, int steps, bool increasing) {
    // The double modulo keeps the angles of a decreasing line non-negative. Example: start 100,
    // pitch 36, decreasing gives 100, 64, 28 and then 3592 instead of -8.
    std::vector<int> positions;
    for (int k = 0; k < steps / pitch; ++k) {
        const int pos = increasing ? start + k * pitch : start - k * pitch;
        positions.push_back(((pos % steps) + steps) % steps);
    }
    return positions;
}

// Measures the points of each line and keeps one point counter over the whole pass, so
// invalidEvery counts points across line boundaries. The surface is held by reference and must
// outlive the builder.
class PassBuilder {
public:
    PassBuilder(const QrnSimSurface& surface, int invalidEvery, int sampleWidth)
        : m_surface(surface), m_nInvalidEvery(invalidEvery),
          m_nNoMeasurement(sampleWidth == 2 ? -32768 : INT_MIN) {}

    void Line(int start, const std::vector<QrnSimPoint>& positions, QrnSimPass& pass) {
        pass.samples.push_back(start);
        std::vector<QrnSimPoint> points;
        for (QrnSimPoint point : positions) {
            ++m_nPoints;
            // With invalidEvery 0 or negative, every point is valid. With 3, the 3rd, 6th, 9th and
            // so on of the pass are not.
            point.valid = m_nInvalidEvery <= 0 || m_nPoints % m_nInvalidEvery != 0;
            point.z = point.valid ? m_surface(point.x, point.y) : m_nNoMeasurement;
            pass.samples.push_back(point.z);
            points.push_back(point);
        }
        pass.lines.push_back(points);
    }

private:
    const QrnSimSurface& m_surface;
    int m_nInvalidEvery;
    int m_nNoMeasurement;
    long long m_nPoints = 0;
};

void PutU16(uint8_t* p, uint32_t value, bool bigEndian) {
    // Only the low 16 bits go out; big-endian puts the high byte first.
    value &= 0xffff;
    p[bigEndian ? 0 : 1] = static_cast<uint8_t>(value >> 8);
    p[bigEndian ? 1 : 0] = static_cast<uint8_t>(value);
}

void PutU32(uint8_t* p, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i)
        p[bigEndian ? 3 - i : i] = static_cast<uint8_t>(value >> (8 * i));
}

// Negative samples go out in two's complement, e.g. -32768 as a 2-byte sample is 0x8000.
void PutSample(uint8_t* p, int32_t value, int width, bool bigEndian) {
    if (width == 2)
        PutU16(p, static_cast<uint32_t>(value), bigEndian);
    else
        PutU32(p, static_cast<uint32_t>(value), bigEndian);
}

// Samples fill whole slots up to the check word.
int DataEnd(const QrnSimPacketFormat& format) {
    // Example: size 128 at width 4 gives 124, leaving bytes 124 and 125 as padding before the
    // check word. At width 2 it gives 126, so there is no padding.
    return (format.packetSize - kCheckBytes) / format.sampleWidth * format.sampleWidth;
}

// What a 4-byte header value adds to the sum: both halves as 2-byte
// samples, its low half as a 4-byte sample.
uint32_t HeaderValueSum(uint32_t value, int width) {
    // Every data slot adds its low 16 bits to the sum. A header value spans two 2-byte slots, but
    // only one 4-byte slot.
    return width == 2 ? (value >> 16) + (value & 0xffff) : (value & 0xffff);
}

} // namespace

int QrnSimSurfaceDistance(int x, int y) {
    // The double modulo keeps the ripple in 0..499 for negative coordinates too, so distances run
    // from 2000 to 2499.
    const int ripple = ((x * 7 + y * 3) % 500 + 500) % 500;
    return 2000 + ripple;
}

QrnSimPass BuildQrnSimPass(const QrnSimPassSetup& setup, const QrnSimSurface& surface,
                           int invalidEvery, int sampleWidth) {
    // Only x and y of the window are used; the z entries are ignored. Pitches of zero or less
    // become 1 so the position loops always advance.
    const int x1 = setup.window[0], y1 = setup.window[1];
    const int x2 = setup.window[3], y2 = setup.window[4];
    const int p1 = setup.pitch[0] > 0 ? setup.pitch[0] : 1;
    const int p2 = setup.pitch[1] > 0 ? setup.pitch[1] : 1;
    const bool rotary = setup.coordType == 1;
    const int dir = setup.direction;

    QrnSimPass pass;
    const int32_t header[12] = {
        p1,         p2, x1,          y1, x2, y2, dir, setup.coordType, setup.stepsPerRev,
        setup.res2, 0,  setup.radius};
    std::copy(header, header + 12, pass.header);
    PassBuilder builder(surface, invalidEvery, sampleWidth);

    if (dir & 0x03) { // lines along the first axis
        const bool up = (dir & 0x01) != 0;
        // A rotary window of a single angle becomes a whole turn starting from that angle. Every
        // line repeats the same angles, with no reversal between lines.
        pass.singleAngle = rotary && x1 == x2 && setup.stepsPerRev >= p1;
        const std::vector<int> xs = pass.singleAngle ? TurnFrom(x1, p1, setup.stepsPerRev, up)
                                    : rotary ? TurnPositions(x1, x2, p1, setup.stepsPerRev, up)
                                    : up     ? Upward(x1, x2, p1)
                                             : Downward(x2, x1, p1);
        for (int y : Upward(y1, y2, p2)) {
            std::vector<QrnSimPoint> points;
            for (int x : xs)
                points.push_back({x, y, 0, true});
            builder.Line(xs.front(), points, pass);
        }
    } else if (dir & 0x30) { // lines along the second axis
        const std::vector<int> xs =
            rotary ? TurnPositions(x1, x2, p1, setup.stepsPerRev, true) : Upward(x1, x2, p1);
        for (size_t line = 0; line < xs.size(); ++line) {
            // With bit 0x10, lines alternate: even lines run up and odd lines run down. With only
            // 0x20, every line runs down.
            const bool up = (dir & 0x10) && line % 2 == 0;
            const std::vector<int> ys = up ? Upward(y1, y2, p2) : Downward(y2, y1, p2);
            std::vector<QrnSimPoint> points;
            for (int y : ys)
                points.push_back({xs[line], y, 0, true});
            builder.Line(ys.front(), points, pass);
        }
    } else if (dir & 0x04) { // helical: one line per turn, rising with the angle
        const int perTurn =
            static_cast<int>(TurnPositions(x1, x2, p1, setup.stepsPerRev, true).size());
        // Converts res2 steps per inch into steps per 8 mm; 1016 × 8 / 25.4 is 320 before
        // truncation.
        const int turn = static_cast<int>(setup.res2 * 8 * 0.03937007874015748);
        // Rounds up the number of lines, one pitch each. The last line is shortened to the share
        // of a turn that the remainder of the height covers, unless that remainder is zero.
        const int lines = (y2 + p2 - y1 - 1) / p2;
        const int lastLine = turn > 0 ? (y2 - y1) % turn * perTurn / turn : 0;
        for (int d = 0; d < lines; ++d) {
            const int count = d == lines - 1 && lastLine != 0 ? lastLine : perTurn;
            std::vector<QrnSimPoint> points;
            for (int c = 0; c < count; ++c) {
                int x = x1 + c * p1;
                if (x > x2)
                    x -= x2;
                // Within a line, y climbs by the fraction x / x2 of one pitch.
                const int y = y1 + d * p2 + static_cast<int>(static_cast<double>(x) / x2 * p2);
                points.push_back({x, y, 0, true});
            }
            builder.Line(x1, points, pass);
        }
    }
    return pass;
}

std::vector<std::vector<uint8_t>> QrnSimPackets(const QrnSimPass& pass,
                                                const QrnSimPacketFormat& format) {
    const int size = format.packetSize;
    const int width = format.sampleWidth;
    std::vector<std::vector<uint8_t>> packets;
    // An invalid format gives no packets at all.
    if (size < kHeaderBytes + kCheckBytes || (width != 2 && width != 4) || size % width != 0)
        return packets;
    const int dataEnd = DataEnd(format);
    size_t next = 0;
    // The loop runs at least once, so even an empty sample list yields a packet that carries the
    // header.
    while (packets.empty() || next < pass.samples.size()) {
        std::vector<uint8_t> packet(static_cast<size_t>(size), 0);
        uint32_t sum = 0;
        int at = 0;
        if (packets.empty()) {
            const uint32_t mark = format.bigEndian ? kMarkBig : kMarkLittle;
            PutU32(packet.data(), mark, format.bigEndian);
            PutU32(packet.data() + 4, static_cast<uint32_t>(width), format.bigEndian);
            sum +=
                HeaderValueSum(mark, width) + HeaderValueSum(static_cast<uint32_t>(width), width);
            for (int i = 0; i < 12; ++i) {
                const uint32_t value = static_cast<uint32_t>(pass.header[i]);
                PutU32(packet.data() + 8 + 4 * i, value, format.bigEndian);
                sum += HeaderValueSum(value, width);
            }
            at = kHeaderBytes;
        }
        for (; at < dataEnd; at += width) {
            // Slots left over after the last sample carry zero, which adds nothing to the sum.
            const int32_t sample = next < pass.samples.size() ? pass.samples[next++] : 0;
            PutSample(packet.data() + at, sample, width, format.bigEndian);
            sum += static_cast<uint32_t>(sample) & 0xffff;
        }
        for (int pad = dataEnd; pad < size - kCheckBytes; ++pad)
            packet[static_cast<size_t>(pad)] = format.padding;
        // The check word makes the 16-bit sum of the counted values plus the check equal 0xffff.
        // Example: a sum of 0x1234 gives a check of 0xEDCB.
        PutU16(packet.data() + size - kCheckBytes, 0xffff - (sum & 0xffff), format.bigEndian);
        packets.push_back(std::move(packet));
    }
    return packets;
}

size_t QrnSimPacketOfSample(size_t sample, const QrnSimPacketFormat& format) {
    // Example: size 128 at width 2 gives 35 samples in the first packet and 63 in each later one.
    // Sample 34 is in packet 0, sample 35 in packet 1, and sample 98 in packet 2.
    const size_t inFirst =
        static_cast<size_t>((DataEnd(format) - kHeaderBytes) / format.sampleWidth);
    const size_t inOthers = static_cast<size_t>(DataEnd(format) / format.sampleWidth);
    return sample < inFirst ? 0 : 1 + (sample - inFirst) / inOthers;
}

void SpoilQrnSimCheck(std::vector<uint8_t>& packet, const QrnSimPacketFormat& format) {
    uint8_t* check = packet.data() + packet.size() - kCheckBytes;
    // Only the format's byte order is used. A check of 0 wraps to 0xffff because PutU16 keeps only
    // the low 16 bits.
    const uint32_t value =
        format.bigEndian ? (check[0] << 8 | check[1]) : (check[1] << 8 | check[0]);
    PutU16(check, value - 1, format.bigEndian);
}
