/*
 * GetKeyState reports a key as down (negative) when either the installed IKeyStateSource holds it
 * or the SKAVO_HELD_KEYS variable names it. Bit 0 reports the toggle state. SetKeyStateSource
 * installs the source or, given nullptr, removes it, while the keys named in the variable stay
 * held. VirtualKeyOfName turns a key name into its virtual key or 0, ignoring case.
 */
#include "platform/core/system/KeyState.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// Reports exactly the keys placed in its two sets.
class FakeKeys : public IKeyStateSource {
public:
    bool IsKeyDown(int nVirtKey) const override { return down.count(nVirtKey) > 0; }
    bool IsKeyToggled(int nVirtKey) const override { return toggled.count(nVirtKey) > 0; }
    std::set<int> down;
    std::set<int> toggled;
};

TEST(KeyState, EnvironmentForcesHeldKeysOnTopOfTheSource) {
    // Names are comma separated, spaces around them are allowed, and case does not matter. A
    // single letter such as "r" names that letter's key.
    ScopedEnv env({{"SKAVO_HELD_KEYS", "shift, CTRL,F3,r"}});
    FakeKeys keys;
    keys.down = {VK_SPACE};
    keys.toggled = {'R'};
    SetKeyStateSource(&keys);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
    EXPECT_LT(GetKeyState(VK_CONTROL), 0);
    EXPECT_LT(GetKeyState(VK_F3), 0);
    EXPECT_LT(GetKeyState('R'), 0);
    // R is down through the variable, while its toggle bit still comes from the source.
    EXPECT_EQ(GetKeyState('R') & 1, 1);
    EXPECT_LT(GetKeyState(VK_SPACE), 0);
    // Naming F3 does not hold the letter F.
    EXPECT_EQ(GetKeyState('F'), 0);
    EXPECT_EQ(GetKeyState(VK_F2), 0);
    SetKeyStateSource(nullptr);
    // Without a source, SPACE is up again, but the keys in the variable stay held.
    EXPECT_EQ(GetKeyState(VK_SPACE), 0);
    EXPECT_LT(GetKeyState(VK_SHIFT), 0);
}

TEST(KeyState, NothingHeldWithoutSourceOrEnvironment) {
    // nullptr unsets the variable for this test.
    ScopedEnv env({{"SKAVO_HELD_KEYS", nullptr}});
    for (int key : {VK_SHIFT, VK_CONTROL, VK_F3, int('R'), int('F')}) {
        EXPECT_EQ(GetKeyState(key), 0) << key;
    }
}

TEST(KeyState, KeyNames) {
    EXPECT_EQ(VirtualKeyOfName("Control"), VK_CONTROL);
    EXPECT_EQ(VirtualKeyOfName("alt"), VK_MENU);
    EXPECT_EQ(VirtualKeyOfName("F1"), VK_F1);
    EXPECT_EQ(VirtualKeyOfName("F12"), VK_F12);
    EXPECT_EQ(VirtualKeyOfName("7"), '7');
    EXPECT_EQ(VirtualKeyOfName("Del"), VK_DELETE);
    EXPECT_EQ(VirtualKeyOfName("insert"), VK_INSERT);
    EXPECT_EQ(VirtualKeyOfName("Backspace"), VK_BACK);
    EXPECT_EQ(VirtualKeyOfName("PageDown"), VK_NEXT);
    EXPECT_EQ(VirtualKeyOfName("Left"), VK_LEFT);
    // Function keys must be F1 to F12 with no leading zero. A name must match whole, so "SHIFTY"
    // and "DELETED" are refused.
    for (const char* bad : {"", "F0", "F13", "F01", "FF", "SHIFTY", "#", "DELETED"}) {
        EXPECT_EQ(VirtualKeyOfName(bad), 0) << bad;
    }
}

} // namespace
