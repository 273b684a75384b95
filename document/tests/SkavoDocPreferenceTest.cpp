/*
 * Tests the scanner preferences record against a profile store. The first three tests cover the
 * defaults Load applies when the profile holds nothing, a Save then Load round trip through the
 * "Preference" section, and the rules Load keeps for flags, the second background colour and the
 * binary custom-colour block. The last test covers the document host that hands these preferences
 * to the model. The fixture points SKAVO_CONFIG_HOME at a private test folder and puts the
 * variable back afterwards.
 */
#include "document/Preference.h"
#include "document/tests/SkavoDocTestSupport.h"
#include "model/ModelPreferences.h"
#include "platform/core/settings/ProfileStore.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A profile in a private settings folder.
class PreferenceTest : public ::testing::Test {
protected:
    PreferenceTest() {
        // Both the old value and whether it existed are kept, because an unset variable must be
        // unset again rather than restored as an empty string.
        const char* old = std::getenv("SKAVO_CONFIG_HOME");
        if (old != nullptr)
            m_oldConfigHome = old;
        m_bHadConfigHome = old != nullptr;
        // The last argument 1 makes setenv overwrite any value already set.
        setenv("SKAVO_CONFIG_HOME", folder.Root().c_str(), 1);
        profile.SetRegistryKey("Mestiv VZ Corporation");
    }
    ~PreferenceTest() override {
        if (m_bHadConfigHome)
            setenv("SKAVO_CONFIG_HOME", m_oldConfigHome.c_str(), 1);
        else
            unsetenv("SKAVO_CONFIG_HOME");
    }

    // Declared before profile, so the folder is built first and torn down last.
    CDocTestFolder folder;
    CProfileStore profile{"Skavo3"};

private:
    std::string m_oldConfigHome;
    bool m_bHadConfigHome = false;
};

TEST_F(PreferenceTest, AbsentValuesTakeTheirDefaults) {
    CPreference pref;
    // The 7 shows that Load overwrites a field with its default when the value is absent; a field
    // left as it was would still read 7.
    pref.m_nGL = 7;
    pref.Load(profile, "/home/u/scans");
    EXPECT_TRUE(pref.m_bDispData);
    EXPECT_FALSE(pref.m_bDispDataFast);
    EXPECT_TRUE(pref.m_bFitToScrnScan);
    EXPECT_FALSE(pref.m_bTriangle);
    EXPECT_EQ(pref.GetPort(), "");
    // The default sound file is built from the folder passed to Load: "/home/u/scans" plus
    // "/skavo.wav".
    EXPECT_EQ(pref.GetSoundFile(), "/home/u/scans/skavo.wav");
    EXPECT_EQ(pref.m_nGL, 1);
    EXPECT_EQ(pref.m_crForeColor, 0x000000u);
    EXPECT_EQ(pref.m_crFaceColor, 0xFF8000u);
    EXPECT_EQ(pref.m_crBackColor, 0xA0A0A0u);
    EXPECT_EQ(pref.m_crBackColor1, 0xF0F0F0u);
    EXPECT_EQ(pref.m_crEdgeColor, 0xFF00FFu);
    // With no stored block, every entry of the custom colour table defaults to white.
    for (COLORREF c : pref.m_crCustomColors)
        EXPECT_EQ(c, 0xFFFFFFu);
    EXPECT_TRUE(pref.m_bRendBackFace);
    EXPECT_EQ(pref.m_nUndoMaxCount, 5);
    EXPECT_EQ(pref.m_nUnit, 1);
    EXPECT_EQ(pref.m_nLastUseDrvID, 0);
}

// Only some fields are changed before saving, so entry 4 of the custom colours must come back as
// the white default.
TEST_F(PreferenceTest, SaveAndLoadKeepEveryValue) {
    CPreference saved;
    saved.m_bDispData = FALSE;
    saved.m_bTriangle = TRUE;
    saved.m_strPort = "/dev/ttyUSB0";
    saved.m_strSoundFile = "/tmp/end.wav";
    saved.m_crFaceColor = 0x123456;
    saved.m_crBackColor = 0x010203;
    saved.m_crBackColor1 = 0x040506;
    saved.m_crCustomColors[3] = 0xA1B2C3;
    saved.m_nUndoMaxCount = 9;
    saved.m_nUnit = 0;
    saved.m_nLastUseDrvID = 1;
    saved.Save(profile);

    CPreference loaded;
    loaded.Load(profile, "");
    EXPECT_FALSE(loaded.m_bDispData);
    EXPECT_TRUE(loaded.m_bTriangle);
    EXPECT_EQ(loaded.GetPort(), "/dev/ttyUSB0");
    EXPECT_EQ(loaded.GetSoundFile(), "/tmp/end.wav");
    EXPECT_EQ(loaded.m_crFaceColor, 0x123456u);
    EXPECT_EQ(loaded.m_crBackColor, 0x010203u);
    EXPECT_EQ(loaded.m_crBackColor1, 0x040506u);
    EXPECT_EQ(loaded.m_crCustomColors[3], 0xA1B2C3u);
    EXPECT_EQ(loaded.m_crCustomColors[4], 0xFFFFFFu);
    EXPECT_EQ(loaded.m_nUndoMaxCount, 9);
    EXPECT_EQ(loaded.m_nUnit, 0);
    EXPECT_EQ(loaded.m_nLastUseDrvID, 1);
    // The caller owns the returned buffer and frees it with delete[].
    BYTE* data = nullptr;
    UINT bytes = 0;
    ASSERT_TRUE(profile.GetProfileBinary("Preference", "CustomColors", &data, &bytes));
    // The custom colours are stored as one binary block of 64 bytes, 4 bytes per COLORREF.
    EXPECT_EQ(bytes, 64u);
    // Entry 3 starts at byte 12 (3 × 4), so for 0xA1B2C3 byte 12 holds 0xC3 and byte 14 holds
    // 0xA1.
    EXPECT_EQ(data[12], 0xC3); // little-endian, red first
    EXPECT_EQ(data[14], 0xA1);
    delete[] data;
}

TEST_F(PreferenceTest, LoadRulesForFlagsSecondBackgroundAndCustomColours) {
    // Only BackColor is stored, not BackColor1, and the binary block is 60 bytes where Load wants
    // 64.
    profile.WriteProfileInt("Preference", "DispDataFast", 5);
    profile.WriteProfileInt("Preference", "BackColor", 0x111111);
    const BYTE shortBlock[60] = {1, 2, 3};
    profile.WriteProfileBinary("Preference", "CustomColors", shortBlock, sizeof shortBlock);
    CPreference pref;
    pref.Load(profile, "");
    EXPECT_EQ(pref.m_bDispDataFast, TRUE); // any non-zero number is on
    // Without "BackColor1" both background colours start from their defaults.
    EXPECT_EQ(pref.m_crBackColor, 0xA0A0A0u);
    EXPECT_EQ(pref.m_crBackColor1, 0xF0F0F0u);
    EXPECT_EQ(pref.m_crCustomColors[0], 0xFFFFFFu); // a block of the wrong length is ignored

    // Once BackColor1 exists, a second Load of the same object reads both background colours.
    profile.WriteProfileInt("Preference", "BackColor1", 0x222222);
    pref.Load(profile, "");
    EXPECT_EQ(pref.m_crBackColor, 0x111111u);
    EXPECT_EQ(pref.m_crBackColor1, 0x222222u);
}

// A flag read from any non-zero number becomes TRUE, so Save writes it back as 1. A plain number
// such as GL is written back unchanged.
TEST_F(PreferenceTest, FlagsAreSavedAsOneWhatEverNumberTheyWereReadFrom) {
    profile.WriteProfileInt("Preference", "DispData", 7);
    profile.WriteProfileInt("Preference", "GL", 7);
    CPreference pref;
    pref.Load(profile, "");
    EXPECT_EQ(pref.m_bDispData, TRUE);
    EXPECT_EQ(pref.m_nGL, 7) << "numbers are kept as read";
    pref.Save(profile);
    EXPECT_EQ(profile.GetProfileInt("Preference", "DispData", -1), 1u);
    EXPECT_EQ(profile.GetProfileInt("Preference", "GL", -1), 7u);
}

TEST_F(PreferenceTest, TheInstalledHostFeedsTheModelPreferences) {
    {
        // While this host is alive it is the installed document host, and GetModelPreferences
        // reads the host's m_pref directly.
        CTestDocumentHost host;
        host.m_pref.m_crEdgeColor = 0x010101;
        host.m_pref.m_bUseNotOnPitch = TRUE;
        host.m_pref.m_nRescanAlloc = 1;
        EXPECT_EQ(&GetDocumentHost(), &host);
        EXPECT_EQ(GetModelPreferences().GetEdgeColor(), 0x010101u);
        EXPECT_TRUE(GetModelPreferences().GetUseNotOnPitch());
        EXPECT_TRUE(GetModelPreferences().GetRescanAlloc());
    }
    // After the host is destroyed, the default host answers again: default edge colour, not
    // scanning and no driver interface.
    EXPECT_EQ(GetModelPreferences().GetEdgeColor(), 0xFF00FFu);
    EXPECT_FALSE(GetDocumentHost().IsScanning());
    EXPECT_EQ(GetDocumentHost().GetDrvIf(TRUE, TRUE), nullptr);
}

} // namespace
