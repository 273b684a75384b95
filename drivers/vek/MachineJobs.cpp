#include "drivers/vek/MachineJobs.h"

#include "drivers/vek/VEKDrv.h"
#include "platform/core/threads/Thread.h"
#include "platform/ui/windows/Wnd.h"

#include <chrono>
#include <condition_variable>
#include <memory>

std::atomic<CZUpperJob*> g_pZUpperJob{nullptr};
std::atomic<CIdentifyJob*> g_pIdentifyJob{nullptr};

namespace {

// Told whenever a job's marker is cleared.
std::mutex g_jobsMutex;
std::condition_variable g_jobEnded;

// Clears the marker of a job that has ended or could not start.
template <class Job> void ClearMarker(std::atomic<Job*>& marker) {
    {
        std::lock_guard<std::mutex> guard(g_jobsMutex);
        marker.store(nullptr);
    }
    g_jobEnded.notify_all();
}

// Open, the action, Close, under the session lock; the action's result,
// FALSE when the machine cannot be opened.
template <class Action> BOOL InSession(CVEKDrv& driver, Action action) {
    std::lock_guard<std::mutex> session(MachineSessionMutex());
    if (!driver.Open()) {
        return FALSE;
    }
    const BOOL done = action();
    driver.Close();
    return done;
}

UINT ZUpperWorker(LPVOID param) {
    std::unique_ptr<CZUpperJob> job(static_cast<CZUpperJob*>(param));
    const int xy[2] = {job->x, job->y};
    BOOL done = FALSE;
    const BOOL opened = InSession(*job->pDriver, [&] {
        done = job->pDriver->SetZUpperLimit(job->nMode, xy, job->z);
        return TRUE;
    });
    if (opened && job->hDialog != nullptr) {
        PostMessage(job->hDialog, WM_ZUPPER_DONE, 0, 0);
    }
    job.reset();
    ClearMarker(g_pZUpperJob);
    return done ? 0 : 1;
}

UINT IdentifyWorker(LPVOID param) {
    std::unique_ptr<CIdentifyJob> job(static_cast<CIdentifyJob*>(param));
    const BOOL done =
        InSession(*job->pDriver, [&] { return job->pDriver->MoveSensor(job->nMode, job->xyz); });
    job.reset();
    ClearMarker(g_pIdentifyJob);
    return done ? 0 : 1;
}

// Claims the marker for a new record and starts its worker; FALSE, with the
// marker left as it was, when one runs or the thread cannot start.
template <class Job> BOOL Start(std::atomic<Job*>& marker, Job* record, AFX_THREADPROC worker) {
    std::unique_ptr<Job> job(record);
    Job* none = nullptr;
    if (!marker.compare_exchange_strong(none, job.get())) {
        return FALSE;
    }
    if (AfxBeginThread(worker, job.get()) == nullptr) {
        ClearMarker(marker);
        return FALSE;
    }
    job.release(); // the worker frees it
    return TRUE;
}

} // namespace

std::mutex& MachineSessionMutex() {
    static std::mutex session;
    return session;
}

bool IsMachineJobRunning() {
    return g_pZUpperJob.load() != nullptr || g_pIdentifyJob.load() != nullptr;
}

bool WaitUntilNoMachineJob(DWORD timeoutMs) {
    std::unique_lock<std::mutex> lock(g_jobsMutex);
    return g_jobEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [] { return !IsMachineJobRunning(); });
}

BOOL StartZUpperJob(CVEKDrv& driver, HWND dialog, int mode, int x, int y, int z) {
    return Start(g_pZUpperJob, new CZUpperJob{&driver, dialog, mode, x, y, z}, ZUpperWorker);
}

BOOL StartIdentifyJob(CVEKDrv& driver, int mode, const int xyz[3]) {
    return Start(g_pIdentifyJob, new CIdentifyJob{&driver, mode, {xyz[0], xyz[1], xyz[2]}},
                 IdentifyWorker);
}
