// Which file the scan-end sound plays.
#include "app/shell/ScanEndSound.h"
#include "document/Preference.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanEndSound, GivenFileFirstThenThePreference) {
    const struct {
        const char* file;
        const char* preference;
        const char* played;
    } cases[] = {
        {"/tmp/a.wav", "/tmp/b.wav", "/tmp/a.wav"},
        {"", "/tmp/b.wav", "/tmp/b.wav"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        CPreference pref;
        pref.m_strSoundFile = c.preference;
        EXPECT_EQ(ScanEndSoundFile(c.file, pref), c.played) << c.file << "|" << c.preference;
    }
}

} // namespace
