// The string ids the family-VEK library's code loads (its own and the driver
// framework's) against the library's string tables.
#include "platform/core/tests/NamedStringIds.h"
#include "stringids/VEKDrvStringIds.h"

#include <gtest/gtest.h>

TEST(VEKDrvStringIds, EveryIdTheLibraryLoadsIsInEveryLanguage) {
    ExpectNamedIdsInEveryLanguage("VEKDrv", kVEKDrvStringIds);
}
