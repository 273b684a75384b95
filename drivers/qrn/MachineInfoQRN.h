// The machine record of a family-QRN machine: the machine describes itself.
// Starting from the built-in library of the simulated machine "QRN-0", the
// capability flags, packet info and scan modes are replaced by the
// machine's answers ("OB%d;", "OJ;", "ON;", "OM%d;" and, for A/C-axis
// machines, "@MI;").
#pragma once

#include "drivers/framework/IOPort.h"
#include "drivers/framework/MachineInfo.h"

class CFirmCmdQRN;

class CMachineInfoQRN : public CMachineInfoBase {
public:
    // The model whose scan modes always have this RotMaxPitch.
    static constexpr const char* FIXED_PITCH_MODEL = "QRN-520";
    static constexpr int FIXED_ROT_MAX_PITCH = 300;

    // The port is not owned.
    explicit CMachineInfoQRN(IIOPort* port) : m_pPort(port) {}

    // The record of the connected machine (kept as this object's record), or
    // null when the port cannot be opened, the machine is busy, a question
    // fails or the answers describe no usable machine (no modes, or more
    // than MAX_SCAN_MODES, a mode without resolutions, a planar mode
    // without its distance). With Shift and Ctrl held: the machine library
    // of the model, without any question to the machine.
    tagMACHINEINFO* Load(LPCTSTR model) override;

    // "OM%d;" into the record; RotMaxPitch 300 for "QRN-520". 1 or 0.
    virtual BOOL QueryScanModeInfo(CFirmCmdQRN& cmd, LPCTSTR model, int mode,
                                   tagSCANMODEINFO& record);

    // A model has the A/C-axis unit when its name ends in 'F' or the F key
    // is held down.
    BOOL IsACModel(LPCTSTR model);

protected:
    // TRUE while Shift and Ctrl are held.
    virtual BOOL IsLibraryOnlyKeyHeld();
    virtual BOOL IsACKeyHeld();

private:
    tagMACHINEINFO* QueryMachine(CFirmCmdQRN& cmd, LPCTSTR model);

    IIOPort* m_pPort;
};

// FALSE for a mode record a driver cannot work with: an unknown scan mode
// or coordinate system, a resolution not above 0, or a planar axis without
// a sensor distance.
bool IsUsableQRNMode(const tagSCANMODEINFO& mode);
