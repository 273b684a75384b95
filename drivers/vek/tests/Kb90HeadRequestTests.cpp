// The USB scanning head's vendor requests: byte layout, reply checks, the
// request layer's size limit and the device identifier.
#include "Kb90HeadFixture.h"

#include "drivers/vek/LangMon.h"
#include "platform/core/threads/Tick.h"

#include <cstring>

namespace {

using Bytes = std::vector<BYTE>;

// A channel that only records what reaches it.
class RecordingChannel : public IUsbPrinterChannel {
public:
    // Accepts everything. Set data is recorded, and each get or device-ID request reports zero
    // bytes.
    BOOL Open(LPCTSTR) override { return TRUE; }
    void Close() override {}
    BOOL IsOpen() const override { return TRUE; }
    BOOL VendorSet(BYTE, WORD, const BYTE* data, DWORD length) override {
        sets.emplace_back(data, data + length);
        return TRUE;
    }
    BOOL VendorGet(BYTE, WORD, BYTE*, DWORD, DWORD* returned) override {
        *returned = 0;
        return TRUE;
    }
    BOOL GetDeviceId(BYTE*, DWORD, DWORD* returned) override {
        *returned = 0;
        return TRUE;
    }
    std::vector<Bytes> sets;
};

TEST(Kb90Wire, BigEndianNumbersBothWays) {
    BYTE b[4];
    WriteBE32(b, -2);
    // Negative numbers are sent in two's complement: -2 becomes FF FF FF FE, and -300 becomes
    // 65236, which is FE D4 in 16 bits.
    EXPECT_EQ(Bytes(b, b + 4), (Bytes{0xFF, 0xFF, 0xFF, 0xFE}));
    WriteBE32(b, 0x12345678);
    EXPECT_EQ(Bytes(b, b + 4), (Bytes{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(ReadBE32(b), 0x12345678);
    WriteBE16(b, -300);
    EXPECT_EQ(Bytes(b, b + 2), (Bytes{0xFE, 0xD4}));
    EXPECT_EQ(ReadBE16(b), -300);
}

TEST(LangMon, SetRequestsCarryAtMost61DataBytes) {
    auto channel = std::make_unique<RecordingChannel>();
    RecordingChannel* seen = channel.get();
    CLangMon langMon(std::move(channel));
    BYTE data[62] = {};
    DWORD returned = 99;
    EXPECT_TRUE(
        langMon.IoCtlPrinterData(IOCTL_USBPRINT_VENDOR_SET_COMMAND, 27, 0, data, 61, &returned));
    EXPECT_FALSE(
        langMon.IoCtlPrinterData(IOCTL_USBPRINT_VENDOR_SET_COMMAND, 27, 0, data, 62, &returned));
    EXPECT_EQ(returned, 0u);
    ASSERT_EQ(seen->sets.size(), 1u);
    EXPECT_EQ(seen->sets[0].size(), 61u);
    // An unknown control code is refused.
    EXPECT_FALSE(langMon.IoCtlPrinterData(0x12345, 1, 0, data, 1, &returned));
}

TEST_F(Kb90HeadTest, RequestsSendBigEndianValuesInDeviceUnits) {
    ASSERT_TRUE(m_head->SetPitch(300, -2, TRUE));
    // The move runs on the head's worker, so the fake is read only after the worker has ended.
    ASSERT_TRUE(m_head->MoveToAsync(10, 20, 30));
    ASSERT_TRUE(WaitForWorker());

    auto pitch = m_fake->RequestsOf(KB90_PITCH);
    ASSERT_EQ(pitch.size(), 1u);
    // Pitch 300 logical = 600 device units; z step -2; draft 1.
    EXPECT_EQ(pitch[0].data, (Bytes{0x02, 0x58, 0xFF, 0xFE, 0x00, 0x01}));
    EXPECT_EQ(pitch[0].value, 0);

    auto moves = m_fake->RequestsOf(KB90_MOVE);
    ASSERT_EQ(moves.size(), 1u);
    // (10, 20, 30) logical = (120, 240, 30) device.
    EXPECT_EQ(moves[0].data, (Bytes{0, 0, 0, 120, 0, 0, 0, 240, 0, 0, 0, 30}));
    _tagKB90POINT at = m_fake->GetPosition();
    EXPECT_EQ(at.x, 120);
    EXPECT_EQ(at.y, 240);
    EXPECT_EQ(at.z, 30);
}

TEST_F(Kb90HeadTest, RepliesAreReadBigEndianAndConverted) {
    _tagKB90POINT origin, range, resolution;
    ASSERT_TRUE(m_head->GetDeviceInfo(&origin, &range, &resolution));
    // Logical 0 lies at the travel minimum, so the origin reads 0. The x resolution of 2000 is
    // reported as 1000.
    EXPECT_EQ(origin.x, 0);
    EXPECT_EQ(range.x, 400);  // (900 - 100) / 2
    EXPECT_EQ(range.y, 400);  // (1000 - 200) / 2
    EXPECT_EQ(range.z, 3000); // z is not scaled
    EXPECT_EQ(resolution.x, 1000);
    EXPECT_EQ(resolution.z, 1000);

    m_fake->SetPosition({0x01020304, -7, 2999});
    _tagKB90POINT device;
    // ReadPosition returns the raw device values. GetPosition below converts them to logical
    // units.
    ASSERT_TRUE(m_head->ReadPosition(&device));
    EXPECT_EQ(device.x, 0x01020304);
    EXPECT_EQ(device.y, -7);
    m_fake->SetPosition({105, 211, 2999});
    _tagKB90POINT logical;
    ASSERT_TRUE(m_head->GetPosition(&logical));
    EXPECT_EQ(logical.x, 2); // (105 - 100) / 2, cut
    EXPECT_EQ(logical.y, 5);
    EXPECT_EQ(logical.z, 2999);

    m_fake->SetStateOverride(0x1234);
    int state = 0, state2 = -1;
    // The state request answers with the override value, and the second state reads 0.
    ASSERT_TRUE(m_head->ReadState(&state, &state2));
    EXPECT_EQ(state, 0x1234);
    EXPECT_EQ(state2, 0);
}

// Coordinates the driver could not add, subtract or scale without leaving
// an int are no head's: such a reply is unreadable, and nothing of it is
// kept.
TEST_F(Kb90HeadTest, CoordinatesBeyondTheLimitCannotBeRead) {
    // A position or travel is readable only when every value lies within plus or minus
    // KB90_MAX_COORDINATE. The travel also needs a resolution of at least 0 and no minimum above
    // its maximum.
    constexpr int32_t kLimit = KB90_MAX_COORDINATE;
    struct PositionCase {
        _tagKB90POINT position;
        bool readable;
    };
    const PositionCase positions[] = {
        {{kLimit, -kLimit, 0}, true},
        {{kLimit + 1, 0, 0}, false},
        {{0, -kLimit - 1, 0}, false},
        {{0, 0, INT32_MIN}, false},
        {{INT32_MAX, INT32_MAX, INT32_MAX}, false},
    };
    for (const PositionCase& c : positions) {
        m_fake->SetPosition(c.position);
        _tagKB90POINT read{7, 7, 7};
        EXPECT_EQ(m_head->ReadPosition(&read) != FALSE, c.readable)
            << c.position.x << "," << c.position.y << "," << c.position.z;
        EXPECT_EQ(m_head->GetPosition(&read) != FALSE, c.readable);
        if (!c.readable) {
            // Only x is checked to confirm that nothing was written.
            EXPECT_EQ(read.x, 7) << "nothing stored";
        }
    }

    struct TravelCase {
        const char* what;
        _tagKB90POINT min, max, resolution;
        bool readable;
    };
    const TravelCase travels[] = {
        {"at the limits",
         {-kLimit, -kLimit, -kLimit},
         {kLimit, kLimit, kLimit},
         {0, 1, kLimit},
         true},
        {"minimum beyond", {-kLimit - 1, 0, 0}, {10, 10, 10}, {1, 1, 1}, false},
        {"maximum beyond", {0, 0, 0}, {10, 10, INT32_MAX}, {1, 1, 1}, false},
        {"resolution beyond", {0, 0, 0}, {10, 10, 10}, {1, kLimit + 1, 1}, false},
        {"negative resolution", {0, 0, 0}, {10, 10, 10}, {1, 1, -1}, false},
        {"minimum above maximum", {0, 11, 0}, {10, 10, 10}, {1, 1, 1}, false},
        {"whole int range",
         {INT32_MIN, INT32_MIN, INT32_MIN},
         {INT32_MAX, INT32_MAX, INT32_MAX},
         {1, 1, 1},
         false},
    };
    for (const TravelCase& c : travels) {
        m_fake->SetTravel(c.min, c.max, c.resolution);
        _tagKB90POINT origin{}, range{-1, -1, -1}, resolution{};
        EXPECT_EQ(m_head->GetDeviceInfo(&origin, &range, &resolution) != FALSE, c.readable)
            << c.what;
        if (!c.readable) {
            EXPECT_EQ(range.x, -1) << c.what << ": nothing stored";
        }
    }
    // A refused travel keeps the one read before: logical 0 still lies at
    // the last readable minimum.
    m_fake->SetTravel(kMin, kMax, kResolution);
    ASSERT_TRUE(m_head->GetDeviceInfo(nullptr, nullptr, nullptr));
    m_fake->SetTravel({0, 11, 0}, {10, 10, 10}, kResolution);
    // The refused travel leaves the earlier minimum in place: (108 − 100) / 2 = 4 and (204 − 200)
    // / 2 = 2.
    EXPECT_FALSE(m_head->GetDeviceInfo(nullptr, nullptr, nullptr));
    m_fake->SetPosition({kMin.x + 8, kMin.y + 4, 5});
    _tagKB90POINT logical;
    ASSERT_TRUE(m_head->GetPosition(&logical));
    EXPECT_EQ(logical.x, 4);
    EXPECT_EQ(logical.y, 2);
}

TEST_F(Kb90HeadTest, ATargetBeyondAnIntIsOutsideTheTravel) {
    m_fake->ClearRequests();
    // Each target would overflow an int once converted to device units. It is refused before any
    // move request is sent or any worker starts.
    EXPECT_FALSE(m_head->MoveToAsync(INT32_MAX, 0, 0));
    EXPECT_FALSE(m_head->MoveToAsync(0, INT32_MIN, 0));
    EXPECT_FALSE(m_head->MoveToAsync(0, 0, INT32_MAX));
    EXPECT_FALSE(m_head->IsWorkerRunning());
    EXPECT_TRUE(m_fake->RequestsOf(KB90_MOVE).empty());
}

TEST_F(Kb90HeadTest, ShortRepliesAndWrongEchoesFail) {
    _tagKB90POINT p;
    // The position reply comes one byte short and is refused. Pointing the fault at request 0
    // instead lets the next position read succeed.
    m_fake->SetShortReply(KB90_POSITION);
    EXPECT_FALSE(m_head->ReadPosition(&p));
    m_fake->SetShortReply(0);
    EXPECT_TRUE(m_head->ReadPosition(&p));

    m_fake->SetEchoValueWrong(true);
    // The command status echoes a value that differs from the request's, so the reply is not
    // accepted.
    EXPECT_FALSE(m_head->ReadPosition(&p));
}

TEST_F(Kb90HeadTest, AHeadThatStaysBusyFailsTheRequestInTime) {
    m_fake->SetCommandBusy(true);
    _tagKB90POINT p;
    const DWORD start = GetTickCount();
    // The command status never stops reporting busy. The wait limits set in SetUp end the request
    // with a failure well inside 3 s.
    EXPECT_FALSE(m_head->ReadPosition(&p));
    EXPECT_LT(GetTickCount() - start, 3000u);
}

TEST_F(Kb90HeadTest, DeviceIdIsATerminatedText) {
    char id[256];
    std::memset(id, 'x', sizeof(id));
    // The result counts characters without the terminator. With 8 bytes, 7 characters are copied
    // and the eighth holds the terminator. A size of 0 gives 0.
    int n = m_head->GetDeviceId(id, sizeof(id));
    EXPECT_EQ(n, 36);
    EXPECT_STREQ(id, "MFG:Mestiv;CMD:KB;MDL:KB-90;VER:120;");

    char small[8];
    std::memset(small, 'x', sizeof(small));
    EXPECT_EQ(m_head->GetDeviceId(small, sizeof(small)), 7);
    EXPECT_STREQ(small, "MFG:Mes");
    EXPECT_EQ(m_head->GetDeviceId(small, 0), 0);
}

TEST_F(Kb90HeadTest, NothingWorksWithoutAnOpenHead) {
    ASSERT_TRUE(m_head->Close());
    _tagKB90POINT p;
    int state, state2;
    EXPECT_FALSE(m_head->ReadPosition(&p));
    EXPECT_FALSE(m_head->GetState(&state, &state2));
    EXPECT_FALSE(m_head->MoveToAsync(1, 1, 1));
    EXPECT_FALSE(m_head->IsWorkerRunning());
    // Once closed, every request fails and no worker starts. A name other than the fake's kName is
    // not opened.
    EXPECT_FALSE(m_head->Open("Other KB-90"));
}

} // namespace
