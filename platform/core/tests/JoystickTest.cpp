// Joystick polling over fake devices: named pipes in a private folder that
// the test writes the device's event records into.
#include "platform/core/Joystick.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned char kButton = 0x01;
constexpr unsigned char kAxis = 0x02;
constexpr unsigned char kInit = 0x80;

std::vector<unsigned char> Event(unsigned char kind, unsigned char number, int16_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    return {0x10,
            0x20,
            0x30,
            0x40,
            static_cast<unsigned char>(v & 0xFF),
            static_cast<unsigned char>(v >> 8),
            kind,
            number};
}

// A fake joystick jsN: a named pipe held open for writing.
class FakeJoystick {
public:
    FakeJoystick(const TempFolder& folder, int number)
        : m_path(folder.Path("js" + std::to_string(number))) {
        EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0);
        Plug();
    }
    ~FakeJoystick() { Unplug(); }

    void Plug() { m_fd = open(m_path.c_str(), O_RDWR | O_NONBLOCK); }
    void Unplug() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    void Write(const std::vector<unsigned char>& bytes) {
        ASSERT_EQ(write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Send(unsigned char kind, unsigned char number, int16_t value) {
        Write(Event(kind, number, value));
    }

private:
    std::string m_path;
    int m_fd = -1;
};

class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { joyReleaseAll(); }
    void TearDown() override { joyReleaseAll(); }

    TempFolder m_folder;
    ScopedEnv m_env{{"SKAVO_JOYSTICK_DIR", m_folder.Path("").c_str()}};
};

TEST_F(JoystickTest, NoDeviceAnswersUnplugged) {
    EXPECT_EQ(joyGetNumDevs(), 0u);
    JOYINFO info{};
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    JOYCAPS caps{};
    EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps), JOYERR_UNPLUGGED);
    ScopedEnv missing{{"SKAVO_JOYSTICK_DIR", m_folder.Path("missing").c_str()}};
    EXPECT_EQ(joyGetNumDevs(), 0u);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
}

TEST_F(JoystickTest, WrongArgumentsAreRefused) {
    FakeJoystick stick(m_folder, 0);
    JOYINFO info{};
    EXPECT_EQ(joyGetPos(JOYSTICK_SLOTS, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, nullptr), MMSYSERR_INVALPARAM);
    JOYCAPS caps{};
    EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps - 1), MMSYSERR_INVALPARAM);
}

TEST_F(JoystickTest, PositionAndButtonsFollowTheEvents) {
    FakeJoystick second(m_folder, 1);
    EXPECT_EQ(joyGetNumDevs(), 2u); // js1 present: joysticks 0 and 1 are looked at
    EXPECT_EQ(joyGetPos(JOYSTICKID1, nullptr), MMSYSERR_INVALPARAM);
    JOYINFO info{};
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);

    // The state the device reports when opened, then changes.
    second.Send(kAxis | kInit, 0, -32767);
    second.Send(kAxis | kInit, 1, 1000);
    second.Send(kButton | kInit, 0, 1);
    second.Send(kButton, 2, 1);
    ASSERT_EQ(joyGetPos(JOYSTICKID2, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 1u);
    EXPECT_EQ(info.wYpos, 33768u);
    EXPECT_EQ(info.wZpos, 32768u); // no z axis: the middle
    EXPECT_EQ(info.wButtons, JOY_BUTTON1 | JOY_BUTTON3);

    // An event arriving in two pieces counts once it is whole.
    const std::vector<unsigned char> release = Event(kButton, 0, 0);
    second.Write({release.begin(), release.begin() + 5});
    ASSERT_EQ(joyGetPos(JOYSTICKID2, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON1 | JOY_BUTTON3);
    second.Write({release.begin() + 5, release.end()});
    second.Send(kAxis, 2, 32767);
    ASSERT_EQ(joyGetPos(JOYSTICKID2, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON3);
    EXPECT_EQ(info.wZpos, 65535u);
    EXPECT_EQ(info.wXpos, 1u); // unchanged without an event
}

TEST_F(JoystickTest, EventsOfUnknownKindsOrNumbersAreIgnored) {
    FakeJoystick stick(m_folder, 0);
    stick.Send(kButton, 200, 1);
    stick.Send(kAxis, 255, 500);
    stick.Send(0x04, 0, 1);
    stick.Send(kButton, 31, 1);
    JOYINFO info{};
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, 0x80000000u);
    EXPECT_EQ(info.wXpos, 32768u);
}

TEST_F(JoystickTest, UnpluggedDeviceIsFoundAgain) {
    FakeJoystick stick(m_folder, 0);
    stick.Send(kButton, 1, 1);
    JOYINFO info{};
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON2);
    stick.Unplug();
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    stick.Plug();
    stick.Send(kButton | kInit, 3, 1);
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON4); // a fresh state, the old button forgotten
}

TEST_F(JoystickTest, CapabilitiesGiveThePollingPeriod) {
    FakeJoystick stick(m_folder, 0);
    JOYCAPS caps;
    std::memset(&caps, 0xAB, sizeof caps);
    ASSERT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps), JOYERR_NOERROR);
    EXPECT_STREQ(caps.szPname, "Joystick"); // a pipe reports no name
    EXPECT_EQ(caps.wXmin, 0u);
    EXPECT_EQ(caps.wXmax, 65535u);
    EXPECT_EQ(caps.wNumButtons, 0u);
    EXPECT_GT(caps.wPeriodMin, 0u);
    EXPECT_GE(caps.wPeriodMax, caps.wPeriodMin);
}

} // namespace
