// The messages of the scan-data stream readers come from the program's string
// table in each of its six languages; the English table and the built-in
// texts (used where no table is loaded) agree.
#include "document/stream/StreamStrings.h"
#include "platform/core/resources/Language.h"
#include "platform/core/resources/Resources.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

TEST(StreamMessages, EveryLanguageHasThemAndEnglishIsTheBuiltInText) {
    const UINT ids[] = {IDS_OLD_VERSION_FILE, IDS_NO_SCAN_DATA, IDS_FILE_ENDED_EARLY,
                        IDS_FILE_ENDED_IN_LINE, IDS_FILE_HAS_NO_LINES};
    std::vector<CString> builtIn;
    {
        // A module without these texts: the built-in ones answer.
        CResourceModuleScope framework("Framework");
        for (UINT id : ids) {
            CString none;
            EXPECT_FALSE(none.LoadString(id)) << id;
            builtIn.push_back(LoadStreamString(id));
            EXPECT_FALSE(builtIn.back().IsEmpty()) << id;
        }
    }
    CResourceModuleScope program("Skavo");
    for (const char* language : {"en", "ja", "fr", "it", "de", "es"}) {
        ASSERT_TRUE(SetResourceLanguage(language));
        for (size_t i = 0; i < std::size(ids); ++i) {
            CString text;
            ASSERT_TRUE(text.LoadString(ids[i])) << language << " " << ids[i];
            EXPECT_EQ(LoadStreamString(ids[i]), text);
            if (std::string(language) == "en")
                EXPECT_EQ(text, builtIn[i]) << ids[i];
            else
                EXPECT_NE(text, builtIn[i]) << language << " " << ids[i];
        }
    }
    SetResourceLanguage(nullptr);
}

} // namespace
