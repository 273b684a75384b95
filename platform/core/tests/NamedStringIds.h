// The check every module's tests make of its generated string ids
// (stringids/<module>StringIds.h): each id the code can load is in all six
// languages of the module's tables under the name the English table gives it,
// and the list misses no name of the table.
#pragma once

#include "platform/core/resources/ModuleStrings.h"

#include <gtest/gtest.h>

#include <span>
#include <string>

inline void ExpectNamedIdsInEveryLanguage(const char* module, std::span<const CStringIdName> ids) {
    ASSERT_FALSE(ids.empty()) << module;
    for (const std::string& problem : GetModuleStrings(module).CheckNamedIds(ids))
        ADD_FAILURE() << problem;
}
