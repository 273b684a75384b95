/*
 * Reads a machine's library record. When a USB head is attached, it opens the head through the
 * port's printer name and writes the head's travel limits and x and y resolution into the first
 * scan mode. For two models it also raises the lowest height, then closes the head.
 */
#include "drivers/vek/MachineInfoVEKUsb.h"

#include "drivers/framework/ScanModeInfo.h"

#include <cstring>

namespace {

// Models whose lowest usable height is 32.4 mm above the travel minimum.
bool HasRaisedFloor(LPCTSTR model) {
    return std::strcmp(model, "TWM-80") == 0 || std::strcmp(model, "KB-90") == 0;
}

constexpr int kHardClipZ1 = 2;

} // namespace

CString UsbPrinterNameOf(IIOPort* port) {
    tagIOPORT_SETTINGS settings = {};
    settings.nSize = sizeof(settings);
    if (port == nullptr || !port->GetState(&settings))
        return CString();
    // Terminated here in case the port filled the whole name buffer.
    settings.szPortName[IOPORT_NAME_SIZE - 1] = 0;
    return CString(settings.szPortName);
}

tagMACHINEINFO* CMachineInfoVEKUsb::Load(LPCTSTR model) {
    tagMACHINEINFO* machine = ReadMachineLibrary(model);
    if (machine == nullptr || m_pHead == nullptr || machine->pScanModes == nullptr ||
        machine->pScanModes->GetSize() == 0)
        return machine;
    // Without a head, scan modes or a printer that opens, the record is returned as the library
    // gave it.
    if (!m_pHead->Open(UsbPrinterNameOf(m_pPort)))
        return machine;
    CScanModeInfo* first = machine->pScanModes->GetAt(0);
    _tagKB90POINT origin, range, resolution;
    if (m_pHead->GetDeviceInfo(&origin, &range, &resolution)) {
        tagSCANMODEINFO record = first->GetRead();
        const int32_t clip[6] = {origin.x, origin.y, origin.z, range.x, range.y, range.z};
        std::memcpy(record.HardClip, clip, sizeof(clip));
        record.Resolution[0] = resolution.x;
        record.Resolution[1] = resolution.y;
        first->Set(record);
    }
    if (HasRaisedFloor(model)) {
        // 32.4 mm is 324/254 inch, so a z resolution of 300 gives 97200 / 254 ≈ 382.7, rounded to
        // 383. This is set even when the device info could not be read.
        const long double z1 = 324.0L * first->GetConverted().Resolution[2] / 254.0L;
        first->SetConvertedHardClip(kHardClipZ1, RoundHalfAway(z1));
    }
    m_pHead->Close();
    return machine;
}
