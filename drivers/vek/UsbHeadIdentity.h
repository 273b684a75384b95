// What a USB scanning head tells about itself: the model and firmware version
// in its IEEE 1284 device identifier, and which attached printers are heads
// this library can drive.
#pragma once

#include "drivers/framework/FirmVersion.h"
#include "platform/core/strings/String.h"

#include <string>
#include <vector>

// The texts behind the tokens "MDL" and "VER" of a device identifier split at
// every ':' and ';'; empty when a token is missing.
struct UsbHeadIdentity {
    CString strModel;
    CString strVersion;
};
UsbHeadIdentity ParseUsbDeviceId(const char* deviceId);

// The firmware record of a device identifier: the model name and the version
// read as "%d" reads it (-1 when it holds no number or one beyond an int's
// range). FALSE (record untouched) when the identifier names no model.
BOOL UsbFirmVersionOf(const char* deviceId, CFirmVersion& record);

// The firmware text "V<version> <model>" of a device identifier; empty when
// either token is missing.
CString UsbFirmTextOf(const char* deviceId);

// The printers that are the maker's heads with a machine library: the name,
// upper-cased, contains "MESTIV", it holds a blank, and the library folder
// has "<the part behind the first blank>.lib".
std::vector<std::string> SelectUsbHeadNames(const std::vector<std::string>& printers,
                                            const CString& libraryFolder);
