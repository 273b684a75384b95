// What a connected machine can do, read from its machine library: the
// library built into the driver library under the model's name, else the
// file "<model>.lib" beside the driver library.
#pragma once

#include "drivers/framework/ScanModeInfo.h"
#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

#include <cstdint>

class CFileIO;

struct tagMACHINEINFO {
    int32_t nSize; // 80 x modes - 44, at least the record's own size
    int32_t CanGetStatus;
    int32_t CanGetSensorPos;
    int32_t CanGetSetViewStat;
    int32_t CanGetSetProofData;
    int32_t nReserved; // 0; the packet info starts here
    int32_t PacketSize;
    int32_t ComBaudRate;
    CScanModeInfoArray* pScanModes; // owned by the record's owner
};

// The packet info {reserved, PacketSize, ComBaudRate} the ports take.
void GetPacketInfo(const tagMACHINEINFO& machine, int info[3]);

class CMachineInfoBase {
public:
    // Largest number of scan modes a machine library may declare.
    static constexpr int MAX_SCAN_MODES = 64;
    // First line of every machine library.
    static constexpr const char* LIBRARY_MAGIC = "SKAVODRV Machine Library";

    CMachineInfoBase() = default;
    virtual ~CMachineInfoBase();
    CMachineInfoBase(const CMachineInfoBase&) = delete;
    CMachineInfoBase& operator=(const CMachineInfoBase&) = delete;

    virtual tagMACHINEINFO* Load(LPCTSTR model) = 0;

    // Reads the model's machine library into a new record, kept in place of
    // the previous one. Null when the model name is not a plain file name
    // (letters, digits, '_', '.', '-'), the library is missing (a file that
    // cannot be opened is reported to the user), its first line is wrong, or
    // it lacks a mode's keys or has a number of modes outside 1..64.
    tagMACHINEINFO* ReadMachineLibrary(LPCTSTR model);
    tagMACHINEINFO* GetMachine() const { return m_pMachine; }

    static BOOL IsValidModelName(LPCTSTR model);
    // nSize of the record of a machine with that many modes: 80 x modes - 44,
    // at least the record's own size.
    static int RecordSize(int modes);

protected:
    // The folder of the machine library files: the driver library's own.
    virtual CString GetLibraryFolder();
    // Makes the record (and its mode array) the object's own, in place of
    // the previous one.
    void KeepMachine(tagMACHINEINFO* machine);

private:
    void FreeMachine();
    tagMACHINEINFO* ReadRecord(CFileIO& reader);

    tagMACHINEINFO* m_pMachine = nullptr;
};
