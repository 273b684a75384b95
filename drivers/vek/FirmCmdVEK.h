// The family-VEK command set: short ASCII commands, each a capital letter,
// decimal arguments separated by commas and a closing ';'. A command succeeds
// when all of its bytes were written.
#pragma once

#include "drivers/framework/FirmCmdBase.h"
#include "drivers/framework/IOPort.h"
#include "platform/core/strings/String.h"

class CFirmCmdVEK : public CFirmCmdBase {
public:
    // Model whose Z commands take absolute heights.
    static constexpr const char* ABSOLUTE_Z_MODEL = "VEK-7";
    // How long QuerySensorPos waits for the machine's reply.
    static constexpr DWORD SENSOR_POS_TIMEOUT_MS = 5000;

    explicit CFirmCmdVEK(IIOPort* port) : m_pPort(port) {}

    // The height the machine takes for z: relative to the mode's lowest
    // height (HardClip z1 of the record as read), absolute for VEK-7.
    static int MachineZ(int z, const tagSCANMODEINFO* mode, const char* model);

    // "W", "Z", "X;Y" and "D" for one area, in this order; stops at the first
    // command that fails.
    BOOL SetupArea(const tagSCAN_AREA* area, const tagSCANMODEINFO* mode, const char* model,
                   int nMode) override;
    BOOL StartScan() override; // "S;"
    // "C;"; no answer to a packet of the running packet watcher follows it.
    BOOL Cancel() override;
    BOOL SetViewStat(int state) override;                  // "V;" (the state is not sent)
    BOOL MoveSensor(const int xyz[3], BOOL send) override; // "Z%d;M%d,%d;"
    BOOL AckPacket() override;                             // "O;", unless a cancel went out
    BOOL NakPacket() override;                             // "N;", unless a cancel went out
    // corners: x1, y1, z1, x2, y2, z2. One corner sends the window x1,y1,x1,y1,
    // two corners x1,y1,x2,y2; then the Z of z1. Other counts: nothing, 0.
    BOOL SetScanWindow(int nCorners, const int corners[6], const tagSCANMODEINFO* mode,
                       const char* model) override;
    BOOL SetPitch(const int pitch[2]) override; // "X%d;Y%d;"
    BOOL SetScanDirection(int) override { return TRUE; }

    // "Z%d;" with z relative to the mode's lowest height (absolute for VEK-7).
    BOOL SetScanZ(int z, const tagSCANMODEINFO* mode, const char* model);
    BOOL SetDraft(BOOL draft);       // "D1;" or "D0;"
    BOOL SetAutoArea(BOOL autoArea); // "B1;" or "B0;"
    // SetScanZ(z), then "H%d,%d;" with x, y.
    BOOL SetZUpperLimit(const int xy[2], int z, const tagSCANMODEINFO* mode, const char* model);
    // "P%d,%d,%d,%d;" traces the rectangle x1, y1, x2, y2; NULL sends "U;".
    BOOL IdentifyRect(const int rect[4]);
    // Asks "A;" and reads the reply "x,y,z" up to ';' (5000 ms at most).
    BOOL QuerySensorPos(int xyz[3]);
    // The position in a reply, read as "%d,%d,%d" reads it; FALSE (xyz left
    // as it was) when a number is missing or one lies beyond an int's range.
    static BOOL ParseSensorPos(const char* reply, int xyz[3]);

private:
    BOOL Send(const CString& text);
    BOOL SendFormat(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));

    IIOPort* m_pPort; // not owned
};
