// Serial port of the scanners' packet protocol: the machine's packet info,
// a packet-mode reader that a family supplies, and the acknowledge object
// through which that reader answers packets.
#pragma once

#include "drivers/framework/FirmCmdBase.h"
#include "drivers/framework/SerialIOPort.h"

class CIOPortSkavoBase : public CSerialIOPort {
public:
    ~CIOPortSkavoBase() override;

    BOOL Close() override;

    // The family's command set on this port (used as the acknowledge object).
    virtual CFirmCmdBase* CreateFirmCmd() = 0;
    // The family's packet watcher.
    virtual COMMWATCHPROC GetWatchThreadProc() = 0;

    // Restarts the reader of an open port: the packet watcher in packet mode,
    // else the plain reader. FALSE when the port is not open or the thread
    // cannot start (the port is then closed).
    BOOL StartReader(BOOL packetMode);
    // Keeps {reserved, PacketSize, ComBaudRate}, takes ComBaudRate as the baud
    // rate and reopens a port that was open. FALSE when that reopening fails.
    BOOL SetPacketInfo(const int info[3]);
    const int* GetPacketInfo() const { return m_PacketInfo; }
    // Four bytes, the first the lowest; -1 results are waited over.
    unsigned ReadDword();

protected:
    CCommWatchParam* CreateCommWatchParam() override;
    void InitCommWatchParam(CCommWatchParam* param) override;
    // The acknowledge object of the packet watcher; null before the first
    // packet-mode reader and after Close.
    CFirmCmdBase* GetAckNak() const { return m_pAckNak; }

private:
    int m_PacketInfo[3] = {0, 0, 0};
    CFirmCmdBase* m_pAckNak = nullptr;
};
