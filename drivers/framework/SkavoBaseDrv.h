// The driver object behind the common exports: everything of a driver that
// does not depend on the device family. A family fills in the factories and
// the scan start.
#pragma once

#include "drivers/framework/FirmCmdBase.h"
#include "drivers/framework/FirmVersion.h"
#include "drivers/framework/MachineInfo.h"
#include "drivers/framework/Q3DIDrv.h"
#include "drivers/framework/ScanParam.h"

#include <memory>
#include <mutex>

// One scan-parameter object per scan mode, in mode order; owns its elements.
class CScanParamArray : public CTypedPtrArray<CPtrArray, CScanParam*> {
public:
    CScanParamArray() = default;
    CScanParamArray(const CScanParamArray&) = delete;
    CScanParamArray& operator=(const CScanParamArray&) = delete;
    ~CScanParamArray();
};

class CSkavoBaseDrv : public CQ3DIDrv {
public:
    static constexpr int SIMULATED_VERSION = 100;

    CSkavoBaseDrv() = default;
    ~CSkavoBaseDrv() override;

    int GetIOPortName(char* buffer, int len, int* count) override;
    BOOL SelectIOPort(LPCTSTR name) override;
    BOOL GetIOPortState(tagIOPORT_SETTINGS* settings) override;
    BOOL SetIOPortState(const tagIOPORT_SETTINGS* settings) override;
    BOOL BeginGetFirmVersion(FIRMVERSIONPROC cb, intptr_t user) override;

    // The firmware text "V<version> <model>". With buffer NULL and len 0 the
    // cached answer is forgotten first. Asks the machine when nothing is
    // cached (Shift and Ctrl held: the built-in simulated machine, no port
    // traffic). Without a buffer: the text length + 1; with one: copies
    // min(len, length + 1) bytes and returns that count; 0 without an answer
    // within timeoutMs.
    virtual int GetFirmVersion(char* buffer, int len, int timeoutMs);
    // Keeps the callbacks, puts a new command object in place, reads the
    // firmware text (5000 ms), loads the model's machine library into a new
    // machine object and builds one default scan-parameter object per mode.
    // 1 on success; on failure 0, the new command object kept (the machine
    // can still be asked) and the other objects of the previous
    // initialisation as they were.
    virtual BOOL InitSkavo(const tagDRV_CALLBACKS* callbacks);
    virtual int ShowScanParamDialog(int mode) = 0;
    virtual int GetNumberOfScanModes();
    // The mode's converted record: without a buffer 152; else copies
    // min(len, 152) bytes and returns that count. 0 for a mode out of range.
    virtual int GetScanModeInfo(int mode, tagSCANMODEINFO* buffer, unsigned len);
    // The size of the mode's block, copying min(len, size) bytes into a given
    // buffer. 0 for a mode out of range.
    virtual int GetScanParam(int mode, tagSCAN_PARAM* buffer, unsigned len);
    // Replaces the mode's block (line counts recomputed) and makes the mode
    // current; 0 for a mode out of range or a malformed block.
    virtual BOOL SetScanParam(int mode, const tagSCAN_PARAM* block);
    virtual BOOL GetScanDataResolution(int mode, int xyz[3]) = 0;
    // Sets the block when given, clips the mode's areas to the machine
    // limits, makes the mode current, frees the queued lines and starts the
    // family's scan with the callbacks (NULL: those kept by InitSkavo). 1 at
    // once; 0 for a mode without scan parameters.
    virtual BOOL DoScanning(int mode, const tagDRV_CALLBACKS* callbacks,
                            const tagSCAN_PARAM* block);
    // Cancels the machine, sets the abort flag, and when a scan runs signals
    // it, aborts the port reading and waits (pumping messages) for its end; 1.
    virtual BOOL StopScanning();
    virtual int GetScanData(tagPOINT3D* buffer, int maxPoints);
    // The oldest queued line: 0 when none; else its point count x 12. With a
    // buffer, x, y, z of at most maxPoints points are copied and the line is
    // removed; without, it stays queued.
    virtual int GetRawScanData(tagPOINT3D* buffer, int maxPoints);
    virtual BOOL SetViewStat(int on);
    virtual BOOL MoveSensor(int mode, const int xyz[3]);
    // Asks the program for the memory a raster needs; 0 without a callback.
    virtual BOOL EstimateMemory(tagMEM_ESTIMATE* estimate);

    virtual IIOPort* CreateIOPort() = 0;
    virtual CMachineInfoBase* CreateMachineInfo() = 0;
    virtual CFirmCmdBase* CreateFirmCmd(IIOPort* port) = 0;
    virtual CScanParam* CreateScanParam(CScanModeInfo* mode) = 0;
    virtual BOOL StartScan(int mode, const tagDRV_CALLBACKS* callbacks, CScanParam* param) = 0;

    // The model name of the cached firmware answer; empty when none.
    CString GetModelName();
    // A copy of the cached firmware answer; FALSE when there is none.
    BOOL GetFirmVersionRecord(CFirmVersion* record);
    int GetCurrentMode() const { return m_nCurMode; }
    const tagDRV_CALLBACKS& GetCallbacks() const { return m_Callbacks; }
    CScanParam* GetScanParamObject(int mode);
    IIOPort* GetPort() { return m_pPort; }

protected:
    // TRUE when the user holds the keys that choose the built-in simulated
    // machine (Shift and Ctrl).
    virtual BOOL IsSimulatedMachineKeyHeld();
    // The model name of the family's built-in simulated machine, from the
    // family library's string table.
    virtual CString GetSimulatedModelName() = 0;
    IIOPort* CreatePortIfNone();
    BOOL IsValidMode(int mode) const;
    // Makes the record the cached firmware answer (a family's own simulated
    // machines).
    void SetFirmVersionRecord(const CFirmVersion& record);

    CFirmCmdBase* m_pFirmCmd = nullptr;
    CMachineInfoBase* m_pMachineInfo = nullptr;
    std::unique_ptr<CFirmVersion> m_pFirmVersion;
    CScanModeInfoArray* m_pScanModes = nullptr; // owned by the machine record
    CScanParamArray* m_pScanParams = nullptr;
    int m_nCurMode = 0;
    tagDRV_CALLBACKS m_Callbacks = {};

private:
    std::unique_ptr<CFirmVersion> AskFirmVersion(int timeoutMs);
    std::mutex m_FirmVersionMutex;
};
