/*
 * GetUserLanguage picks one of the resource languages from the environment, or English if none
 * applies. SKAVO_LANGUAGE comes first, then the colon-separated LANGUAGE list, then LC_ALL,
 * LC_MESSAGES and LANG. Each parameter case sets or unsets all five variables through ScopedEnv.
 * SetResourceLanguage replaces that choice for GetResourceLanguage until it is cleared with
 * nullptr.
 */
#include "platform/core/resources/Language.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

namespace {

// A nullptr field leaves its variable unset.
struct LocaleCase {
    const char* skavoLanguage;
    const char* language;
    const char* lcAll;
    const char* lcMessages;
    const char* lang;
    const char* expected;
};

class UserLanguageTest : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(UserLanguageTest, FollowsOverrideThenLocaleVariables) {
    const LocaleCase& c = GetParam();
    ScopedEnv env({{"SKAVO_LANGUAGE", c.skavoLanguage},
                   {"LANGUAGE", c.language},
                   {"LC_ALL", c.lcAll},
                   {"LC_MESSAGES", c.lcMessages},
                   {"LANG", c.lang}});
    EXPECT_EQ(GetUserLanguage(), c.expected);
}

// LC_ALL beats LC_MESSAGES, which beats LANG. In "nl:es:de" the first resource language, es, wins.
// The override "DE" is accepted in upper case and beats the locale.
INSTANTIATE_TEST_SUITE_P(
    Locales, UserLanguageTest,
    ::testing::Values(LocaleCase{nullptr, nullptr, nullptr, nullptr, nullptr, "en"},
                      LocaleCase{nullptr, nullptr, nullptr, nullptr, "ja_JP.UTF-8", "ja"},
                      LocaleCase{nullptr, nullptr, nullptr, "fr_CA.UTF-8", "de_DE", "fr"},
                      LocaleCase{nullptr, nullptr, "it_IT@euro", "fr_FR", "de_DE", "it"},
                      LocaleCase{nullptr, "nl:es:de", nullptr, nullptr, "en_US.UTF-8", "es"},
                      // LANGUAGE does not apply in the C locale.
                      LocaleCase{nullptr, "de", "C", nullptr, nullptr, "en"},
                      // A locale of another language gives English.
                      LocaleCase{nullptr, nullptr, nullptr, nullptr, "pt_BR.UTF-8", "en"},
                      LocaleCase{"DE", nullptr, nullptr, nullptr, "ja_JP.UTF-8", "de"},
                      // An override naming no resource language is ignored.
                      LocaleCase{"klingon", nullptr, nullptr, nullptr, "es_ES", "es"}));

TEST(ResourceLanguage, SetterOverridesTheUserLanguageUntilCleared) {
    ScopedEnv env({{"SKAVO_LANGUAGE", "fr"}});
    ASSERT_TRUE(SetResourceLanguage("ja"));
    EXPECT_EQ(GetResourceLanguage(), "ja");
    // An unknown language is refused and the previous one stays.
    EXPECT_FALSE(SetResourceLanguage("xx"));
    EXPECT_EQ(GetResourceLanguage(), "ja");
    ASSERT_TRUE(SetResourceLanguage(nullptr));
    // After clearing, the user language applies again, here fr from the override.
    EXPECT_EQ(GetResourceLanguage(), "fr");
}

} // namespace
