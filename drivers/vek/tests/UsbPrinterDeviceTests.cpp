// The libusb printer channel: printer names from device identifiers, and a
// clean refusal when no such printer is attached.
#include "platform/usb/UsbPrinterDevice.h"

#include <gtest/gtest.h>

namespace {

// The name is maker then model, from MFG or MANUFACTURER and MDL or MODEL with surrounding spaces
// trimmed; the first of duplicate keys wins, and a missing model or unparsable text gives an empty
// name.
TEST(UsbPrinterName, MakerAndModelOfTheDeviceId) {
    struct Case {
        const char* id;
        const char* name;
    };
    const Case cases[] = {
        {"MFG:Mestiv;CMD:KB;MDL:KB-90;VER:120;", "Mestiv KB-90"},
        {"MANUFACTURER: Mestiv VZ ;MODEL:KB-90", "Mestiv VZ KB-90"},
        {"MDL:KB-90;MFG:Mestiv;MFG:Other;", "Mestiv KB-90"},
        {"MFG:Mestiv;", ""},
        {"", ""},
        {"garbage without pairs", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsbPrinterNameFromDeviceId(c.id), c.name) << c.id;
}

// Every call on a device that failed to open fails.
TEST(UsbPrinterDevice, NoDeviceIsReportedCleanly) {
    CUsbPrinterDevice device;
    EXPECT_FALSE(device.Open("Mestiv no-such-head-attached"));
    EXPECT_FALSE(device.Open(nullptr));
    EXPECT_FALSE(device.IsOpen());
    BYTE data[8] = {};
    // Preset to 7 so the check below shows VendorGet writes 0 on failure.
    DWORD returned = 7;
    EXPECT_FALSE(device.VendorSet(1, 0, data, 6));
    EXPECT_FALSE(device.VendorGet(2, 0, data, 6, &returned));
    EXPECT_EQ(returned, 0u);
    EXPECT_FALSE(device.GetDeviceId(data, sizeof(data), &returned));
    device.Close();
    // Passes with no printers attached; otherwise each listed name must be non-empty.
    for (const std::string& name : ListUsbPrinterNames())
        EXPECT_FALSE(name.empty());
}

} // namespace
