// The memory figures the scan's memory check works with.
#include "platform/core/system/MemoryStatus.h"

#include <gtest/gtest.h>

// Values are read in kB and multiplied by 1024. availPhys comes from MemAvailable (33554432 kB
// gives 34359738368 bytes) and availPageFile from SwapFree, not from MemFree or SwapTotal.
TEST(MemoryStatusReport, AvailableAndSwapAreReadAsBytesInSixtyFourBits) {
    const char* report = "MemTotal:       65808144 kB\n"
                         "MemFree:         1000000 kB\n"
                         "MemAvailable:   33554432 kB\n"
                         "SwapCached:            0 kB\n"
                         "SwapTotal:      8388604 kB\n"
                         "SwapFree:       8388600 kB\n";
    MemoryStatus status;
    ASSERT_TRUE(ParseMemoryReport(report, &status));
    EXPECT_EQ(status.availPhys, 33554432ull * 1024); // 32 GiB: beyond 32 bits
    EXPECT_EQ(status.availPageFile, 8388600ull * 1024);
}

TEST(MemoryStatusReport, OlderReportWithoutEstimateAndWithoutSwap) {
    MemoryStatus status;
    // Without MemAvailable, MemFree is used (512 kB gives 524288), and with no swap lines the swap
    // figure is 0.
    ASSERT_TRUE(ParseMemoryReport("MemTotal: 2048 kB\nMemFree: 512 kB\n", &status));
    EXPECT_EQ(status.availPhys, 512u * 1024);
    EXPECT_EQ(status.availPageFile, 0u);
}

TEST(MemoryStatusReport, ReportWithoutPhysicalFiguresIsRefused) {
    const char* cases[] = {"", "SwapFree: 100 kB\n", "MemAvailable: lots\n",
                           "XMemAvailable: 5 kB\n"};
    for (const char* report : cases) {
        MemoryStatus status;
        // Both fields start at 7 to show a refused report also clears them to 0. "lots" is no
        // number, and "XMemAvailable" does not count as MemAvailable.
        status.availPhys = status.availPageFile = 7;
        EXPECT_FALSE(ParseMemoryReport(report, &status)) << report;
        EXPECT_EQ(status.availPhys, 0u) << report;
        EXPECT_EQ(status.availPageFile, 0u) << report;
    }
}

TEST(MemoryStatusReport, HugeValuesSaturateInsteadOfWrapping) {
    MemoryStatus status;
    ASSERT_TRUE(ParseMemoryReport("MemAvailable: 18446744073709551615 kB\n", &status));
    // 18446744073709551615 kB times 1024 overflows 64 bits, so the result is the largest multiple
    // of 1024 that fits.
    EXPECT_EQ(status.availPhys, UINT64_MAX / 1024 * 1024);
}

TEST(MemoryStatusSystem, RunningSystemReportsSomePhysicalMemory) {
    MemoryStatus status;
    ASSERT_TRUE(GetMemoryStatus(&status));
    EXPECT_GT(status.availPhys, 0u);
}

TEST(MemoryStatusSystem, InstalledQueryStandsInForTheSystemUntilRemoved) {
    const MemoryStatusQuery before = SetMemoryStatusQuery([](MemoryStatus* pStatus) -> BOOL {
        pStatus->availPhys = 5;
        pStatus->availPageFile = 6;
        return TRUE;
    });
    MemoryStatus status;
    EXPECT_TRUE(GetMemoryStatus(&status));
    EXPECT_EQ(status.availPhys, 5u);
    EXPECT_EQ(status.availPageFile, 6u);
    SetMemoryStatusQuery(before);
    ASSERT_TRUE(GetMemoryStatus(&status));
    // More than 4096 bytes tells the system's figures apart from the installed 5.
    EXPECT_GT(status.availPhys, 4096u); // the running system again
}
