// The string ids the family-QRN library's code loads (its own and the driver
// framework's) against the library's string tables.
#include "platform/core/tests/NamedStringIds.h"
#include "stringids/QRNDrvStringIds.h"

#include <gtest/gtest.h>

TEST(QRNDrvStringIds, EveryIdTheLibraryLoadsIsInEveryLanguage) {
    ExpectNamedIdsInEveryLanguage("QRNDrv", kQRNDrvStringIds);
}
