// The recent-file list: order, limit, its entries in the profile and its menu texts.
#include "platform/core/settings/RecentFileList.h"
#include "platform/core/system/Module.h"

#include "ScopedCurrentFolder.h"
#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

std::vector<std::string> Files(const CRecentFileList& list) {
    std::vector<std::string> files;
    for (int i = 0; i < list.GetCount(); ++i) {
        files.emplace_back(static_cast<LPCTSTR>(list[i]));
    }
    return files;
}

TEST(RecentFileList, NewestFirstWithoutRepeatsUpToItsSize) {
    CRecentFileList list(57616, "Recent File List", "File%d", 3);
    list.Add("/a.vkj");
    list.Add("/b.vkj");
    list.Add("/c.vek");
    list.Add("/b.vkj"); // opened again: moves to the front
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/b.vkj", "/c.vek", "/a.vkj"}));
    list.Add("/d.vkj"); // the oldest falls off
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/d.vkj", "/b.vkj", "/c.vek"}));
    list.Add("");
    list.Remove(1);
    list.Remove(7);
    EXPECT_EQ(Files(list), (std::vector<std::string>{"/d.vkj", "/c.vek"}));
}

// A file named relative to the folder the program runs in is kept by its
// whole path: from any other folder the entry still names that file.
TEST(RecentFileList, RelativePathsAreKeptWhole) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path("scans"));
    const std::string root = std::filesystem::canonical(folder.Root()).string();
    const struct {
        const char* added;
        std::string kept;
    } cases[] = {
        {"qrn1.vkj", root + "/scans/qrn1.vkj"},
        {"./part//a.vek", root + "/scans/part/a.vek"},
        {"../other/b.vkj", root + "/scans/../other/b.vkj"},
        {"/data//c.vkj", "/data/c.vkj"},
    };
    CRecentFileList list(57616, "Recent File List", "File%d", 10);
    {
        ScopedCurrentFolder inScans(folder.Path("scans"));
        for (const auto& c : cases) {
            list.Add(c.added);
            EXPECT_EQ(std::string(list[0]), c.kept) << c.added;
        }
        list.Add("qrn1.vkj"); // the same file again moves up, not in twice
    }
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(std::string(list[0]), root + "/scans/qrn1.vkj");
}

TEST(RecentFileList, TheListSurvivesInTheProfileAndAShorterListDropsOldEntries) {
    TempFolder folder;
    ScopedEnv env({{"SKAVO_CONFIG_HOME", FolderOfPath(folder.Path("x")).c_str()}});
    CProfileStore profile("Skavo3");
    profile.SetRegistryKey("Recent Test Corporation");
    CRecentFileList list(57616, "Recent File List", "File%d", 10);
    for (const char* path : {"/one.vkj", "/two.vkj", "/three.vkj"}) {
        list.Add(path);
    }
    list.WriteList(profile);
    EXPECT_EQ(std::string(profile.GetProfileString("Recent File List", "File1")), "/three.vkj");

    CRecentFileList again(57616, "Recent File List", "File%d", 10);
    again.ReadList(profile);
    EXPECT_EQ(Files(again), Files(list));

    again.Remove(0);
    again.WriteList(profile);
    EXPECT_TRUE(profile.GetProfileString("Recent File List", "File3").IsEmpty());
    CRecentFileList shorter(57616, "Recent File List", "File%d", 1);
    shorter.ReadList(profile);
    EXPECT_EQ(Files(shorter), std::vector<std::string>{"/two.vkj"});
}

TEST(RecentFileList, MenuTextsAreNumberedWithAmpersandsDoubledAndLongPathsShortened) {
    CRecentFileList list(57616, "Recent File List", "File%d", 4);
    const std::string longPath =
        "/home/user/" + std::string(40, 'x') + "/日本語のフォルダ/" + std::string(10, 'y') + ".vkj";
    list.Add(longPath.c_str());
    list.Add("/scans/R&D part.vkj");
    EXPECT_EQ(std::string(list.GetMenuText(0)), "&1 /scans/R&&D part.vkj");
    const std::string shortened(list.GetMenuText(1));
    EXPECT_EQ(shortened.rfind("&2 /home/user/", 0), 0u);
    EXPECT_NE(shortened.find("..."), std::string::npos);
    EXPECT_EQ(shortened.substr(shortened.size() - 4), ".vkj");
    EXPECT_LT(shortened.size(), longPath.size());
    // Never cut inside a character (the cut falls among the Japanese
    // letters): the text is whole UTF-8.
    std::size_t pending = 0;
    for (const char c : shortened) {
        const auto byte = static_cast<unsigned char>(c);
        if (pending > 0) {
            EXPECT_EQ(byte & 0xC0, 0x80);
            --pending;
            continue;
        }
        EXPECT_NE(byte & 0xC0, 0x80) << "a continuation byte without its lead";
        pending = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
    EXPECT_EQ(pending, 0u);
}

} // namespace
