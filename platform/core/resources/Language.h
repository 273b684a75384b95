// The language of the user-interface texts: one of the six resource languages,
// chosen from the user's locale, overridable by the environment variable
// SKAVO_LANGUAGE and by the program.
#pragma once

#include "platform/core/Types.h"

#include <array>
#include <string>

// Codes of the resource languages; English is the fallback.
inline constexpr std::array<LPCSTR, 6> kResourceLanguages = {"en", "ja", "fr", "it", "de", "es"};
inline constexpr LPCSTR kFallbackLanguage = "en";

// The resource language of a language or locale name such as "ja", "de_DE.UTF-8"
// or "fr_CA@euro"; empty when it is none of the six.
std::string ResourceLanguageOf(const std::string& localeName);

// The user's language: SKAVO_LANGUAGE when it names a resource language, else
// the first resource language of LANGUAGE (unless the locale is C/POSIX), else
// that of the locale (LC_ALL, LC_MESSAGES, LANG, the first one set), else English.
std::string GetUserLanguage();

// The language texts are loaded in now: the one set by SetResourceLanguage,
// else the user's language.
std::string GetResourceLanguage();
// Sets the language of the texts; null or empty returns to the user's
// language. FALSE (and no change) for a code that is not a resource language.
BOOL SetResourceLanguage(LPCSTR code);
