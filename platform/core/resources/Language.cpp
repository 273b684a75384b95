/*
 * Decides which resource language the user-interface texts use. The user's language comes from
 * environment variables, in priority order, reduced to one of kResourceLanguages by
 * ResourceLanguageOf. The program can override it through SetResourceLanguage. That override lives
 * in g_override, under g_lock, and GetResourceLanguage consults it before the environment.
 */
#include "platform/core/resources/Language.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <sstream>

namespace {

std::mutex g_lock;
// Empty means no override is set.
std::string g_override;

bool IsResourceLanguage(const std::string& code) {
    return std::any_of(kResourceLanguages.begin(), kResourceLanguages.end(),
                       [&code](LPCSTR language) { return code == language; });
}

std::string Environment(LPCSTR name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::string ResourceLanguageOf(const std::string& localeName) {
    // The language is the part before territory, codeset and modifier.
    const std::string language = localeName.substr(0, localeName.find_first_of("_.@-"));
    std::string lower;
    for (char ch : language) {
        lower += static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
    }
    return IsResourceLanguage(lower) ? lower : std::string();
}

std::string GetUserLanguage() {
    const std::string forced = ResourceLanguageOf(Environment("SKAVO_LANGUAGE"));
    if (!forced.empty()) {
        return forced;
    }
    std::string locale;
    for (LPCSTR name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = Environment(name);
        if (!locale.empty()) {
            break;
        }
    }
    // An unset locale is empty, not "C", so LANGUAGE is still consulted when none of the three
    // variables is set.
    if (locale != "C" && locale != "POSIX") {
        std::istringstream list(Environment("LANGUAGE"));
        std::string entry;
        // Entries that name no resource language are skipped, so "pt:de" gives "de".
        while (std::getline(list, entry, ':')) {
            const std::string language = ResourceLanguageOf(entry);
            if (!language.empty()) {
                return language;
            }
        }
    }
    const std::string language = ResourceLanguageOf(locale);
    return language.empty() ? kFallbackLanguage : language;
}

std::string GetResourceLanguage() {
    {
        // The lock is held only while the override is read; GetUserLanguage reads the environment
        // without it.
        std::lock_guard<std::mutex> guard(g_lock);
        if (!g_override.empty()) {
            return g_override;
        }
    }
    return GetUserLanguage();
}

BOOL SetResourceLanguage(LPCSTR code) {
    const std::string value = code != nullptr ? code : "";
    // The code is checked before the lock is taken, and a rejected code leaves the override as it
    // was.
    if (!value.empty() && !IsResourceLanguage(value)) {
        return FALSE;
    }
    std::lock_guard<std::mutex> guard(g_lock);
    g_override = value;
    return TRUE;
}
