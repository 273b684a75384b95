// What a USB scanning head's device identifier says about it: the model and
// firmware version behind "MDL" and "VER", and the firmware text built from
// them.
#include "drivers/vek/UsbHeadIdentity.h"

#include <gtest/gtest.h>

namespace {

TEST(UsbHeadIdentity, ModelAndVersionOfTheDeviceId) {
    struct Case {
        const char* id;
        bool named;           // a model was found
        const char* record;   // the record's text when named
        const char* firmText; // the text handed to a firmware callback
    };
    const Case cases[] = {
        {"MFG:Mestiv;CMD:KB;MDL:KB-90;VER:120;", true, "V120 KB-90", "V120 KB-90"},
        {"VER:7;MDL:KB-90", true, "V7 KB-90", "V7 KB-90"},
        {"MDL:KB-90;", true, "V-1 KB-90", ""},
        {"MDL:KB-90;VER:new;", true, "V-1 KB-90", "Vnew KB-90"},
        {"MDL:KB-90;VER:2147483647;", true, "V2147483647 KB-90", "V2147483647 KB-90"},
        // A version no int holds is no version.
        {"MDL:KB-90;VER:2147483648;", true, "V-1 KB-90", "V2147483648 KB-90"},
        {"MDL:KB-90;VER:-2147483649;", true, "V-1 KB-90", "V-2147483649 KB-90"},
        {"MDL:KB-90;VER:99999999999999999999;", true, "V-1 KB-90", "V99999999999999999999 KB-90"},
        {"MFG:Mestiv;VER:120;", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        CFirmVersion record;
        record.nVersion = 42;
        EXPECT_EQ(UsbFirmVersionOf(c.id, record) != FALSE, c.named) << c.id;
        if (c.named) {
            EXPECT_STREQ(record.Format(), c.record) << c.id;
        } else {
            EXPECT_EQ(record.nVersion, 42) << c.id << ": record untouched";
        }
        EXPECT_STREQ(UsbFirmTextOf(c.id), c.firmText) << c.id;
    }
}

} // namespace
