// One USB printer-class interface as the layers above it see it: the class's
// vendor requests in both directions and the IEEE 1284 device identifier.
#pragma once

#include "platform/core/Types.h"

class IUsbPrinterChannel {
public:
    virtual ~IUsbPrinterChannel() = default;

    // Opens the printer listed under this name (see ListUsbPrinterNames); a
    // device still open is closed first. FALSE when no such device is attached
    // or it cannot be claimed.
    virtual BOOL Open(LPCTSTR name) = 0;
    virtual void Close() = 0;
    virtual BOOL IsOpen() const = 0;
    // Vendor request to the interface, host to device, carrying length bytes.
    virtual BOOL VendorSet(BYTE request, WORD value, const BYTE* data, DWORD length) = 0;
    // Vendor request to the interface, device to host: at most length bytes
    // into data; *returned gets the number received.
    virtual BOOL VendorGet(BYTE request, WORD value, BYTE* data, DWORD length, DWORD* returned) = 0;
    // The IEEE 1284 device identifier (without the class's two length bytes):
    // at most size bytes into buffer, *returned gets the number received.
    virtual BOOL GetDeviceId(BYTE* buffer, DWORD size, DWORD* returned) = 0;
};
