// Family-QRN scan packets: the check word in both byte orders and sample
// widths, the first packet's mark and header, the line and point counts,
// and the points made of the samples, compared with what the simulated
// machine measured.
#include "drivers/qrn/QRNPacketDecoder.h"
#include "tools/qrn-sim/QrnPassStream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A point record of four signed words, with equality and printing so EXPECT_EQ can compare and
// show whole vectors of points.
struct Point {
    int32_t x, y, z, valid;
    bool operator==(const Point& o) const {
        return x == o.x && y == o.y && z == o.z && valid == o.valid;
    }
};

std::ostream& operator<<(std::ostream& out, const Point& p) {
    return out << "(" << p.x << "," << p.y << "," << p.z << "," << p.valid << ")";
}

// The records of a pass: header (lines, scale), points, whether it ended.
struct Records {
    // True only when the words began with the pass header marker and had room for lines and scale.
    bool header = false;
    uint32_t lines = 0;
    uint32_t scale = 0;
    std::vector<Point> points;
    bool ended = false;
};

Records ParseRecords(const std::vector<uint32_t>& words) {
    Records r;
    size_t i = 0;
    if (words.size() >= 3 && words[0] == QRN_RECORD_PASS_HEADER) {
        r.header = true;
        r.lines = words[1];
        r.scale = words[2];
        i = 3;
    }
    for (; i < words.size(); ++i) {
        if (words[i] == QRN_RECORD_PASS_END) {
            r.ended = true;
            EXPECT_EQ(i + 1, words.size()) << "nothing after the pass end";
            break;
        }
        if (i + 4 > words.size()) {
            ADD_FAILURE() << "a point record cut short";
            break;
        }
        r.points.push_back({static_cast<int32_t>(words[i]), static_cast<int32_t>(words[i + 1]),
                            static_cast<int32_t>(words[i + 2]),
                            static_cast<int32_t>(words[i + 3])});
        // With the loop's ++i this steps four words, one point record.
        i += 3;
    }
    return r;
}

// Decodes the packets in order; every one must be good.
std::vector<uint32_t> DecodeAll(const std::vector<std::vector<uint8_t>>& packets, int size) {
    // One decoder reads every packet, as the pass's state carries from packet to packet; each
    // packet is checked before it is decoded, and the pass must be complete after the last.
    CQRNPacketDecoder decoder(size);
    std::vector<uint32_t> words;
    for (const std::vector<uint8_t>& packet : packets) {
        EXPECT_TRUE(decoder.Check(packet.data()));
        EXPECT_TRUE(decoder.Decode(packet.data(), words));
    }
    EXPECT_TRUE(decoder.IsComplete());
    return words;
}

// The simulator's lines flattened in order, its bool valid turned to 1 or 0 as the records carry
// it.
std::vector<Point> Expected(const QrnSimPass& pass) {
    std::vector<Point> points;
    for (const auto& line : pass.lines) {
        for (const QrnSimPoint& p : line)
            points.push_back({p.x, p.y, p.z, p.valid ? 1 : 0});
    }
    return points;
}

// window[0] and window[3] are the first axis's start and end, window[1] and window[4] the
// second's; the rest of the setup keeps its defaults.
QrnSimPassSetup PassSetup(int type, int x1, int x2, int y1, int y2, int p1, int p2, int dir) {
    QrnSimPassSetup setup;
    setup.coordType = type;
    setup.window[0] = x1;
    setup.window[3] = x2;
    setup.window[1] = y1;
    setup.window[4] = y2;
    setup.pitch[0] = p1;
    setup.pitch[1] = p2;
    setup.direction = dir;
    return setup;
}

// --- the check ---

TEST(QRNPacketCheck, SumOfFFFFIsGoodAndFFFEAsksAgainInEveryFormat) {
    for (bool big : {false, true}) {
        for (int width : {2, 4}) {
            QrnSimPacketFormat format;
            format.bigEndian = big;
            format.sampleWidth = width;
            format.packetSize = 64;
            // A whole turn at a pitch of 360 with a line pitch of 10 over 0..20 must fill at least
            // two 64-byte packets, so both the first packet and a later one are checked.
            const QrnSimPass widePass = BuildQrnSimPass(PassSetup(1, 0, 3600, 0, 20, 360, 10, 1),
                                                        &QrnSimSurfaceDistance, 0, width);
            std::vector<std::vector<uint8_t>> packets = QrnSimPackets(widePass, format);
            ASSERT_GE(packets.size(), 2u);
            CQRNPacketFormat read;
            // The byte order and width are read from the first packet's mark and header, and the
            // later packets are summed with them.
            ASSERT_TRUE(ReadPacketFormat(packets[0].data(), 64, read));
            EXPECT_EQ(read.bBigEndian, big);
            EXPECT_EQ(read.nWidth, width);
            for (std::vector<uint8_t>& packet : packets) {
                // A good packet sums to 0xffff; the spoiled check makes it one less, 0xfffe, which
                // IsPacketCheckGood refuses.
                EXPECT_EQ(PacketSum(packet.data(), 64, read), 0xffff);
                SpoilQrnSimCheck(packet, format);
                EXPECT_EQ(PacketSum(packet.data(), 64, read), 0xfffe);
                EXPECT_FALSE(IsPacketCheckGood(packet.data(), 64, read));
            }
        }
    }
}

TEST(QRNPacketCheck, FourByteSamplesLeaveTheTwoBytesBeforeTheCheckOut) {
    for (bool big : {false, true}) {
        QrnSimPacketFormat format;
        format.bigEndian = big;
        format.sampleWidth = 4;
        format.packetSize = 64;
        const QrnSimPass pass =
            BuildQrnSimPass(PassSetup(1, 0, 3600, 0, 20, 360, 10, 1), &QrnSimSurfaceDistance, 0, 4);
        std::vector<uint8_t> packet = QrnSimPackets(pass, format)[1];
        CQRNPacketFormat read;
        read.bBigEndian = big;
        read.nWidth = 4;
        ASSERT_TRUE(IsPacketCheckGood(packet.data(), 64, read));
        // With 4-byte samples in 64 bytes the samples end at byte 60 and the check word is bytes
        // 62 and 63, so bytes 60 and 61 are in no sample and not summed.
        packet[60] ^= 0x5a; // the two bytes between the last whole sample and the check
        packet[61] ^= 0xa5;
        EXPECT_TRUE(IsPacketCheckGood(packet.data(), 64, read)) << (big ? "big" : "little");
        packet[62] ^= 1; // the check word itself counts
        EXPECT_FALSE(IsPacketCheckGood(packet.data(), 64, read));
    }
}

TEST(QRNPacketCheck, FirstPacketMustDeclareAValidFormat) {
    QrnSimPacketFormat format;
    format.packetSize = 64;
    const QrnSimPass pass =
        BuildQrnSimPass(PassSetup(1, 0, 3600, 0, 20, 360, 10, 1), &QrnSimSurfaceDistance, 0, 2);
    const std::vector<uint8_t> good = QrnSimPackets(pass, format)[0];
    // A decoder that has read nothing takes the packet as a first packet, so its mark and header
    // are checked too.
    CQRNPacketDecoder decoder(64);
    EXPECT_TRUE(decoder.Check(good.data()));

    std::vector<uint8_t> mark = good;
    mark[0] = 'J';
    mark[62] -= 1; // the check made good again for the changed byte
    CQRNPacketFormat read;
    EXPECT_FALSE(ReadPacketFormat(mark.data(), 64, read)) << "neither IIII nor MMMM";
    EXPECT_FALSE(decoder.Check(mark.data()));

    std::vector<uint8_t> width = good;
    // Width 3 is refused by ReadPacketFormat, which accepts the widths 2 and 4 the other cases
    // use.
    width[4] = 3;
    EXPECT_FALSE(ReadPacketFormat(width.data(), 64, read));
    format.sampleWidth = 4;
    const std::vector<uint8_t> wide = QrnSimPackets(
        BuildQrnSimPass(PassSetup(1, 0, 3600, 0, 20, 360, 10, 1), &QrnSimSurfaceDistance, 0, 4),
        format)[0];
    EXPECT_TRUE(ReadPacketFormat(wide.data(), 64, read));
    EXPECT_FALSE(ReadPacketFormat(wide.data(), 62, read)) << "62 is no multiple of 4";
    EXPECT_FALSE(ReadPacketFormat(good.data(), 56, read)) << "no room for header and check";
    // 50 is refused and 58 accepted; 56 also failed above for lack of room for header and check.
    EXPECT_FALSE(IsValidQRNPacketSize(50));
    EXPECT_TRUE(IsValidQRNPacketSize(58));
}

// --- counts ---

struct CountCase {
    const char* name;
    CQRNPassHeader header;
    bool readable;
    // Expected counts: lines of the pass, points on each line, and points on a last, shorter line
    // (0 when there is none).
    int64_t lines, points, lastLine;
};

// Lets gtest print a case by its name alone.
void PrintTo(const CountCase& c, std::ostream* out) {
    *out << c.name;
}

// The argument order differs from PassSetup's: starts and ends come before the pitches, and steps
// per turn and res2 default to 3600 and 1016.
CQRNPassHeader Header(int type, int start1, int end1, int start2, int end2, int p1, int p2,
                      int flags, int steps = 3600, int res2 = 1016) {
    CQRNPassHeader h;
    h.nCoordType = type;
    h.nStart1 = start1;
    h.nEnd1 = end1;
    h.nStart2 = start2;
    h.nEnd2 = end2;
    h.nPitch1 = p1;
    h.nPitch2 = p2;
    h.nFlags = flags;
    h.nStepsPerRev = steps;
    h.nRes2 = res2;
    return h;
}

class PassCounts : public ::testing::TestWithParam<CountCase> {};

TEST_P(PassCounts, LinesAndPointsFromTheHeader) {
    const CountCase& c = GetParam();
    CQRNPassCounts counts;
    // When the header is refused the counts are left unchecked.
    ASSERT_EQ(CountPassPoints(c.header, counts), c.readable);
    if (!c.readable)
        return;
    EXPECT_EQ(counts.nLines, c.lines);
    EXPECT_EQ(counts.nPointsPerLine, c.points);
    EXPECT_EQ(counts.nLastLinePoints, c.lastLine);
}

// The expected counts work out as: a whole turn 3600 / 36 = 100 points; 900..2700 is 1800 / 36 + 1
// = 51, and 2700..900 through 0 the same 1800 steps; 0..100 at 10 is 11; 0..105 gives 11 points
// plus one for the remainder of 5, 12, and 0..95 10 lines plus one, 11; helical 740 over 320 per
// line is two whole lines and a third of 100 x 100 / 320 = 31 points. A zero pitch, direction 8,
// zero steps per turn, a helical pass with res2 0 or an end below the start are refused.
INSTANTIATE_TEST_SUITE_P(
    Headers, PassCounts,
    ::testing::Values(
        CountCase{"RotaryWholeTurn", Header(1, 0, 3600, 0, 100, 36, 10, 1), true, 11, 100, 0},
        CountCase{"RotaryPartTurn", Header(1, 900, 2700, 0, 100, 36, 10, 1), true, 11, 51, 0},
        CountCase{"RotaryThroughZero", Header(1, 2700, 900, 0, 100, 36, 10, 1), true, 11, 51, 0},
        CountCase{"RotarySingleAngle", Header(1, 900, 900, 0, 100, 36, 10, 1), true, 11, 100, 0},
        CountCase{"LinearWhole", Header(0, 0, 100, 0, 100, 10, 10, 1), true, 11, 11, 0},
        CountCase{"LinearRemainder", Header(0, 0, 105, 0, 95, 10, 10, 2), true, 11, 12, 0},
        CountCase{"AlongSecond", Header(0, 0, 40, 0, 100, 10, 25, 16), true, 5, 5, 0},
        CountCase{"Helical", Header(1, 0, 3600, 0, 740, 36, 320, 4), true, 3, 100, 31},
        CountCase{"HelicalWholeTurns", Header(1, 0, 3600, 0, 640, 36, 320, 4), true, 2, 100, 0},
        CountCase{"ZeroPitch", Header(1, 0, 3600, 0, 100, 0, 10, 1), false, 0, 0, 0},
        CountCase{"ZeroLinePitch", Header(1, 0, 3600, 0, 100, 36, 0, 1), false, 0, 0, 0},
        CountCase{"NoDirection", Header(1, 0, 3600, 0, 100, 36, 10, 8), false, 0, 0, 0},
        CountCase{"RotaryWithoutTurn", Header(1, 0, 3600, 0, 100, 36, 10, 1, 0), false, 0, 0, 0},
        CountCase{"HelicalWithoutTurnHeight", Header(1, 0, 3600, 0, 100, 36, 10, 4, 3600, 0), false,
                  0, 0, 0},
        CountCase{"NoPoints", Header(0, 100, 0, 0, 100, 10, 10, 1), false, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// --- points ---

struct RoundTrip {
    const char* name;
    QrnSimPassSetup setup;
    // Passed to BuildQrnSimPass as its third argument; 0 in most cases.
    int invalidEvery;
};

void PrintTo(const RoundTrip& c, std::ostream* out) {
    *out << c.name;
}

class PassRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(PassRoundTrip, PointsAreWhatTheMachineMeasuredInEveryFormat) {
    const RoundTrip& c = GetParam();
    for (bool big : {false, true}) {
        for (int width : {2, 4}) {
            for (int size : {60, 64, 128, 2048}) {
                if (size % width != 0)
                    continue;
                SCOPED_TRACE(std::string(big ? "big" : "little") + " width " +
                             std::to_string(width) + " size " + std::to_string(size));
                const QrnSimPass pass =
                    BuildQrnSimPass(c.setup, &QrnSimSurfaceDistance, c.invalidEvery, width);
                QrnSimPacketFormat format;
                format.packetSize = size;
                format.sampleWidth = width;
                format.bigEndian = big;
                const Records r = ParseRecords(DecodeAll(QrnSimPackets(pass, format), size));
                EXPECT_TRUE(r.header);
                // Coordinate types 0 and 1 keep their steps, so the scale is 1; the swing type
                // below gives 1000.
                EXPECT_EQ(r.scale, 1u);
                // L counts the lines, or with lines along the second axis
                // the points of a line.
                const size_t lines =
                    (c.setup.direction & 0x30) ? pass.lines.front().size() : pass.lines.size();
                EXPECT_EQ(r.lines, lines);
                EXPECT_TRUE(r.ended);
                EXPECT_EQ(r.points, Expected(pass));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Passes, PassRoundTrip,
    ::testing::Values(RoundTrip{"RotaryWholeTurn", PassSetup(1, 0, 3600, 0, 100, 36, 10, 1), 0},
                      RoundTrip{"RotaryDownward", PassSetup(1, 0, 3600, 0, 100, 36, 10, 2), 0},
                      RoundTrip{"RotaryPartTurn", PassSetup(1, 900, 2700, 10, 95, 40, 20, 1), 7},
                      RoundTrip{"RotaryPartTurnDownward",
                                PassSetup(1, 900, 2700, 10, 95, 40, 20, 2), 0},
                      RoundTrip{"LinearRemainder", PassSetup(0, -50, 57, 3, 40, 10, 7, 1), 5},
                      RoundTrip{"LinearDownward", PassSetup(0, -50, 57, 3, 40, 10, 7, 2), 0},
                      RoundTrip{"AlongSecondSerpentine", PassSetup(0, 0, 45, 0, 31, 10, 7, 16), 3},
                      RoundTrip{"AlongSecondDownward", PassSetup(0, 0, 45, 0, 31, 10, 7, 32), 0},
                      RoundTrip{"RotaryAlongSecond", PassSetup(1, 0, 3600, 0, 40, 360, 10, 16), 0},
                      RoundTrip{"Helical", PassSetup(1, 0, 3600, 0, 740, 36, 320, 4), 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A packet of the given samples after a header (little-endian, 2-byte).
std::vector<uint8_t> FirstPacket(const CQRNPassHeader& h, const std::vector<int16_t>& samples,
                                 int size) {
    // Builds the pass by hand, the header's twelve values in packet order and the samples as
    // given, so a test picks each sample; only the first packet is returned, so the samples must
    // fit in it.
    QrnSimPass pass;
    const int32_t values[12] = {h.nPitch1,      h.nPitch2, h.nStart1,   h.nStart2,
                                h.nEnd1,        h.nEnd2,   h.nFlags,    h.nCoordType,
                                h.nStepsPerRev, h.nRes2,   h.nReserved, h.nRadius};
    std::copy(values, values + 12, pass.header);
    pass.samples.assign(samples.begin(), samples.end());
    QrnSimPacketFormat format;
    format.packetSize = size;
    return QrnSimPackets(pass, format)[0];
}

TEST(QRNPassPoints, SampleOf8000HasNoMeasurement) {
    const CQRNPassHeader h = Header(0, 0, 20, 0, 0, 10, 10, 1);
    // -32768 is the int16 whose bits are 0x8000; its point keeps that z but is marked invalid.
    const std::vector<uint8_t> packet = FirstPacket(h, {0, 100, -32768, 300}, 128);
    const Records r = ParseRecords(DecodeAll({packet}, 128));
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_EQ(r.points[1], (Point{10, 0, -32768, 0}));
    EXPECT_EQ(r.points[2], (Point{20, 0, 300, 1}));
}

TEST(QRNPassPoints, SwingCoordinatesAreScaled) {
    // 7200 steps per turn: 1800 is 90 degrees.
    CQRNPassHeader h = Header(2, 0, 1800, 5, 5, 1800, 10, 1, 7200);
    // Points take samples from the second on: 300 at x 0 and 300 at 1800 (90 degrees).
    h.nRadius = 8000;
    const std::vector<uint8_t> packet = FirstPacket(h, {0, 300, 300}, 128);
    const Records r = ParseRecords(DecodeAll({packet}, 128));
    // The header's scale says every coordinate was multiplied by 1000, y 5 coming out as 5000.
    EXPECT_EQ(r.scale, 1000u);
    ASSERT_EQ(r.points.size(), 2u);
    EXPECT_EQ(r.points[0], (Point{0, 5000, 300000, 1})) << "x 0: x' 0, z' = z x 1000";
    // sin 90 x 1000 x 8000; (300 - (1 - cos 90) x 8000) x 1000.
    EXPECT_EQ(r.points[1], (Point{8000000, 5000, (300 - 8000) * 1000, 1}));
}

TEST(QRNPassPoints, SingleAngleWritesOnlyItsOwnPointAndEnds) {
    // Start and end at 900 on a rotary axis: a whole turn is measured, only
    // the point at 900 is kept and it ends the pass.
    const CQRNPassHeader h = Header(1, 900, 900, 0, 0, 900, 10, 1, 3600);
    // A whole turn at 900 steps gives angles 0, 900, 1800 and 2700 from the samples 11, 22, 33 and
    // 44, so the point at 900 takes 22.
    const std::vector<uint8_t> packet = FirstPacket(h, {0, 11, 22, 33, 44}, 128);
    const Records r = ParseRecords(DecodeAll({packet}, 128));
    ASSERT_EQ(r.points.size(), 1u);
    EXPECT_EQ(r.points[0], (Point{900, 0, 22, 1}));
    EXPECT_TRUE(r.ended);
}

TEST(QRNPassPoints, SamplesAfterTheLastPointAreIgnored) {
    const CQRNPassHeader h = Header(0, 0, 10, 0, 0, 10, 10, 1);
    const std::vector<uint8_t> packet = FirstPacket(h, {0, 1, 2, 5, 6, 7}, 128);
    CQRNPacketDecoder decoder(128);
    std::vector<uint32_t> words;
    // Two points at 0 and 10 take the samples 1 and 2; the samples 5, 6 and 7 are left over once
    // the pass is complete.
    ASSERT_TRUE(decoder.Decode(packet.data(), words));
    EXPECT_TRUE(decoder.IsComplete());
    EXPECT_EQ(ParseRecords(words).points.size(), 2u);
    words.clear();
    // Decode still succeeds on a complete pass, but adds nothing.
    ASSERT_TRUE(decoder.Decode(packet.data(), words));
    EXPECT_TRUE(words.empty()) << "a complete pass takes no more samples";
}

TEST(QRNPassPoints, UnreadableHeaderIsRefusedWithoutRecords) {
    // A first-axis pitch of 0 makes the header unreadable.
    const CQRNPassHeader h = Header(1, 0, 3600, 0, 100, 0, 10, 1);
    const std::vector<uint8_t> packet = FirstPacket(h, {0, 1}, 128);
    CQRNPacketDecoder decoder(128);
    // The check word is good, so only Decode, which reads the header, refuses it.
    ASSERT_TRUE(decoder.Check(packet.data()));
    std::vector<uint32_t> words;
    EXPECT_FALSE(decoder.Decode(packet.data(), words));
    EXPECT_TRUE(words.empty());
}

TEST(QRNPassPoints, RangeThroughZeroFoldsBackAfterItsEnd) {
    // 2700 to 900 through 0 in steps of 900: 2700, 0 (3600 wrapped), 900.
    const CQRNPassHeader h = Header(1, 2700, 900, 0, 0, 900, 10, 1, 3600);
    // The first sample is not a point, so the three points take the samples 1, 2 and 3.
    const std::vector<uint8_t> packet = FirstPacket(h, {2700, 1, 2, 3}, 128);
    const Records r = ParseRecords(DecodeAll({packet}, 128));
    ASSERT_EQ(r.points.size(), 3u);
    EXPECT_EQ(r.points[0].x, 2700);
    EXPECT_EQ(r.points[1].x, 0);
    EXPECT_EQ(r.points[2].x, 900);
}

} // namespace
