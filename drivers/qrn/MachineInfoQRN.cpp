/*
 * Builds the machine record from the connected machine's own answers. With Shift and Ctrl held,
 * Load returns the model's stored library. Otherwise, after reading the simulated model's library,
 * it opens the port if needed, lets QueryMachine ask the questions, and closes the port only if it
 * opened it. QueryMachine stops at the first failure, so a record comes only from a complete set
 * of answers.
 */
#include "drivers/qrn/MachineInfoQRN.h"

#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/system/KeyState.h"
#include "stringids/QRNDrvStringIds.h"

#include <cstring>
#include <memory>
#include <vector>

bool IsUsableQRNMode(const tagSCANMODEINFO& mode) {
    // The ranges test enum values, so any value numbered from RECTSCAN to POINTSCAN, or from
    // RECTANGULAR to PLANAR, passes.
    if (mode.ScanMode < RECTSCAN || mode.ScanMode > POINTSCAN)
        return false;
    for (int axis = 0; axis < 2; ++axis) {
        if (mode.CoordSys[axis] < RECTANGULAR || mode.CoordSys[axis] > PLANAR)
            return false;
        if (mode.CoordSys[axis] == PLANAR && mode.SensorToTargetPlaneLength <= 0)
            return false;
    }
    for (int resolution : mode.Resolution) {
        if (resolution <= 0)
            return false;
    }
    return true;
}

BOOL CMachineInfoQRN::IsLibraryOnlyKeyHeld() {
    return GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0;
}

BOOL CMachineInfoQRN::IsACKeyHeld() {
    return GetKeyState('F') < 0;
}

BOOL CMachineInfoQRN::IsACModel(LPCTSTR model) {
    const size_t length = model != nullptr ? std::strlen(model) : 0;
    // A null or empty name leaves the F key alone to decide.
    return (length > 0 && model[length - 1] == 'F') || IsACKeyHeld();
}

BOOL CMachineInfoQRN::QueryScanModeInfo(CFirmCmdQRN& cmd, LPCTSTR model, int mode,
                                        tagSCANMODEINFO& record) {
    if (!cmd.QueryScanModeInfo(mode, record))
        return FALSE;
    // The model comparison is exact and case-sensitive.
    if (model != nullptr && std::strcmp(model, FIXED_PITCH_MODEL) == 0)
        record.RotMaxPitch = FIXED_ROT_MAX_PITCH;
    return TRUE;
}

tagMACHINEINFO* CMachineInfoQRN::Load(LPCTSTR model) {
    if (IsLibraryOnlyKeyHeld())
        return ReadMachineLibrary(model);
    const CString simulated = LoadStringResource(IDS_QRN_SIMULATED_MODEL);
    if (ReadMachineLibrary(simulated) == nullptr || m_pPort == nullptr)
        return nullptr;
    const bool wasOpen = m_pPort->IsOpen();
    if (!wasOpen && !m_pPort->Open())
        return nullptr;
    CFirmCmdQRN cmd(m_pPort);
    tagMACHINEINFO* machine = QueryMachine(cmd, model);
    if (!wasOpen)
        m_pPort->Close();
    if (machine != nullptr)
        KeepMachine(machine);
    return machine;
}

tagMACHINEINFO* CMachineInfoQRN::QueryMachine(CFirmCmdQRN& cmd, LPCTSTR model) {
    unsigned status = 0;
    if (cmd.GetStatus(status) != CFirmCmdQRN::STATUS_READ)
        return nullptr;
    // Ignored bits are cleared before the busy test, so they never make the machine count as busy.
    status &= ~static_cast<unsigned>(QRN_STATUS_IGNORED);
    if (status & QRN_STATUS_BUSY)
        return nullptr;

    int caps[4];
    int packetInfo[3];
    int count = 0;
    // Each question is asked only after the previous one succeeded. The mode count must be from 1
    // to MAX_SCAN_MODES.
    if (!cmd.QueryDevCap(caps) || !cmd.QueryPacketInfo(packetInfo) ||
        !cmd.QueryScanModeCount(count) || count <= 0 || count > MAX_SCAN_MODES)
        return nullptr;
    std::vector<tagSCANMODEINFO> modes(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        tagSCANMODEINFO& mode = modes[static_cast<size_t>(i)];
        if (!QueryScanModeInfo(cmd, model, i, mode) || !IsUsableQRNMode(mode))
            return nullptr;
    }
    // The A/C unit is read once into mode 0, needing positive steps per turn on both axes, then
    // copied into every mode. Modes with no rotary axis get the A/C rotate axis.
    if (IsACModel(model) && (status & QRN_STATUS_AC_UNIT)) {
        if (!cmd.QueryACUnitInfo(modes[0]) || modes[0].ACUnit[AC_A_STEPS_PER_TURN] <= 0 ||
            modes[0].ACUnit[AC_C_STEPS_PER_TURN] <= 0)
            return nullptr;
        for (tagSCANMODEINFO& mode : modes) {
            std::memcpy(mode.ACUnit, modes[0].ACUnit, sizeof mode.ACUnit);
            if (mode.CoordSys[0] != ROTARY && mode.CoordSys[1] != ROTARY)
                mode.RotateAxis = ROTATE_AXIS_AC;
        }
    }

    // The list stays owned by the unique_ptr until the record takes it at the end.
    auto array = std::make_unique<CScanModeInfoArray>();
    for (const tagSCANMODEINFO& mode : modes) {
        auto* info = new CScanModeInfo;
        info->Set(mode);
        array->Add(info);
    }
    auto* machine = new tagMACHINEINFO{};
    machine->nSize = RecordSize(count);
    machine->CanGetStatus = caps[0];
    machine->CanGetSensorPos = caps[1];
    machine->CanGetSetViewStat = caps[2];
    machine->CanGetSetProofData = caps[3];
    machine->nReserved = packetInfo[0];
    machine->PacketSize = packetInfo[1];
    machine->ComBaudRate = packetInfo[2];
    machine->pScanModes = array.release();
    return machine;
}
