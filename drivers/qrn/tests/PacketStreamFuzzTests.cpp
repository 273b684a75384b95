// The fuzz target's reading of arbitrary packet streams, run over generated
// ones: valid passes with bytes changed, cut out, repeated or mixed with
// status replies, and plain noise. Under the sanitizers any read outside a
// buffer or undefined arithmetic fails the test.
#include "drivers/qrn/fuzz/QRNStreamFuzz.h"
#include "tools/qrn-sim/QrnPassStream.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The stream of a whole pass, delivered in parts of 64 bytes or fewer.
std::vector<uint8_t> PassBytes(std::mt19937& rng, std::vector<uint8_t>& packetSizeBytes,
                               std::string* description = nullptr) {
    QrnSimPassSetup setup;
    setup.coordType = static_cast<int>(rng() % 3);
    setup.direction = std::vector<int>{1, 2, 16, 32, 4}[rng() % 5];
    setup.pitch[0] = static_cast<int>(rng() % 400) + 1;
    setup.pitch[1] = static_cast<int>(rng() % 50) + 1;
    setup.window[3] = static_cast<int>(rng() % 3599) + 1;
    setup.window[4] = static_cast<int>(rng() % 400);
    setup.radius = static_cast<int>(rng() % 10000);
    const int width = rng() % 2 ? 2 : 4;
    QrnSimPacketFormat format;
    format.sampleWidth = width;
    format.packetSize = 60 + 4 * static_cast<int>(rng() % 40);
    format.bigEndian = rng() % 2;
    const QrnSimPass pass = BuildQrnSimPass(setup, &QrnSimSurfaceDistance, 7, width);
    if (description != nullptr) {
        *description = "type " + std::to_string(setup.coordType) + " direction " +
                       std::to_string(setup.direction) + " pitches " +
                       std::to_string(setup.pitch[0]) + "," + std::to_string(setup.pitch[1]) +
                       " x2 " + std::to_string(setup.window[3]) + " y2 " +
                       std::to_string(setup.window[4]) + " width " + std::to_string(width) +
                       " size " + std::to_string(format.packetSize);
    }
    packetSizeBytes = {static_cast<uint8_t>(format.packetSize & 0xff),
                       static_cast<uint8_t>(format.packetSize >> 8)};
    std::vector<uint8_t> stream;
    for (const std::vector<uint8_t>& packet : QrnSimPackets(pass, format))
        stream.insert(stream.end(), packet.begin(), packet.end());
    return stream;
}

// Cuts the stream into parts, each led by its length as the fuzz reader
// expects.
std::vector<uint8_t> InParts(const std::vector<uint8_t>& stream, std::mt19937& rng) {
    std::vector<uint8_t> out;
    for (size_t at = 0; at < stream.size();) {
        const size_t part = std::min<size_t>(rng() % 64 + 1, stream.size() - at);
        out.push_back(static_cast<uint8_t>(part - 1));
        out.insert(out.end(), stream.begin() + static_cast<std::ptrdiff_t>(at),
                   stream.begin() + static_cast<std::ptrdiff_t>(at + part));
        at += part;
    }
    return out;
}

// Cuts the stream into parts as InParts does, but with a stall in the
// middle of each of the packets at the given offsets: the stream's bytes up
// to the offset, the stall, then the machine's status reply as a part of its
// own, then the rest of the stream.
std::vector<uint8_t> InPartsWithStalls(const std::vector<uint8_t>& stream, std::mt19937& rng,
                                       const std::vector<size_t>& stallsAt,
                                       const std::string& reply) {
    std::vector<uint8_t> out;
    size_t at = 0;
    for (size_t stall : stallsAt) {
        const std::vector<uint8_t> before(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                          stream.begin() + static_cast<std::ptrdiff_t>(stall));
        const std::vector<uint8_t> parts = InParts(before, rng);
        out.insert(out.end(), parts.begin(), parts.end());
        out.push_back(static_cast<uint8_t>(QRN_FUZZ_STALL | (reply.size() - 1)));
        out.insert(out.end(), reply.begin(), reply.end());
        at = stall;
    }
    const std::vector<uint8_t> rest(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.end());
    const std::vector<uint8_t> parts = InParts(rest, rng);
    out.insert(out.end(), parts.begin(), parts.end());
    return out;
}

void Damage(std::vector<uint8_t>& stream, std::mt19937& rng) {
    static const std::vector<std::string> replies = {"1;", "2;",           "8;", "32;",
                                                     "4;", "99999999999;", "12", ";"};
    const int changes = static_cast<int>(rng() % 6);
    for (int i = 0; i < changes && !stream.empty(); ++i) {
        const size_t at = rng() % stream.size();
        switch (rng() % 4) {
        case 0:
            stream[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
            break;
        case 1:
            stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(at),
                         stream.begin() +
                             static_cast<std::ptrdiff_t>(std::min(stream.size(), at + rng() % 80)));
            break;
        case 2: {
            const std::string& reply = replies[rng() % replies.size()];
            stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(at), reply.begin(),
                          reply.end());
            break;
        }
        default: {
            const size_t length = std::min<size_t>(rng() % 200, stream.size() - at);
            std::vector<uint8_t> copy(stream.begin() + static_cast<std::ptrdiff_t>(at),
                                      stream.begin() + static_cast<std::ptrdiff_t>(at + length));
            stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(at), copy.begin(),
                          copy.end());
            break;
        }
        }
    }
}

std::vector<uint8_t> Input(const std::vector<uint8_t>& sizeBytes,
                           const std::vector<uint8_t>& parts) {
    std::vector<uint8_t> input(sizeBytes);
    input.insert(input.end(), parts.begin(), parts.end());
    return input;
}

TEST(QRNPacketStreamFuzz, UndamagedPassesAreReadWhole) {
    std::mt19937 rng(7);
    for (int run = 0; run < 200; ++run) {
        std::vector<uint8_t> sizeBytes;
        std::string pass;
        const std::vector<uint8_t> stream = PassBytes(rng, sizeBytes, &pass);
        const std::vector<uint8_t> input = Input(sizeBytes, InParts(stream, rng));
        SCOPED_TRACE(pass);
        // Some point comes out of every readable pass; the count is checked
        // against the machine's in the port tests.
        EXPECT_GT(ReadQRNStreamFromBytes(input.data(), input.size()), 0u) << "run " << run;
    }
}

// A stall in the middle of a packet, answered with a status that lets the
// pass go on ("1;" busy, "2;" end of data), is bridged by the
// resynchronisation: the rest of the packet completes it and every point of
// the pass still comes out. A stall answered "32;" (ready) ends the pass
// there.
TEST(QRNPacketStreamFuzz, StallsInsideAPacketAreResynchronised) {
    std::mt19937 rng(66);
    for (int run = 0; run < 100; ++run) {
        std::vector<uint8_t> sizeBytes;
        std::string pass;
        const std::vector<uint8_t> stream = PassBytes(rng, sizeBytes, &pass);
        SCOPED_TRACE(pass);
        const size_t packetSize = sizeBytes[0] | sizeBytes[1] << 8;
        const size_t packets = stream.size() / packetSize;
        std::vector<size_t> stallsAt;
        for (size_t packet = 0; packet < packets; packet += 1 + rng() % 3)
            stallsAt.push_back(packet * packetSize + 1 + rng() % (packetSize - 1));
        const std::vector<uint8_t> whole = Input(sizeBytes, InParts(stream, rng));
        const size_t points = ReadQRNStreamFromBytes(whole.data(), whole.size());
        ASSERT_GT(points, 0u) << "run " << run;
        for (const char* reply : {"1;", "2;"}) {
            const std::vector<uint8_t> stalled =
                Input(sizeBytes, InPartsWithStalls(stream, rng, stallsAt, reply));
            EXPECT_EQ(ReadQRNStreamFromBytes(stalled.data(), stalled.size()), points)
                << "run " << run << ", reply " << reply << ", " << stallsAt.size() << " stalls";
        }
        // Ready: the machine ended the pass at the first stall.
        const std::vector<uint8_t> ended =
            Input(sizeBytes, InPartsWithStalls(stream, rng, {stallsAt.back()}, "32;"));
        EXPECT_LT(ReadQRNStreamFromBytes(ended.data(), ended.size()), points) << "run " << run;
    }
}

TEST(QRNPacketStreamFuzz, DamagedAndRandomStreamsAreReadSafely) {
    std::mt19937 rng(2024);
    for (int run = 0; run < 1500; ++run) {
        std::vector<uint8_t> sizeBytes;
        std::vector<uint8_t> stream = PassBytes(rng, sizeBytes);
        Damage(stream, rng);
        std::vector<uint8_t> input = Input(sizeBytes, InParts(stream, rng));
        // Every point takes a sample of at least two bytes of the stream.
        EXPECT_LE(ReadQRNStreamFromBytes(input.data(), input.size()), input.size() / 2);

        std::vector<uint8_t> noise(rng() % 3000);
        for (uint8_t& byte : noise)
            byte = static_cast<uint8_t>(rng());
        EXPECT_LE(ReadQRNStreamFromBytes(noise.data(), noise.size()), noise.size() / 2);
    }
}

} // namespace
