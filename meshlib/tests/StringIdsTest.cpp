// The string ids the meshing library's code loads against its string tables.
#include "platform/core/tests/NamedStringIds.h"
#include "stringids/TessraStringIds.h"

#include <gtest/gtest.h>

TEST(TessraStringIds, EveryIdTheLibraryLoadsIsInEveryLanguage) {
    ExpectNamedIdsInEveryLanguage("Tessra", kTessraStringIds);
}
