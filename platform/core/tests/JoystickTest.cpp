// Joystick polling over fake devices: named pipes in a private folder that
// the test writes the device's event records into.
#include "platform/core/system/Joystick.h"
#include "platform/core/tests/FakeJoystick.h"
#include "platform/core/tests/ScopedEnv.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Releasing every joystick before and after each test keeps the state of one test's opened devices
// out of the next.
class JoystickTest : public ::testing::Test {
protected:
    void SetUp() override { joyReleaseAll(); }
    void TearDown() override { joyReleaseAll(); }

    TempFolder m_folder;
    // Members start in declaration order, so the folder exists before the variable that points the
    // joystick code at it is set.
    ScopedEnv m_env{{"SKAVO_JOYSTICK_DIR", m_folder.Path("").c_str()}};
};

TEST_F(JoystickTest, NoDeviceAnswersUnplugged) {
    EXPECT_EQ(joyGetNumDevs(), 0u);
    JOYINFO info{};
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    JOYCAPS caps{};
    EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps), JOYERR_UNPLUGGED);
    // A folder that does not exist answers like an empty one.
    ScopedEnv missing{{"SKAVO_JOYSTICK_DIR", m_folder.Path("missing").c_str()}};
    EXPECT_EQ(joyGetNumDevs(), 0u);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
}

TEST_F(JoystickTest, WrongArgumentsAreRefused) {
    FakeJoystick stick(m_folder, 0);
    JOYINFO info{};
    // JOYSTICK_SLOTS is the first id past the valid ones, which gives JOYERR_PARMS rather than a
    // parameter error.
    EXPECT_EQ(joyGetPos(JOYSTICK_SLOTS, &info), JOYERR_PARMS);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, nullptr), MMSYSERR_INVALPARAM);
    JOYCAPS caps{};
    // A caps size even one byte short of the struct is refused.
    EXPECT_EQ(joyGetDevCaps(JOYSTICKID1, &caps, sizeof caps - 1), MMSYSERR_INVALPARAM);
}

TEST_F(JoystickTest, PositionAndButtonsFollowTheEvents) {
    FakeJoystick second(m_folder, 1);
    // Only device 1 exists, yet the count covers ids 0 and 1, and device 0 still answers
    // unplugged.
    EXPECT_EQ(joyGetNumDevs(), 2u); // js1 present: joysticks 0 and 1 are looked at
    EXPECT_EQ(joyGetPos(JOYSTICKID1, nullptr), MMSYSERR_INVALPARAM);
    JOYINFO info{};
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);

    // The state the device reports when opened, then changes.
    second.Send(JS_AXIS | JS_INIT, 0, -32767);
    second.Send(JS_AXIS | JS_INIT, 1, 1000);
    second.Send(JS_BUTTON | JS_INIT, 0, 1);
    // Button number n sets bit n, so buttons 0 and 2 give JOY_BUTTON1 and JOY_BUTTON3.
    second.Send(JS_BUTTON, 2, 1);
    ASSERT_EQ(joyGetPos(JOYSTICKID2, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 1u);
    EXPECT_EQ(info.wYpos, 33768u);
    EXPECT_EQ(info.wZpos, 32768u); // no z axis: the middle
    EXPECT_EQ(info.wButtons, JOY_BUTTON1 | JOY_BUTTON3);

    // An event arriving in two pieces counts once it is whole.
    const std::vector<unsigned char> release = JoystickEvent(JS_BUTTON, 0, 0);
    // Only the first 5 bytes of the release record are written, so button 0 still counts as down
    // below.
    second.Write({release.begin(), release.begin() + 5});
    ASSERT_EQ(joyGetPos(JOYSTICKID2, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON1 | JOY_BUTTON3);
    second.Write({release.begin() + 5, release.end()});
    second.Send(JS_AXIS, 2, 32767);
    ASSERT_EQ(joyGetPos(JOYSTICKID2, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON3);
    // 32767 + 32768 gives the top value 65535.
    EXPECT_EQ(info.wZpos, 65535u);
    EXPECT_EQ(info.wXpos, 1u); // unchanged without an event
}

TEST_F(JoystickTest, EventsOfUnknownKindsOrNumbersAreIgnored) {
    FakeJoystick stick(m_folder, 0);
    stick.Send(JS_BUTTON, 200, 1);
    stick.Send(JS_AXIS, 255, 500);
    stick.Send(0x04, 0, 1);
    stick.Send(JS_BUTTON, 31, 1);
    JOYINFO info{};
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    // Button 31 sets the top bit. Button 200, axis 255 and kind 0x04 leave no trace, and x stays
    // in the middle.
    EXPECT_EQ(info.wButtons, 0x80000000u);
    EXPECT_EQ(info.wXpos, 32768u);
}

TEST_F(JoystickTest, UnpluggedDeviceIsFoundAgain) {
    FakeJoystick stick(m_folder, 0);
    stick.Send(JS_BUTTON, 1, 1);
    JOYINFO info{};
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON2);
    stick.Unplug();
    // The second call also answers unplugged, so the state does not come back by itself.
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    EXPECT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_UNPLUGGED);
    stick.Plug();
    stick.Send(JS_BUTTON | JS_INIT, 3, 1);
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, JOY_BUTTON4); // a fresh state, the old button forgotten
}

TEST_F(JoystickTest, CapabilitiesGiveThePollingPeriod) {
    FakeJoystick stick(m_folder, 0);
    JOYCAPS caps;
    // Filling caps with 0xAB first shows any field the call leaves unset.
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
