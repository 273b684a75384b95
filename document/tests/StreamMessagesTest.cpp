// The messages of the scan-data stream readers come from the program's string
// table in each of its six languages, each translated from English.
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(StreamMessages, EveryLanguageHasItsOwnText) {
    const UINT ids[] = {IDS_OLD_VERSION_FILE, IDS_NO_SCAN_DATA, IDS_FILE_ENDED_EARLY,
                        IDS_FILE_ENDED_IN_LINE, IDS_FILE_HAS_NO_LINES, IDS_IMPORTING_FILE};
    CResourceModuleScope program("Skavo");
    ASSERT_TRUE(SetResourceLanguage("en"));
    std::vector<CString> english;
    for (const UINT id : ids) {
        english.push_back(LoadStringResource(id));
        EXPECT_FALSE(english.back().IsEmpty()) << id;
    }
    for (const char* language : {"ja", "fr", "it", "de", "es"}) {
        ASSERT_TRUE(SetResourceLanguage(language));
        for (size_t i = 0; i < std::size(ids); ++i) {
            CString text;
            ASSERT_TRUE(text.LoadString(ids[i])) << language << " " << ids[i];
            EXPECT_NE(text, english[i]) << language << " " << ids[i];
        }
    }
    SetResourceLanguage(nullptr);
}

} // namespace
