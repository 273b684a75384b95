// The request layer of a USB scanning head: packs the head's vendor requests
// for the printer-class channel below it. Requests are named by the device
// control codes of the USB printer class.
#pragma once

#include "platform/core/Types.h"
#include "platform/usb/UsbPrinterChannel.h"

#include <memory>

constexpr DWORD IOCTL_USBPRINT_VENDOR_SET_COMMAND = 0x00220038;
constexpr DWORD IOCTL_USBPRINT_VENDOR_GET_COMMAND = 0x0022003C;
constexpr DWORD IOCTL_PAR_QUERY_DEVICE_ID = 0x0016000C;

class CLangMon {
public:
    // Data bytes a set request may carry: the request travels in a 64-byte
    // buffer behind a 3-byte header.
    static constexpr DWORD MAX_SET_DATA = 61;

    // Talks through the channel; null: the attached USB printers.
    explicit CLangMon(std::unique_ptr<IUsbPrinterChannel> channel = nullptr);
    virtual ~CLangMon();
    CLangMon(const CLangMon&) = delete;
    CLangMon& operator=(const CLangMon&) = delete;

    // Opens the printer of this name for reading and writing; one still open
    // is closed first.
    BOOL Open(LPCTSTR printerName);
    void Close();
    // One request. Set: request and value with length data bytes (at most
    // MAX_SET_DATA; more are refused). Get: at most length reply bytes into
    // data. Device id: at most length identifier bytes into data. *returned
    // gets the bytes received (0 for a set request). FALSE on any failure.
    BOOL IoCtlPrinterData(DWORD code, BYTE request, WORD value, BYTE* data, DWORD length,
                          DWORD* returned);

private:
    std::unique_ptr<IUsbPrinterChannel> m_pChannel;
};
