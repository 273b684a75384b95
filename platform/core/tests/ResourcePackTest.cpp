// Resource packs: folders read as resource modules, their strings found
// through the module, limits refused, and a freed pack gone.
#include "platform/core/resources/ResourcePack.h"
#include "TempFolder.h"
#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/String.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

// Parent folders are made first; binary mode writes the bytes as given, embedded nulls included,
// with no newline translation.
void WriteText(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(ResourcePack, AFolderBecomesAModuleWithItsStringsAndFiles) {
    TempFolder folder;
    WriteText(folder.Path("pack/strings/app.en.txt"), "# pack\n108 \"Pack Signature\"\n");
    // Built with an explicit length of 4 so the embedded zero byte is kept.
    WriteText(folder.Path("pack/bitmaps/1.bmp"), std::string("BM\0\1", 4));
    WriteText(folder.Path("pack/.hidden"), "left out");
    // The returned module name begins with the given prefix; an empty name means the folder was
    // refused.
    const std::string module = LoadResourcePack(folder.Path("pack"), "Pack");
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(module.rfind("Pack", 0), 0u);

    const CResourceFile* bitmap = FindModuleResource(module.c_str(), "bitmaps/1.bmp");
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bitmap->begin), bitmap->GetSize()),
              std::string("BM\0\1", 4));
    // The loaded bytes are followed by a zero byte just past GetSize().
    EXPECT_EQ(bitmap->end[0], 0);
    // A file whose name starts with a dot is left out of the module.
    EXPECT_EQ(FindModuleResource(module.c_str(), ".hidden"), nullptr);
    {
        // The scope makes the pack the module LoadString reads from; 108 comes from
        // strings/app.en.txt.
        CResourceModuleScope scope(module.c_str());
        CString text;
        ASSERT_TRUE(text.LoadString(108));
        EXPECT_EQ(std::string(text), "Pack Signature");
    }
    FreeResourcePack(module);
    // Once freed, the name finds nothing, though the string itself can still be passed.
    EXPECT_EQ(FindModuleResource(module.c_str(), "bitmaps/1.bmp"), nullptr);
}

TEST(ResourcePack, EveryLoadGetsAFreshModuleName) {
    TempFolder folder;
    WriteText(folder.Path("pack/strings/app.en.txt"), "108 \"One\"\n");
    const std::string first = LoadResourcePack(folder.Path("pack"), "Pack");
    FreeResourcePack(first);
    WriteText(folder.Path("pack/strings/app.en.txt"), "108 \"Two\"\n");
    const std::string second = LoadResourcePack(folder.Path("pack"), "Pack");
    ASSERT_FALSE(second.empty());
    // The second load gets a different name, so its strings cannot be confused with those read for
    // the first.
    EXPECT_NE(first, second);
    CResourceModuleScope scope(second.c_str());
    CString text;
    ASSERT_TRUE(text.LoadString(108));
    EXPECT_EQ(std::string(text), "Two") << "the second pack's own text, not a cached one";
    FreeResourcePack(second);
}

TEST(ResourcePack, AFreedPackLeavesNoStringsBehind) {
    TempFolder folder;
    WriteText(folder.Path("pack/strings/app.en.txt"), "108 \"Kept?\"\n");
    const std::string module = LoadResourcePack(folder.Path("pack"), "Pack");
    ASSERT_FALSE(module.empty());
    // Confirms the English table is there before the free, so the later null result comes from
    // freeing.
    ASSERT_NE(GetModuleStrings(module).GetTable("en"), nullptr);
    FreeResourcePack(module);
    // Read again: the module has no files any more, so no table either.
    EXPECT_EQ(GetModuleStrings(module).GetTable("en"), nullptr);
    // Drops the strings kept under the freed name.
    ForgetModuleStrings(module);
}

TEST(ResourcePack, MissingEmptyOrOversizedFoldersAreRefused) {
    TempFolder folder;
    // A missing folder and an empty folder are both refused with an empty name.
    EXPECT_TRUE(LoadResourcePack(folder.Path("absent"), "Pack").empty());
    std::filesystem::create_directories(folder.Path("empty"));
    EXPECT_TRUE(LoadResourcePack(folder.Path("empty"), "Pack").empty());
    WriteText(folder.Path("big/strings/app.en.txt"), "108 \"x\"\n");
    WriteText(folder.Path("big/data/huge.bin"), "x");
    // The file is grown to one byte past RESOURCE_PACK_MAX_BYTES, so the whole pack is refused
    // even though its strings are fine.
    std::filesystem::resize_file(folder.Path("big/data/huge.bin"), RESOURCE_PACK_MAX_BYTES + 1);
    EXPECT_TRUE(LoadResourcePack(folder.Path("big"), "Pack").empty());
}

} // namespace
