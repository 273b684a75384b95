// Root of a driver library's driver object: the library version, the unit
// flag, the port and the firmware-version reader.
#pragma once

#include "contracts/driver/DrvRecords.h"
#include "drivers/framework/IOPort.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"
#include "platform/core/threads/WaitableObject.h"

#include <cstdint>
#include <mutex>

class CQ3DIDrv {
public:
    CQ3DIDrv() = default;
    virtual ~CQ3DIDrv();
    CQ3DIDrv(const CQ3DIDrv&) = delete;
    CQ3DIDrv& operator=(const CQ3DIDrv&) = delete;

    // The library's version a x 100 + b x 10 + c of its "a, b, c, d" file
    // version; 0 (asked again next time) when it cannot be read.
    virtual int GetDrvVersion();
    virtual BOOL IsMeasureSI() { return m_bMeasureSI; }
    virtual void SetMeasureSI(BOOL bSI) { m_bMeasureSI = bSI; }
    // Port operations; 0 while there is no port.
    virtual int GetIOPortName(char* buffer, int len, int* count);
    virtual BOOL SelectIOPort(LPCTSTR name);
    virtual BOOL GetIOPortState(tagIOPORT_SETTINGS* settings);
    virtual BOOL SetIOPortState(const tagIOPORT_SETTINGS* settings);
    virtual BOOL Open();
    virtual BOOL Close();
    // Starts the one firmware reader: it writes "F;" and hands the answer (or
    // NULL) to cb once. 0 when a reader runs or the port cannot be opened.
    virtual BOOL BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user);
    // Aborts a running reader and waits for it, pumping messages; closes the
    // port when a Begin had to open it and returns that result, else 0.
    virtual BOOL EndGetFirmVersion();

protected:
    // The FileVersion ("a, b, c, d") of the library's version record, empty when none.
    virtual CString GetFileVersionText();
    BOOL IsFirmReaderRunning();

    IIOPort* m_pPort = nullptr; // owned
    int m_nDrvVersion = 0;
    BOOL m_bMeasureSI = TRUE;
    BOOL m_bOpenedByBegin = FALSE;

private:
    std::mutex m_FirmReaderMutex;
    HANDLE m_hFirmReader = nullptr;
};
