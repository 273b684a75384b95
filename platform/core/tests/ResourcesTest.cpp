/*
 * Tests the embedded resource layer through its public calls. They cover finding module files by
 * exact relative path, listing them by prefix, and the default and per-thread resource module.
 * They also cover loading string ids in the current or a given language with fallbacks, and
 * formatting string resources with inserted texts. The last group runs the completeness checks of
 * the module string tables. LanguageScope wraps each language-dependent test so later tests start
 * from automatic language choice again. Expected values are the contents of the "test" module's
 * own files, such as data/blob.bin and strings/mech.*.txt.
 */
#include "platform/core/resources/Resources.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/ModuleStrings.h"
#include "platform/core/strings/String.h"
#include "platform/core/tests/NamedStringIds.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

namespace {

// Sets the resource language for one test and returns to automatic after.
class LanguageScope {
public:
    explicit LanguageScope(const char* code) { SetResourceLanguage(code); }
    // The destructor always goes back to automatic choice, not to any language set before the
    // scope, so nested scopes do not restore the outer language.
    ~LanguageScope() { SetResourceLanguage(nullptr); }
};

// Builds the string from begin and GetSize() rather than as a C string, so NUL bytes inside the
// file are kept.
std::string Contents(const CResourceFile* file) {
    return std::string(reinterpret_cast<const char*>(file->begin), file->GetSize());
}

TEST(Resources, EmbeddedFilesKeepTheirExactBytesAndRelativePaths) {
    const CResourceFile* blob = FindModuleResource("test", "data/blob.bin");
    ASSERT_NE(blob, nullptr);
    // The length is given explicitly because of the embedded \0: "binary" is 6 bytes, then \0, \1
    // and \377, then "end", 12 in all.
    EXPECT_EQ(Contents(blob), std::string("binary\0\1\377end", 12));
    // end points one past the last byte and holds a zero there, which is what lets the nested file
    // be compared as a C string.
    EXPECT_EQ(blob->end[0], 0); // terminator after the bytes
    const CResourceFile* nested = FindModuleResource("test", "data/nested/inner.txt");
    ASSERT_NE(nested, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(nested->begin), "nested text");

    // A lookup needs the whole path within the module, so a bare file name fails; an unknown
    // module also gives nullptr instead of an error.
    EXPECT_EQ(FindModuleResource("test", "data/missing.bin"), nullptr);
    EXPECT_EQ(FindModuleResource("test", "blob.bin"), nullptr);
    EXPECT_EQ(FindModuleResource("NoSuchModule", "data/blob.bin"), nullptr);

    // The prefix also matches files in subfolders; both files come back in this order.
    const auto listed = ListModuleResources("test", "data/");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_STREQ(listed[0]->path, "data/blob.bin");
    EXPECT_STREQ(listed[1]->path, "data/nested/inner.txt");
}

TEST(Resources, EveryModuleIsRegistered) {
    const auto names = GetResourceModuleNames();
    for (const char* module : {"Framework", "Skavo", "VEKDrv", "QRNDrv", "Tessra", "test"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), module), names.end()) << module;
    }
}

// With no scope and no explicit setting, the current module is the program's own, "test".
TEST(ResourceModule, DefaultSetterAndThreadScope) {
    // The fixture is this program's own module.
    EXPECT_EQ(AfxGetResourceModule(), "test");
    EXPECT_NE(FindResourceFile("data/blob.bin"), nullptr);
    {
        CResourceModuleScope scope("Framework");
        EXPECT_EQ(AfxGetResourceModule(), "Framework");
        // The lookup searches only the current module, and Framework has no data/blob.bin.
        EXPECT_EQ(FindResourceFile("data/blob.bin"), nullptr);
        {
            CResourceModuleScope inner("VEKDrv");
            EXPECT_EQ(AfxGetResourceModule(), "VEKDrv");
        }
        EXPECT_EQ(AfxGetResourceModule(), "Framework");
        // Another thread is not affected by this thread's scope.
        std::string other;
        // The scope is per thread: a new thread still sees the default module.
        std::thread([&other] { other = AfxGetResourceModule(); }).join();
        EXPECT_EQ(other, "test");
    }
    AfxSetResourceModule("Skavo");
    EXPECT_EQ(AfxGetResourceModule(), "Skavo");
    // nullptr undoes the explicit setting and returns to the program's own module.
    AfxSetResourceModule(nullptr);
    EXPECT_EQ(AfxGetResourceModule(), "test");
}

struct LoadCase {
    const char* language;
    UINT id;
    bool found;
    const char* text;
};

class LoadStringTest : public ::testing::TestWithParam<LoadCase> {};

TEST_P(LoadStringTest, CurrentModuleAndLanguageWithFallbacks) {
    const LoadCase& c = GetParam();
    LanguageScope language(c.language);
    // The text starts non-empty so that the 9999 case shows a failed load clears it to "".
    CString text("stale");
    EXPECT_EQ(text.LoadString(c.id), c.found ? TRUE : FALSE);
    EXPECT_STREQ(text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Fixture, LoadStringTest,
    ::testing::Values(
        LoadCase{"en", 1, true, "One"},
        LoadCase{"en", 2, true, "Tab\there, quote \" and backslash \\"},
        LoadCase{"en", 3, true, "Line\nbreak AA"},
        // Two area files form one table.
        LoadCase{"en", 10, true, "Second area"}, LoadCase{"ja", 10, true, "第二"},
        LoadCase{"de", 2, true, "Doppelt"}, LoadCase{"ja", 1, true, "一"},
        // An id the language lacks comes from English.
        LoadCase{"ja", 4, true, "Only in English"},
        // A language without files falls back to English.
        LoadCase{"fr", 1, true, "One"},
        // The framework's texts are found from any module.
        LoadCase{"en", AFX_IDP_FAILED_INVALID_FORMAT, true, "Unexpected file format."},
        LoadCase{"de", AFX_IDP_FAILED_INVALID_FORMAT, true, "Unerwartetes Dateiformat."},
        LoadCase{"en", 9999, false, ""}));

// A text loaded in a language of its own, whatever language is shown now,
// with the fallbacks of LoadString.
TEST(LoadStringInLanguage, TakesTheGivenLanguageAndNotTheCurrentOne) {
    LanguageScope current("de");
    const struct {
        const char* language;
        UINT id;
        const char* text;
    } cases[] = {
        {"ja", 1, "一"},
        {"en", 1, "One"},
        {"ja", 4, "Only in English"},
        {"fr", 1, "One"},
        {"en", AFX_IDP_FAILED_INVALID_FORMAT, "Unexpected file format."},
        {"xx", 1, "One"},
        {"ja", 9999, ""},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(LoadStringResource(c.id, c.language), c.text) << c.language << " " << c.id;
    }
    EXPECT_STREQ(LoadStringResource(1), "Eins") << "the current language is left as it was";
}

TEST(FormatString, InsertsTextsIntoStringResources) {
    LanguageScope language("en");
    CString result;
    // result is reused; each format call replaces its whole contents.
    AfxFormatString1(result, AFX_IDP_FILE_NOT_FOUND, "scan.vek");
    EXPECT_STREQ(result, "scan.vek was not found.");
    AfxFormatString2(result, AFX_IDP_PARSE_INT_RANGE, "1", "100");
    EXPECT_STREQ(result, "Please enter an integer between 1 and 100.");
}

TEST(ModuleStrings, CheckFindsIdsMissingInSomeLanguages) {
    // Problems are plain message strings, so each check matches the exact wording.
    const auto problems = GetModuleStrings("test").CheckComplete();
    auto reported = [&problems](const std::string& text) {
        return std::find(problems.begin(), problems.end(), text) != problems.end();
    };
    EXPECT_TRUE(reported("test: id 4 missing in ja"));
    EXPECT_TRUE(reported("test: id 3 missing in de"));
    EXPECT_TRUE(reported("test: id 1 missing in fr"));
    EXPECT_FALSE(reported("test: id 1 missing in ja"));
    // Names belong to the English table, one id each.
    EXPECT_TRUE(reported("test: strings/mech.de.txt:1: the name IDS_EINS belongs to the "
                         "English table"));
    EXPECT_TRUE(reported("test: strings/mech.en.txt:5: the name IDS_ONE already names id 1"));
    // ja lacks 4; de lacks 3 and 4; fr, it and es lack all five ids; two names.
    EXPECT_EQ(problems.size(), 1u + 2u + 3u * 5u + 2u);
}

TEST(ModuleStrings, CheckOfNamedIdsFindsWrongAndMissingNamesAndLanguages) {
    const CStringIdName ids[] = {{1, "IDS_ONE"}, {3, "IDS_THREE"}, {10, "IDS_TEN"}};
    const auto problems = GetModuleStrings("test").CheckNamedIds(ids);
    const std::vector<std::string> expected = {
        // IDS_ONE (1) is named so and lacks three languages.
        "test: IDS_ONE (1) missing in fr",
        "test: IDS_ONE (1) missing in it",
        "test: IDS_ONE (1) missing in es",
        "test: IDS_THREE (3) is not so named in the English table",
        "test: IDS_THREE (3) missing in fr",
        "test: IDS_THREE (3) missing in it",
        "test: IDS_THREE (3) missing in de",
        "test: IDS_THREE (3) missing in es",
        "test: IDS_TEN (10) is not so named in the English table",
        "test: IDS_TEN (10) missing in fr",
        "test: IDS_TEN (10) missing in it",
        "test: IDS_TEN (10) missing in es"};
    // The whole list is compared, so order matters: per listed id, a name problem comes first,
    // then the missing languages in the order fr, it, de, es.
    EXPECT_EQ(problems, expected);
    // A list without a name of the table misses it.
    const CStringIdName none[] = {{10, "IDS_TEN"}};
    // The check also reports English-table names absent from the list; find is used because the
    // other messages are reported too.
    const auto missing = GetModuleStrings("test").CheckNamedIds(none);
    EXPECT_NE(std::find(missing.begin(), missing.end(),
                        "test: IDS_ONE (1) of the English table is not in the list"),
              missing.end());
}

TEST(FrameworkStringIds, EveryIdTheLayerLoadsIsInEveryLanguage) {
    ExpectNamedIdsInEveryLanguage("Framework", kFrameworkStringIds);
}

class ModuleStringsCompleteTest : public ::testing::TestWithParam<const char*> {};

// Each problem becomes its own failure, so every message shows up; the test passes only with an
// empty list.
TEST_P(ModuleStringsCompleteTest, EveryIdExistsInAllSixLanguagesWithoutDuplicates) {
    const auto problems = GetModuleStrings(GetParam()).CheckComplete();
    for (const std::string& problem : problems) {
        ADD_FAILURE() << problem;
    }
}

// "test" is not listed, since its tables lack ids, as the checks above expect.
INSTANTIATE_TEST_SUITE_P(Deliverables, ModuleStringsCompleteTest,
                         ::testing::Values("Framework", "Skavo", "VEKDrv", "QRNDrv", "Tessra"));

} // namespace
