// Version texts of the About box and the splash window.
#include "app/shell/VersionText.h"

#include <gtest/gtest.h>

namespace {

// The first two cases show the minor and third fields running together after the dot, and a zero
// build being left out. For example, ms 0x00010002 and ls 0x00030004 give major 1, then 2 and 3
// side by side, then ".4".
TEST(VersionText, ProgramVersionRunsMinorAndBuildTogether) {
    const struct {
        DWORD ms, ls;
        const char* text;
    } cases[] = {
        {0x00030000, 0x00010000, "Ver. 3.01"},   {0x00030000, 0x00010002, "Ver. 3.01.2"},
        {0x00030000, 0x00000000, "Ver. 3.00"},   {0x0002000A, 0x000C0000, "Ver. 2.1012"},
        {0x00010002, 0x00030004, "Ver. 1.23.4"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatProgramVersion(c.ms, c.ls), c.text);
}

// The number is read in hundredths: 123 gives "1.23" and 7 gives "0.07", with the two digits
// zero-filled. The family follows in parentheses.
TEST(VersionText, DriverVersionWithItsFamily) {
    EXPECT_EQ(FormatDriverVersion(123, "VEK"), "Ver. 1.23 (VEK)");
    EXPECT_EQ(FormatDriverVersion(100, "QRN"), "Ver. 1.00 (QRN)");
    EXPECT_EQ(FormatDriverVersion(7, "VEK"), "Ver. 0.07 (VEK)");
}

// Only a "(C)" in the text is replaced, and a text without one passes through unchanged.
TEST(VersionText, SplashNoticeShowsTheCopyrightSign) {
    EXPECT_EQ(SplashNotice("Copyright (C) Mestiv VZ Corporation"),
              "Copyright \xc2\xa9 Mestiv VZ Corporation");
    EXPECT_EQ(SplashNotice("no sign"), "no sign");
}

} // namespace
