/*
 * Forwards opening and closing to a printer-class channel, and turns the three device control
 * codes into the channel's vendor-set, vendor-get and device-id calls, reporting how many bytes
 * came back.
 */
#include "drivers/vek/LangMon.h"

#include "platform/usb/UsbPrinterDevice.h"

CLangMon::CLangMon(std::unique_ptr<IUsbPrinterChannel> channel)
    : m_pChannel(channel ? std::move(channel) : std::make_unique<CUsbPrinterDevice>()) {}

CLangMon::~CLangMon() = default;

BOOL CLangMon::Open(LPCTSTR printerName) {
    return m_pChannel->Open(printerName);
}

void CLangMon::Close() {
    m_pChannel->Close();
}

BOOL CLangMon::IoCtlPrinterData(DWORD code, BYTE request, WORD value, BYTE* data, DWORD length,
                                DWORD* returned) {
    DWORD received = 0;
    BOOL ok = FALSE;
    switch (code) {
    case IOCTL_USBPRINT_VENDOR_SET_COMMAND:
        // A set request longer than MAX_SET_DATA is refused before it reaches the channel, and
        // received stays 0 for every set request.
        ok = length <= MAX_SET_DATA && m_pChannel->VendorSet(request, value, data, length);
        break;
    case IOCTL_USBPRINT_VENDOR_GET_COMMAND:
        ok = m_pChannel->VendorGet(request, value, data, length, &received);
        break;
    case IOCTL_PAR_QUERY_DEVICE_ID:
        ok = m_pChannel->GetDeviceId(data, length, &received);
        break;
    default:
        break;
    }
    if (returned != nullptr)
        *returned = ok ? received : 0;
    return ok;
}
