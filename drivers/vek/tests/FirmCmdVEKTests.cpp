// The command texts of the family-VEK command set, as the machine sees them.
#include "PtyPort.h"
#include "drivers/vek/FirmCmdVEK.h"
#include "drivers/vek/IOPortVEK.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

class FirmCmdOnPty : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AttachToPseudoTerminal(m_device, m_port));
        // A HardClip[2] of 400 is the height the Z texts are measured from. For VEK-8,
        // SetScanZ(500) is sent as Z100, the area's z1 of 450 as Z50, and the corner z of 410 as
        // Z10. The VEK-7 call sends Z500 unchanged.
        m_mode.HardClip[2] = 400;
    }
    // What the machine received within a short time.
    std::string Heard() { return m_device.ReadUpTo(4096, 200); }
    // QuerySensorPos while the machine answers "A;" with the reply.
    BOOL QueryAnswered(const char* reply, int xyz[3]) {
        // QuerySensorPos blocks until a reply arrives, so the machine's side runs on its own
        // thread. It replies only if the two bytes "A;" arrive within 2 s. The thread is joined
        // before the result is returned, so it never outlives the device it writes to.
        std::thread machine([this, reply] {
            if (m_device.ReadUpTo(2, 2000) == "A;")
                m_device.Write(reply);
        });
        const BOOL result = m_cmd.QuerySensorPos(xyz);
        machine.join();
        return result;
    }

    CPseudoTerminal m_device;
    CIOPortVEK m_port;
    CFirmCmdVEK m_cmd{&m_port};
    tagSCANMODEINFO m_mode = {};
};

TEST_F(FirmCmdOnPty, PlainCommands) {
    ASSERT_TRUE(m_port.Open());
    EXPECT_TRUE(m_cmd.StartScan());
    EXPECT_TRUE(m_cmd.Cancel());
    EXPECT_TRUE(m_cmd.SetViewStat(7));
    EXPECT_TRUE(m_cmd.AckPacket());
    EXPECT_TRUE(m_cmd.NakPacket());
    const int pitch[2] = {12, 34};
    EXPECT_TRUE(m_cmd.SetPitch(pitch));
    EXPECT_TRUE(m_cmd.SetDraft(5));
    EXPECT_TRUE(m_cmd.SetAutoArea(FALSE));
    EXPECT_TRUE(m_cmd.SetScanDirection(1));
    // Every text is read in one go after all the calls, so the test checks their order as well as
    // their content. SetPitch arrives as two separate texts, X12 and Y34.
    EXPECT_EQ(Heard(), "S;C;V;O;N;X12;Y34;D1;B0;");
}

TEST_F(FirmCmdOnPty, ZIsRelativeToTheLowestHeightExceptForVek7) {
    ASSERT_TRUE(m_port.Open());
    EXPECT_TRUE(m_cmd.SetScanZ(500, &m_mode, "VEK-8"));
    EXPECT_TRUE(m_cmd.SetScanZ(500, &m_mode, "VEK-7"));
    EXPECT_EQ(Heard(), "Z100;Z500;");
}

TEST_F(FirmCmdOnPty, AreaIsAnnouncedWithWindowZPitchAndDraft) {
    ASSERT_TRUE(m_port.Open());
    tagSCAN_AREA area = {};
    area.nSize = sizeof(tagSCAN_AREA);
    area.nPitchX = 4;
    area.nPitchY = 6;
    area.bDraft = 0;
    area.x1 = 10, area.y1 = 20, area.z1 = 450, area.x2 = 30, area.y2 = 40, area.z2 = 900;
    // SetupArea sends the window's corners, then z1 relative to the 400 clip, then both pitches
    // and the draft flag. z2 of 900 appears nowhere in what is heard.
    EXPECT_TRUE(m_cmd.SetupArea(&area, &m_mode, "VEK-8", 0));
    const int corners[6] = {1, 2, 410, 3, 4, 5};
    // With window mode 1 only the first corner (1, 2, 410) is used: the window shrinks to the
    // point 1,2,1,2. Mode 3 is refused and adds nothing to what is heard.
    EXPECT_TRUE(m_cmd.SetScanWindow(1, corners, &m_mode, "VEK-8"));
    EXPECT_FALSE(m_cmd.SetScanWindow(3, corners, &m_mode, "VEK-8"));
    EXPECT_EQ(Heard(), "W10,20,30,40;Z50;X4;Y6;D0;W1,2,1,2;Z10;");
}

TEST_F(FirmCmdOnPty, CommandsOnAClosedPortFail) {
    // The port was never opened here, so each command fails without writing anything.
    EXPECT_FALSE(m_cmd.StartScan());
    EXPECT_FALSE(m_cmd.Cancel());
    EXPECT_EQ(Heard(), "");
}

TEST_F(FirmCmdOnPty, MoveLimitAndTracingOpenAClosedPortAndCloseItAgain) {
    const int xyz[3] = {5, 6, 7};
    // MoveSensor on a closed port opens it, sends Z before M, and closes it again. With FALSE as
    // its last argument it returns FALSE and writes nothing.
    EXPECT_TRUE(m_cmd.MoveSensor(xyz, TRUE));
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_FALSE(m_cmd.MoveSensor(xyz, FALSE)) << "send 0: nothing is sent";
    const int xy[2] = {8, 9};
    // The upper limit 600 goes out as Z200 (600 less the 400 clip) followed by H with the x, y
    // pair.
    EXPECT_TRUE(m_cmd.SetZUpperLimit(xy, 600, &m_mode, "VEK-8"));
    const int rect[4] = {1, 2, 3, 4};
    EXPECT_TRUE(m_cmd.IdentifyRect(rect));
    // A null rectangle sends U where a real one sends P with its four numbers.
    EXPECT_TRUE(m_cmd.IdentifyRect(nullptr));
    EXPECT_FALSE(m_port.IsOpen());
    EXPECT_EQ(Heard(), "Z7;M5,6;Z200;H8,9;P1,2,3,4;U;");
    // An open port stays open.
    ASSERT_TRUE(m_port.Open());
    EXPECT_TRUE(m_cmd.MoveSensor(xyz, TRUE));
    EXPECT_TRUE(m_port.IsOpen());
}

TEST_F(FirmCmdOnPty, SensorPositionIsReadFromTheReply) {
    ASSERT_TRUE(m_port.Open());
    int xyz[3] = {0, 0, 0};
    EXPECT_TRUE(QueryAnswered("120,-4,77;", xyz));
    EXPECT_EQ(xyz[0], 120);
    EXPECT_EQ(xyz[1], -4);
    EXPECT_EQ(xyz[2], 77);
}

TEST_F(FirmCmdOnPty, ASensorPositionBeyondAnIntIsNoPosition) {
    ASSERT_TRUE(m_port.Open());
    int xyz[3] = {5, 6, 7};
    // 2147483648 is one more than INT_MAX. The whole reply is refused, and xyz keeps the values it
    // held before.
    EXPECT_FALSE(QueryAnswered("120,-4,2147483648;", xyz));
    EXPECT_EQ(xyz[2], 7) << "nothing stored";
}

TEST(SensorPositionReply, ReadAsThreeNumbersSeparatedByCommas) {
    struct Case {
        const char* reply;
        bool read;
        int x, y, z;
    };
    // Leading blanks, a plus sign and text after the third number are accepted. A blank before a
    // comma, only two numbers, or an empty reply is refused. INT_MIN is written as -2147483647 - 1
    // because 2147483648 does not fit in an int literal.
    const Case cases[] = {
        {"120,-4,77", true, 120, -4, 77},
        {" 1, +2,\t3 trailing", true, 1, 2, 3},
        {"2147483647,-2147483648,0", true, 2147483647, -2147483647 - 1, 0},
        {"2147483648,0,0", false, 0, 0, 0},
        {"0,-2147483649,0", false, 0, 0, 0},
        {"1,2,99999999999999999999", false, 0, 0, 0},
        {"1,2", false, 0, 0, 0},
        {"1 ,2,3", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int xyz[3] = {9, 9, 9};
        EXPECT_EQ(CFirmCmdVEK::ParseSensorPos(c.reply, xyz) != FALSE, c.read) << c.reply;
        if (c.read) {
            EXPECT_EQ(xyz[0], c.x) << c.reply;
            EXPECT_EQ(xyz[1], c.y) << c.reply;
            EXPECT_EQ(xyz[2], c.z) << c.reply;
        } else {
            // Only the first coordinate is checked to confirm nothing was written on failure.
            EXPECT_EQ(xyz[0], 9) << c.reply << ": nothing stored";
        }
    }
}

} // namespace
