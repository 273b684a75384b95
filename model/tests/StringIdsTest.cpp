// The string ids the program's code loads (app, document and model take them
// from stringids/SkavoStringIds.h) against the program's string tables.
#include "platform/core/tests/NamedStringIds.h"
#include "stringids/SkavoStringIds.h"

#include <gtest/gtest.h>

TEST(SkavoStringIds, EveryIdTheProgramLoadsIsInEveryLanguage) {
    ExpectNamedIdsInEveryLanguage("Skavo", kSkavoStringIds);
}
