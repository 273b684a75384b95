// The command set of a family-QRN machine: ASCII commands written whole to
// the port, questions whose short replies end in ';', the status word, and
// the set-up of one scan pass (mode, window, pitch, direction and, for a
// real pass, the turntable or A/C-axis position) from one scan area.
#pragma once

#include "drivers/framework/FirmCmdBase.h"
#include "drivers/framework/IOPort.h"

class CFirmCmdQRN : public CFirmCmdBase {
public:
    // Results of GetStatus and QueryACUnitBusy.
    enum { STATUS_READ = 0, STATUS_READ_FAILED = 1, STATUS_NO_REPLY = 2, STATUS_PORT_CLOSED = -1 };
    // Values of the mode records the machine answers to "OM%d;".
    static constexpr int MODE_REPLY_VALUES = 24;
    // Values of the A/C-axis unit the machine answers to "@MI;".
    static constexpr int AC_UNIT_REPLY_VALUES = 14;

    // The port is not owned; the object never opens or closes it.
    explicit CFirmCmdQRN(IIOPort* port) : m_pPort(port) {}

    // SetupPass(area, mode, nMode, TRUE); the model is not used.
    BOOL SetupArea(const tagSCAN_AREA* area, const tagSCANMODEINFO* mode, const char* model,
                   int nMode) override;
    BOOL StartScan() override;                                 // "BS;"
    BOOL Cancel() override;                                    // ESC C
    BOOL SetViewStat(int state) override;                      // ESC V; the state is not sent
    BOOL MoveSensor(const int xyz[3], BOOL absolute) override; // "ZZx,y,z;" or "ZRx,y,z;"
    BOOL AckPacket() override;                                 // ESC G
    BOOL NakPacket() override;                                 // ESC D
    // "IW2,x1,y1,z1,x2,y2,z2;" through SendAndWait; a single corner is sent
    // twice, FALSE without a corner.
    BOOL SetScanWindow(int nCorners, const int corners[6], const tagSCANMODEINFO* mode,
                       const char* model) override;
    BOOL SetPitch(const int pitch[2]) override;     // "PTx,y;" through SendAndWait
    BOOL SetScanDirection(int nDirection) override; // "SD%d;" through SendAndWait
    // Sets up one pass over the area: mode, window (planar axes as angles),
    // pitch and direction, and with bReal the turntable or A/C-axis position.
    // 1 done, 0 failed.
    virtual BOOL SetupPass(const tagSCAN_AREA* area, const tagSCANMODEINFO* mode, int nMode,
                           BOOL bReal);

    BOOL SelectScanMode(int nMode); // "AC%d;" through SendAndWait
    // "RO0|1,index,0;" through SendAndWait for kind 1 or 2; kind 0 sends
    // nothing and succeeds.
    BOOL RotateTable(int kind, int index);
    // "@AA%d;@AC%d;" of the angles the A and C axes return to; always 1.
    BOOL SetACAngles(const tagSCANMODEINFO* mode);
    // "PCreserved,PacketSize,ComBaudRate;" of the info, or "PC0,50,9600;"
    // without; always 1.
    BOOL SetCommParam(const int packetInfo[3]);

    // Questions: 1 with the answer stored, 0 on failure.
    BOOL QueryDevCap(int caps[4]);       // "OB0;" .. "OB3;"
    BOOL QueryPacketInfo(int info[3]);   // "OJ;": reserved, PacketSize, ComBaudRate
    BOOL QueryScanModeCount(int& count); // "ON;"
    // "OM%d;": 24 numbers into the record (zeroed first); MinPitch 1, 1.
    BOOL QueryScanModeInfo(int nMode, tagSCANMODEINFO& mode);
    // "@MI;": exactly 14 numbers into the record's ACUnit; nothing stored
    // on failure.
    BOOL QueryACUnitInfo(tagSCANMODEINFO& mode);
    BOOL QueryEstimatedTime(int& seconds); // "OY;"; 0 seconds on failure

    // ESC S: the status word. STATUS_READ with the value stored, the read
    // failing (value 0), no reply in time (value 0), or a closed port (value
    // untouched, nothing sent). A reply without a number reads as all bits
    // set. With Shift and Ctrl held: STATUS_READ and 0 without port traffic.
    int GetStatus(unsigned& status);
    // "@MS;": non-zero while an A/C motor moves; results as GetStatus.
    int QueryACUnitBusy(int& busy);

    // Writes the text whole; FALSE when it did not all go out.
    BOOL Send(const char* text);
    IIOPort* GetPort() const { return m_pPort; }

protected:
    // TRUE while Shift and Ctrl are held: no status is read from the
    // machine then.
    virtual BOOL IsStatusBypassKeyHeld();

private:
    // A question with one number in its reply.
    BOOL QueryNumber(const char* command, int& value);
    // A question answered by a status-like number: the results of GetStatus.
    int QueryStatusWord(const char* command, int& value);

    IIOPort* m_pPort;
};
