/*
 * Checks version records from four sources: the test module's embedded resources, a library file
 * read from disk, each deliverable module, and the record text parser given complete and
 * incomplete inputs.
 */
#include "platform/core/resources/VersionInfo.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace {

// Both the module and the library file carry this record, so the two ways of reading it must
// agree. Each version field packs two 16-bit numbers: 0x00020007 is 2 and 7, and 0x012C0004 is 300
// and 4, matching the string "2, 7, 300, 4".
void ExpectFixtureRecord(const CFileVersionInfo& info) {
    EXPECT_EQ(info.dwFileVersionMS, 0x00020007u);
    EXPECT_EQ(info.dwFileVersionLS, 0x012C0004u);
    // Without a product version the file version stands in.
    EXPECT_EQ(info.dwProductVersionMS, 0x00020007u);
    EXPECT_EQ(info.GetString("FileVersion"), "2, 7, 300, 4");
    EXPECT_EQ(info.GetString("LegalCopyright"), "Copyright (C) Nobody");
    EXPECT_EQ(info.GetString("CompanyName"), "Test Company");
    EXPECT_EQ(info.GetString("Missing"), "");
}

TEST(VersionInfo, ModuleRecordFromTheEmbeddedResources) {
    CFileVersionInfo info;
    ASSERT_TRUE(GetModuleVersionInfo("test", info));
    ExpectFixtureRecord(info);
    EXPECT_FALSE(GetModuleVersionInfo("NoSuchModule", info));
}

TEST(VersionInfo, RecordReadFromALibraryFileWithoutLoadingIt) {
    // SKAVO_BIN_DIR must be set for the test to find the built library; without it the test stops
    // here.
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    ASSERT_NE(bin, nullptr);
    CFileVersionInfo info;
    ASSERT_TRUE(ReadFileVersionInfo((std::string(bin) + "/libskavo_test_plugin.so").c_str(), info));
    ExpectFixtureRecord(info);
    EXPECT_FALSE(ReadFileVersionInfo((std::string(bin) + "/no-such-file").c_str(), info));
}

TEST(VersionInfo, DeliverablesCarryWellFormedRecords) {
    for (const char* module : {"Skavo", "VEKDrv", "QRNDrv", "Tessra"}) {
        CFileVersionInfo info;
        EXPECT_TRUE(GetModuleVersionInfo(module, info)) << module;
        EXPECT_NE(info.dwFileVersionMS, 0u) << module;
        EXPECT_FALSE(info.GetString("LegalCopyright").empty()) << module;
    }
}

struct RecordCase {
    const char* text;
    bool ok;
};

class VersionRecordTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(VersionRecordTest, ParsesOnlyCompleteRecords) {
    CFileVersionInfo info;
    EXPECT_EQ(ParseVersionRecord(GetParam().text, info), GetParam().ok) << GetParam().text;
}

// The header line must match exactly and come first. CRLF endings and spaces after the commas are
// accepted. FileVersion needs exactly four parts, and 65536 in one part is refused. A record
// without FileVersion is refused too.
INSTANTIATE_TEST_SUITE_P(
    Records, VersionRecordTest,
    ::testing::Values(RecordCase{"#SKAVO-VERSION-RECORD\nFileVersion=1,0,8,0\n", true},
                      RecordCase{"#SKAVO-VERSION-RECORD\r\nFileVersion=1, 0, 8, 0\r\n", true},
                      RecordCase{"FileVersion=1,0,8,0\n", false},
                      RecordCase{"#SKAVO-VERSION-RECORDS\nFileVersion=1,0,8,0\n", false},
                      RecordCase{"#SKAVO-VERSION-RECORD\nFileVersion=1,0,8\n", false},
                      RecordCase{"#SKAVO-VERSION-RECORD\nFileVersion=1,0,8,0,5\n", false},
                      RecordCase{"#SKAVO-VERSION-RECORD\nFileVersion=1,0,65536,0\n", false},
                      RecordCase{"#SKAVO-VERSION-RECORD\nProductName=x\n", false}));

} // namespace
