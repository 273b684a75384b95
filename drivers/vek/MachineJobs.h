// The machine actions that the handles of the 3D set-area previews start:
// measuring the Z-upper limit at the Z handle, and moving the sensor to an
// identify corner. Each runs on a worker thread, one of each kind at a time
// in the whole library; g_pZUpperJob and g_pIdentifyJob point to the running
// action's record from its start until its worker has ended (the dialogs
// refuse Scan and Cancel meanwhile). A worker's session with the machine,
// Open to Close, holds the library's machine-session lock, so that the two
// kinds never talk to the machine at the same time.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/WindowHandle.h"

#include <atomic>
#include <mutex>

class CVEKDrv;

// The message a finished Z-upper measurement posts to its dialog (WM_USER + 1).
constexpr UINT WM_ZUPPER_DONE = 0x401;

struct CZUpperJob {
    CVEKDrv* pDriver;
    HWND hDialog; // receives WM_ZUPPER_DONE; none when null
    int nMode;
    int x, y, z; // the Z handle's point and the area's z1, in steps
};

struct CIdentifyJob {
    CVEKDrv* pDriver;
    int nMode;
    int xyz[3]; // the corner, in steps
};

extern std::atomic<CZUpperJob*> g_pZUpperJob;
extern std::atomic<CIdentifyJob*> g_pIdentifyJob;

// Whether a Z-upper measurement or a sensor move started from a preview is
// still running.
bool IsMachineJobRunning();
// Waits up to timeoutMs until neither runs; true when none does.
bool WaitUntilNoMachineJob(DWORD timeoutMs);

// Starts the Z-upper measurement: Open, SetZUpperLimit(mode, x, y, z),
// Close, then WM_ZUPPER_DONE to the dialog. FALSE when one is still running
// or no thread can be started; nothing is started then.
BOOL StartZUpperJob(CVEKDrv& driver, HWND dialog, int mode, int x, int y, int z);
// Starts the move of the sensor to the point: Open, MoveSensor, Close.
// FALSE as above.
BOOL StartIdentifyJob(CVEKDrv& driver, int mode, const int xyz[3]);

// The lock every machine session of the workers holds.
std::mutex& MachineSessionMutex();
