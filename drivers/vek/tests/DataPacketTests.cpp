// Data packets: byte sum, token words, and the packet watcher on a port.
#include "PtyPort.h"
#include "drivers/framework/IOPortException.h"
#include "drivers/vek/DataPacket.h"
#include "drivers/vek/FirmCmdVEK.h"
#include "drivers/vek/IOPortVEK.h"
#include "tools/vek-sim/VekScanStream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Copies the simulated packet, padded to size bytes, from uint8_t into the driver's BYTE vector.
std::vector<BYTE> Packet(const std::string& token, int size = 50) {
    std::vector<uint8_t> packet = VekSimPacket(token, size);
    return {packet.begin(), packet.end()};
}

// A packet counts as valid only when its bytes sum to 0xFF. Taking one from the last byte makes
// the sum 0xFE, and a null buffer is refused rather than read.
TEST(DataPacket, ByteSumMustBeFF) {
    std::vector<BYTE> packet = Packet("123,456,789");
    ASSERT_EQ(packet.size(), 50u);
    EXPECT_TRUE(IsPacketSumValid(packet.data(), 50));
    --packet.back();
    EXPECT_FALSE(IsPacketSumValid(packet.data(), 50)) << "sum 0xFE";
    EXPECT_FALSE(IsPacketSumValid(nullptr, 50));
}

// Three comma-separated numbers, with or without a "D " prefix, decode to their values followed by
// a word 1. A single letter becomes one packed word, and a lone number becomes one word, with
// trailing non-digits dropped. Two letters, an empty token, a "D" with only two numbers, and
// numbers split by a space all give no words.
TEST(DataPacket, TokensAndTheirWords) {
    struct Case {
        const char* token;
        std::vector<uint32_t> words;
    };
    const Case cases[] = {
        {"123,456,789", {123, 456, 789, 1}},
        {"D 10,-20,30", {10, static_cast<uint32_t>(-20), 30, 1}},
        {"L", {0x4C202020u}},
        {"E", {0x45202020u}},
        {"12", {12}},
        {"-7", {static_cast<uint32_t>(-7)}},
        {"+5x", {5}},
        {"@", {0}},
        {"LE", {}},
        {"", {}},
        {"D 1,2", {}},
        {"12 34", {}},
    };
    for (const Case& c : cases) {
        // The length comes from strlen, so the decoder reads only the token's own characters.
        EXPECT_EQ(DecodePacketToken(c.token, static_cast<int>(std::strlen(c.token))), c.words)
            << '"' << c.token << '"';
    }
    // The token ends at its length even without a NUL.
    EXPECT_EQ(DecodePacketToken("123456", 2), std::vector<uint32_t>{12});
}

// Sizes 0 to 2 are refused, 3 and 50 are taken, and anything above MAX_PACKET_SIZE is refused.
TEST(DataPacket, SizesBelowThreeAreRefused) {
    EXPECT_FALSE(IsValidPacketSize(0));
    EXPECT_FALSE(IsValidPacketSize(1));
    EXPECT_FALSE(IsValidPacketSize(2));
    EXPECT_TRUE(IsValidPacketSize(3));
    EXPECT_TRUE(IsValidPacketSize(50));
    EXPECT_FALSE(IsValidPacketSize(MAX_PACKET_SIZE + 1));
}

// The port in packet mode on a pseudo-terminal.
class PacketWatcher : public ::testing::Test {
protected:
    // The pseudo-terminal is attached, the packet info set and the port opened before the reader
    // starts in packet mode. The second info entry is the size the watcher expects for each
    // packet.
    void StartWatcher(int packetSize) {
        ASSERT_TRUE(AttachToPseudoTerminal(m_device, m_port));
        const int info[3] = {0, packetSize, 9600};
        ASSERT_TRUE(m_port.SetPacketInfo(info));
        ASSERT_TRUE(m_port.Open());
        ASSERT_TRUE(m_port.StartReader(TRUE));
    }
    void Send(const std::vector<BYTE>& bytes) {
        ASSERT_TRUE(m_device.Write(bytes.data(), static_cast<int>(bytes.size())));
    }

    CPseudoTerminal m_device;
    CIOPortVEK m_port;
};

// A good 50-byte packet yields its four words in order, then the port writes "O;" back on the
// line.
TEST_F(PacketWatcher, GoodPacketIsAcknowledgedAndQueuedAsWords) {
    StartWatcher(50);
    Send(Packet("123,456,789"));
    EXPECT_EQ(m_port.ReadDword(), 123u);
    EXPECT_EQ(m_port.ReadDword(), 456u);
    EXPECT_EQ(m_port.ReadDword(), 789u);
    EXPECT_EQ(m_port.ReadDword(), 1u);
    EXPECT_EQ(m_device.ReadUpTo(2, 1000), "O;");
}

// A bad sum draws "N;". The two spaces before the last packet are skipped, and the first word in
// the FIFO is that packet's word, so neither the bad packet nor the "LE" packet queued anything.
TEST_F(PacketWatcher, BadSumIsRefusedAndGarbageBeforeAPacketSkipped) {
    StartWatcher(50);
    std::vector<BYTE> bad = Packet("99");
    --bad.back();
    Send(bad);
    EXPECT_EQ(m_device.ReadUpTo(2, 1000), "N;");
    // Two letters: acknowledged, but no word.
    Send(Packet("LE"));
    EXPECT_EQ(m_device.ReadUpTo(2, 1000), "O;");
    std::vector<BYTE> noisy = {0x20, 0x20};
    std::vector<BYTE> packet = Packet("L");
    noisy.insert(noisy.end(), packet.begin(), packet.end());
    Send(noisy);
    EXPECT_EQ(m_port.ReadDword(), 0x4C202020u) << "nothing of the bad packet reached the FIFO";
    EXPECT_EQ(m_device.ReadUpTo(2, 1000), "O;");
}

// A packet still on the line when the cancel goes out is read but not
// answered, and neither is a read time-out after it: nothing the machine
// could take as a go-ahead follows "C;". A watcher started again answers.
TEST_F(PacketWatcher, NothingIsAnsweredAfterTheCancel) {
    StartWatcher(50);
    const std::vector<BYTE> packet = Packet("123,456,789");
    // The first 20 bytes go out before the cancel and the rest after it, so the packet straddles
    // the cancel.
    Send({packet.begin(), packet.begin() + 20});
    CFirmCmdVEK cmd(&m_port);
    ASSERT_TRUE(cmd.Cancel());
    Send({packet.begin() + 20, packet.end()});
    for (unsigned word : {123u, 456u, 789u, 1u})
        EXPECT_EQ(m_port.ReadDword(), word);
    EXPECT_EQ(m_port.ReadByte(), -1) << "a read time-out";
    // Within 300 ms only "C;" arrives: no "O;" for the packet and no "N;" for the time-out.
    EXPECT_EQ(m_device.ReadUpTo(8, 300), "C;");

    // Starting the reader again brings back the answers.
    ASSERT_TRUE(m_port.StartReader(TRUE));
    Send(Packet("L"));
    EXPECT_EQ(m_port.ReadDword(), 0x4C202020u);
    EXPECT_EQ(m_device.ReadUpTo(2, 1000), "O;");
}

// A read with no data returns -1, and the watcher asks again with "N;".
TEST_F(PacketWatcher, ReadTimeOutAsksForTheDataAgain) {
    StartWatcher(50);
    EXPECT_EQ(m_port.ReadByte(), -1);
    EXPECT_EQ(m_device.ReadUpTo(2, 1000), "N;");
}

// A packet size below 3 ends the watcher. The read then throws an IIOPortException pointer, which
// the handler frees with Delete, and nothing is written within 300 ms.
TEST_F(PacketWatcher, TooSmallPacketSizeEndsTheWatcherAndTheReadThrows) {
    StartWatcher(1);
    try {
        m_port.ReadByte();
        ADD_FAILURE() << "the read must end";
    } catch (IIOPortException* e) {
        e->Delete();
    }
    EXPECT_EQ(m_device.ReadUpTo(2, 300), "") << "no NAK storm";
}

// Once the device is destroyed, one of up to 50 reads must throw.
TEST_F(PacketWatcher, ClosedLineMakesTheWaitingReadThrow) {
    StartWatcher(50);
    m_device.Destroy();
    try {
        for (int i = 0; i < 50; ++i)
            m_port.ReadByte();
        ADD_FAILURE() << "the read must end";
    } catch (IIOPortException* e) {
        e->Delete();
    }
}

} // namespace
