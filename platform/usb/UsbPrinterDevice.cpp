/*
 * Finds printer-class interfaces on attached USB devices through libusb, names each one from its
 * IEEE 1284 device identifier, and opens the one with a given name for control transfers.
 * ForEachPrinter walks the printer interfaces of every device, opening and claiming each one and
 * reading its identifier. ListUsbPrinterNames only collects the names and lets every handle go,
 * while Open keeps the first handle whose name matches. An open CUsbPrinterDevice owns its own
 * libusb context together with the claimed handle, and Close releases both; transfers fail until a
 * successful Open.
 */
#include "platform/usb/UsbPrinterDevice.h"

#include <libusb-1.0/libusb.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

constexpr unsigned kTransferTimeoutMs = 5000;
constexpr uint8_t kPrinterClass = 7;
constexpr uint8_t kGetDeviceIdRequest = 0;
constexpr int kDeviceIdMax = 1024;
// Request types: direction, class or vendor, addressed to the interface.
constexpr uint8_t kClassIn = 0xA1;
constexpr uint8_t kVendorOut = 0x41;
constexpr uint8_t kVendorIn = 0xC1;

// Where GET_DEVICE_ID is addressed: the interface number and alternate setting go into the
// request's index, and the zero-based configuration goes into its value.
struct PrinterInterface {
    int number = 0;
    int altSetting = 0;
    int configIndex = 0;
};

// The printer-class interfaces of the device's active configuration.
std::vector<PrinterInterface> PrinterInterfacesOf(libusb_device* device) {
    std::vector<PrinterInterface> found;
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0 || config == nullptr)
        return found;
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& itf = config->interface[i];
        // Only the first alternate setting with the printer class is taken, so each interface
        // number appears at most once.
        for (int a = 0; a < itf.num_altsetting; ++a) {
            const libusb_interface_descriptor& alt = itf.altsetting[a];
            if (alt.bInterfaceClass == kPrinterClass) {
                found.push_back({alt.bInterfaceNumber, alt.bAlternateSetting,
                                 std::max(0, config->bConfigurationValue - 1)});
                break;
            }
        }
    }
    libusb_free_config_descriptor(config);
    return found;
}

// The class request GET_DEVICE_ID: two big-endian length bytes (counting
// themselves), then the identifier. The length is trusted only as far as
// bytes arrived.
bool ReadDeviceId(libusb_device_handle* handle, const PrinterInterface& itf,
                  std::vector<BYTE>& id) {
    std::vector<BYTE> reply(kDeviceIdMax);
    int got = libusb_control_transfer(
        handle, kClassIn, kGetDeviceIdRequest, static_cast<uint16_t>(itf.configIndex),
        static_cast<uint16_t>((itf.number << 8) | itf.altSetting), reply.data(),
        static_cast<uint16_t>(reply.size()), kTransferTimeoutMs);
    // Fewer than two bytes leave no length header, which counts as failure.
    if (got < 2)
        return false;
    int length = (reply[0] << 8) | reply[1];
    // A header of 0x0020 with 100 bytes received keeps bytes 2 to 31, 30 in all. A header of 1 is
    // raised to 2 and gives an empty identifier. A header larger than got is cut down to got.
    length = std::clamp(length, 2, got);
    id.assign(reply.begin() + 2, reply.begin() + length);
    return true;
}

// Opens and claims every printer interface in turn and hands it with its name
// to visit; a visit that answers true keeps the handle (and the claim), which
// ends the walk. False when no visit kept a handle.
bool ForEachPrinter(libusb_context* context,
                    const std::function<bool(libusb_device_handle*, const PrinterInterface&,
                                             const std::string&)>& visit) {
    libusb_device** devices = nullptr;
    ssize_t count = libusb_get_device_list(context, &devices);
    if (count < 0)
        return false;
    bool kept = false;
    for (ssize_t d = 0; d < count && !kept; ++d) {
        for (const PrinterInterface& itf : PrinterInterfacesOf(devices[d])) {
            libusb_device_handle* handle = nullptr;
            // A device that cannot be opened has its remaining interfaces left untried.
            if (libusb_open(devices[d], &handle) != 0)
                break;
            // Lets libusb detach a kernel driver bound to the interface when it is claimed and
            // reattach it on release.
            libusb_set_auto_detach_kernel_driver(handle, 1);
            std::vector<BYTE> id;
            bool claimed = libusb_claim_interface(handle, itf.number) == 0;
            if (claimed && ReadDeviceId(handle, itf, id)) {
                std::string name = UsbPrinterNameFromDeviceId(std::string(id.begin(), id.end()));
                if (!name.empty() && visit(handle, itf, name)) {
                    kept = true;
                    break;
                }
            }
            if (claimed)
                libusb_release_interface(handle, itf.number);
            libusb_close(handle);
        }
    }
    // An open handle holds its own reference to its device, so unreferencing the list here leaves
    // a kept handle usable.
    libusb_free_device_list(devices, 1);
    return kept;
}

std::string Trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

} // namespace

std::string UsbPrinterNameFromDeviceId(const std::string& deviceId) {
    std::string maker;
    std::string model;
    size_t pos = 0;
    // "MFG:X;CMD:Y;MDL: Z 2 ;" gives maker X and model "Z 2", hence "X Z 2". Keys match
    // case-sensitively, pieces without a colon are skipped, and the first MFG or MANUFACTURER and
    // the first MDL or MODEL win.
    while (pos < deviceId.size()) {
        size_t end = deviceId.find(';', pos);
        if (end == std::string::npos)
            end = deviceId.size();
        std::string pair = deviceId.substr(pos, end - pos);
        pos = end + 1;
        size_t colon = pair.find(':');
        if (colon == std::string::npos)
            continue;
        std::string key = Trimmed(pair.substr(0, colon));
        std::string value = Trimmed(pair.substr(colon + 1));
        if ((key == "MFG" || key == "MANUFACTURER") && maker.empty())
            maker = value;
        else if ((key == "MDL" || key == "MODEL") && model.empty())
            model = value;
    }
    if (maker.empty() || model.empty())
        return {};
    return maker + " " + model;
}

std::vector<std::string> ListUsbPrinterNames() {
    std::vector<std::string> names;
    libusb_context* context = nullptr;
    if (libusb_init(&context) != 0)
        return names;
    ForEachPrinter(
        context, [&names](libusb_device_handle*, const PrinterInterface&, const std::string& name) {
            // Two attached printers with the same name appear only once, and Open then reaches the
            // first of them in bus order.
            if (std::find(names.begin(), names.end(), name) == names.end())
                names.push_back(name);
            // Returning false makes ForEachPrinter release and close every handle, so listing
            // leaves no device claimed.
            return false;
        });
    libusb_exit(context);
    return names;
}

CUsbPrinterDevice::CUsbPrinterDevice() = default;

CUsbPrinterDevice::~CUsbPrinterDevice() {
    Close();
}

// A successful Open keeps m_pContext and m_pHandle alive until Close; on failure both are cleaned
// up and IsOpen stays FALSE.
BOOL CUsbPrinterDevice::Open(LPCTSTR name) {
    Close();
    if (name == nullptr || libusb_init(&m_pContext) != 0) {
        m_pContext = nullptr;
        return FALSE;
    }
    const std::string wanted(name);
    bool found =
        ForEachPrinter(m_pContext, [&](libusb_device_handle* handle, const PrinterInterface& itf,
                                       const std::string& listed) {
            if (listed != wanted)
                return false;
            // Returning true makes ForEachPrinter hand over the still-claimed handle, which Close
            // releases later.
            m_pHandle = handle;
            m_nInterface = itf.number;
            m_nAltSetting = itf.altSetting;
            m_nConfigIndex = itf.configIndex;
            return true;
        });
    if (!found) {
        Close();
        return FALSE;
    }
    return TRUE;
}

void CUsbPrinterDevice::Close() {
    if (m_pHandle != nullptr) {
        libusb_release_interface(m_pHandle, m_nInterface);
        libusb_close(m_pHandle);
        m_pHandle = nullptr;
    }
    m_nInterface = -1;
    if (m_pContext != nullptr) {
        libusb_exit(m_pContext);
        m_pContext = nullptr;
    }
}

BOOL CUsbPrinterDevice::VendorSet(BYTE request, WORD value, const BYTE* data, DWORD length) {
    // A control transfer's length is 16 bits, so longer buffers are refused before the cast below.
    if (m_pHandle == nullptr || length > 0xFFFF || (data == nullptr && length != 0))
        return FALSE;
    // libusb takes a writable buffer even for host-to-device transfers.
    std::vector<BYTE> copy(data, data + length);
    int sent = libusb_control_transfer(m_pHandle, kVendorOut, request, value,
                                       static_cast<uint16_t>(m_nInterface), copy.data(),
                                       static_cast<uint16_t>(length), kTransferTimeoutMs);
    // A short transfer counts as failure, and libusb's negative error codes never equal length.
    return sent == static_cast<int>(length);
}

BOOL CUsbPrinterDevice::VendorGet(BYTE request, WORD value, BYTE* data, DWORD length,
                                  DWORD* returned) {
    if (returned != nullptr)
        *returned = 0;
    if (m_pHandle == nullptr || length > 0xFFFF || (data == nullptr && length != 0))
        return FALSE;
    int got = libusb_control_transfer(m_pHandle, kVendorIn, request, value,
                                      static_cast<uint16_t>(m_nInterface), data,
                                      static_cast<uint16_t>(length), kTransferTimeoutMs);
    // A short read still counts as success; *returned tells how many bytes arrived.
    if (got < 0)
        return FALSE;
    if (returned != nullptr)
        *returned = static_cast<DWORD>(got);
    return TRUE;
}

// Each call asks the device again instead of keeping an earlier answer; an identifier longer than
// size is cut to size bytes without failing.
BOOL CUsbPrinterDevice::GetDeviceId(BYTE* buffer, DWORD size, DWORD* returned) {
    if (returned != nullptr)
        *returned = 0;
    if (m_pHandle == nullptr || buffer == nullptr)
        return FALSE;
    std::vector<BYTE> id;
    PrinterInterface itf{m_nInterface, m_nAltSetting, m_nConfigIndex};
    if (!ReadDeviceId(m_pHandle, itf, id))
        return FALSE;
    DWORD copied = std::min<DWORD>(size, static_cast<DWORD>(id.size()));
    std::memcpy(buffer, id.data(), copied);
    if (returned != nullptr)
        *returned = copied;
    return TRUE;
}
