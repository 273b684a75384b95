// The serial port of a family-QRN machine: the framework's packet port with
// the family's packet reader. Its ReadByte gives -1 on a time-out, and
// reports a machine that stopped answering in the middle of a pass once, as
// a user abort.
#pragma once

#include "drivers/framework/IOPortSkavoBase.h"

#include <atomic>

class CCommWatchParamQRN : public CCommWatchParamSkavo {
public:
    std::atomic<int>* m_pUserAbort = nullptr; // the port's user-abort flag
};

class CIOPortQRN : public CIOPortSkavoBase {
public:
    // The packet info the machine starts with and goes back to after a scan.
    static constexpr int PLAIN_PACKET_INFO[3] = {0, 50, 9600};

    ~CIOPortQRN() override;

    // The next byte, -1 when none came within the read time-out. Throws
    // CAbortIOPortException*: PORT_CLOSED on a closed port, READ_ABORTED when
    // the reading was aborted, USER_ABORT (after "Scanning was interrupted.",
    // the flag cleared) when the packet reader gave up on a silent machine.
    int ReadByte() override;
    int ReadByteWithin(DWORD timeoutMs) override;
    CFirmCmdBase* CreateFirmCmd() override;
    COMMWATCHPROC GetWatchThreadProc() override { return &PacketReaderProc; }

    // Back to {0, 50, 9600} (SetPacketInfo).
    BOOL ResetPacketInfo();
    BOOL IsUserAbortSet() const { return m_nUserAbort != 0; }

    static void PacketReaderProc(CCommWatchParam* param);

protected:
    CCommWatchParam* CreateCommWatchParam() override;
    void InitCommWatchParam(CCommWatchParam* param) override;

private:
    std::atomic<int> m_nUserAbort{0};
};
