// USB printer-class interfaces of the attached devices, reached through
// libusb. A printer is known by a name built from its IEEE 1284 device
// identifier: the manufacturer and the model, separated by a blank.
#pragma once

#include "platform/usb/UsbPrinterChannel.h"

#include <string>
#include <vector>

struct libusb_context;
struct libusb_device_handle;

class CUsbPrinterDevice : public IUsbPrinterChannel {
public:
    CUsbPrinterDevice();
    ~CUsbPrinterDevice() override;
    CUsbPrinterDevice(const CUsbPrinterDevice&) = delete;
    CUsbPrinterDevice& operator=(const CUsbPrinterDevice&) = delete;

    BOOL Open(LPCTSTR name) override;
    void Close() override;
    BOOL IsOpen() const override { return m_pHandle != nullptr; }
    BOOL VendorSet(BYTE request, WORD value, const BYTE* data, DWORD length) override;
    BOOL VendorGet(BYTE request, WORD value, BYTE* data, DWORD length, DWORD* returned) override;
    BOOL GetDeviceId(BYTE* buffer, DWORD size, DWORD* returned) override;

private:
    libusb_context* m_pContext = nullptr;
    libusb_device_handle* m_pHandle = nullptr;
    int m_nInterface = -1;
    int m_nAltSetting = 0;
    int m_nConfigIndex = 0;
};

// Names of the printer-class interfaces attached now, in bus order, each
// listed once; empty when there are none or USB cannot be used.
std::vector<std::string> ListUsbPrinterNames();

// The printer name of an IEEE 1284 device identifier: the values of MFG (or
// MANUFACTURER) and MDL (or MODEL) joined by a blank, surrounding blanks
// removed; empty when either is missing.
std::string UsbPrinterNameFromDeviceId(const std::string& deviceId);
