#include "platform/core/threads/Thread.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>
#include <sys/resource.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

std::atomic<DWORD> g_nextThreadId{1};
thread_local DWORD t_threadId = 0;

DWORD NewThreadId() {
    return g_nextThreadId.fetch_add(1, std::memory_order_relaxed);
}

// Nice value for a priority below normal; 0 for normal and above.
int NiceFor(int nPriority) {
    if (nPriority <= THREAD_PRIORITY_IDLE) {
        return 19;
    }
    if (nPriority <= THREAD_PRIORITY_LOWEST) {
        return 10;
    }
    if (nPriority <= THREAD_PRIORITY_BELOW_NORMAL) {
        return 5;
    }
    return 0;
}

CThreadObject* AsThread(HANDLE hThread) {
    return dynamic_cast<CThreadObject*>(hThread);
}

// The threads this module has started. A thread whose body has returned (and
// whose handle is therefore signalled) still runs a few instructions of this
// module: the wake-up of its waiters, the release of its object, the end of its
// start routine. A library unloaded in that moment would pull the code from
// under it, so each thread stays joinable here: the ended ones are joined when
// the next thread starts and when the module goes. A thread still running at
// that point is left detached, as a thread the program leaves running at its
// exit.
class CModuleThreads {
public:
    CModuleThreads() noexcept {}
    CModuleThreads(const CModuleThreads&) = delete;
    CModuleThreads& operator=(const CModuleThreads&) = delete;

    ~CModuleThreads() {
        JoinEnded();
        for (Entry& entry : m_entries) {
            entry.thread.detach();
            entry.object->Release();
        }
    }

    // Keeps the thread of the object, taking over one reference to the object
    // (taken before the thread started: the thread may end and drop its own
    // before this runs); joins the threads that have ended.
    void Add(std::thread thread, CThreadObject* object) {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            m_entries.push_back({std::move(thread), object});
        }
        JoinEnded();
    }

private:
    struct Entry {
        std::thread thread;
        CThreadObject* object; // one reference held
    };

    void JoinEnded() {
        std::vector<Entry> ended;
        {
            std::lock_guard<std::mutex> guard(m_lock);
            const auto running =
                std::stable_partition(m_entries.begin(), m_entries.end(),
                                      [](const Entry& entry) { return !entry.object->HasEnded(); });
            std::move(running, m_entries.end(), std::back_inserter(ended));
            m_entries.erase(running, m_entries.end());
        }
        for (Entry& entry : ended) {
            entry.thread.join();
            entry.object->Release();
        }
    }

    std::mutex m_lock;
    std::vector<Entry> m_entries;
};

// Constructed before the module's other static objects, so that it is
// destroyed after them: their destructors end the module's threads first.
__attribute__((init_priority(101))) CModuleThreads g_moduleThreads;

} // namespace

CThreadObject::CThreadObject(std::function<DWORD()> body, bool bSuspended)
    : m_body(std::move(body)), m_nId(NewThreadId()), m_nSuspendCount(bSuspended ? 1 : 0) {}

bool CThreadObject::StartIfNotSuspended() {
    return m_nSuspendCount != 0 || Start();
}

DWORD CThreadObject::Resume() {
    std::unique_lock<std::mutex> lock(SyncLock());
    const DWORD previous = m_nSuspendCount;
    if (m_nSuspendCount == 0) {
        return 0;
    }
    if (--m_nSuspendCount > 0) {
        return previous;
    }
    lock.unlock();
    return Start() ? previous : 0xFFFFFFFF;
}

bool CThreadObject::Start() {
    AddRef(); // the running thread's own reference
    AddRef(); // the module's list of threads
    try {
        g_moduleThreads.Add(std::thread([this] { Run(); }), this);
    } catch (const std::system_error&) {
        Release();
        Release();
        return false;
    }
    return true;
}

void CThreadObject::Run() {
    t_threadId = m_nId;
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        m_nSystemId = static_cast<long>(gettid());
    }
    ApplyPriority();
    const DWORD exitCode = m_body();
    m_body = nullptr;
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        m_dwExitCode = exitCode;
        m_bEnded = true;
    }
    SyncCondition().notify_all();
    Release();
}

bool CThreadObject::HasEnded() const {
    std::lock_guard<std::mutex> guard(SyncLock());
    return m_bEnded;
}

DWORD CThreadObject::GetExitCode() const {
    std::lock_guard<std::mutex> guard(SyncLock());
    return m_dwExitCode;
}

void CThreadObject::SetPriority(int nPriority) {
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        m_nPriority = nPriority;
    }
    ApplyPriority();
}

int CThreadObject::GetPriority() const {
    std::lock_guard<std::mutex> guard(SyncLock());
    return m_nPriority;
}

void CThreadObject::ApplyPriority() {
    long systemId = 0;
    int priority = 0;
    {
        std::lock_guard<std::mutex> guard(SyncLock());
        if (m_bEnded) {
            return;
        }
        systemId = m_nSystemId;
        priority = m_nPriority;
    }
    if (systemId != 0) {
        // Best effort: a thread may always lower its own scheduling priority.
        setpriority(PRIO_PROCESS, static_cast<id_t>(systemId), NiceFor(priority));
    }
}

HANDLE CreateThread(void* /*lpThreadAttributes*/, std::size_t /*dwStackSize*/,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, DWORD* lpThreadId) {
    if (lpStartAddress == nullptr) {
        return nullptr;
    }
    auto* thread =
        new CThreadObject([lpStartAddress, lpParameter] { return lpStartAddress(lpParameter); },
                          (dwCreationFlags & CREATE_SUSPENDED) != 0);
    if (!thread->StartIfNotSuspended()) {
        thread->Release();
        return nullptr;
    }
    if (lpThreadId != nullptr) {
        *lpThreadId = thread->GetId();
    }
    return thread;
}

DWORD ResumeThread(HANDLE hThread) {
    CThreadObject* thread = AsThread(hThread);
    return thread != nullptr ? thread->Resume() : 0xFFFFFFFF;
}

BOOL GetExitCodeThread(HANDLE hThread, DWORD* lpExitCode) {
    CThreadObject* thread = AsThread(hThread);
    if (thread == nullptr || lpExitCode == nullptr) {
        return FALSE;
    }
    *lpExitCode = thread->GetExitCode();
    return TRUE;
}

BOOL SetThreadPriority(HANDLE hThread, int nPriority) {
    CThreadObject* thread = AsThread(hThread);
    if (thread == nullptr) {
        return FALSE;
    }
    thread->SetPriority(nPriority);
    return TRUE;
}

int GetThreadPriority(HANDLE hThread) {
    CThreadObject* thread = AsThread(hThread);
    return thread != nullptr ? thread->GetPriority() : THREAD_PRIORITY_NORMAL;
}

DWORD GetCurrentThreadId() {
    if (t_threadId == 0) {
        t_threadId = NewThreadId();
    }
    return t_threadId;
}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam)
    : m_pfnThreadProc(pfnThreadProc), m_pThreadParams(pParam) {}

CWinThread::~CWinThread() {
    CloseHandle(m_hThread);
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT /*nStackSize*/, void* /*lpSecurityAttrs*/) {
    if (m_hThread != nullptr || m_pfnThreadProc == nullptr) {
        return FALSE;
    }
    // The body reads this object only when it starts (the start happens before
    // any caller could delete it), and deletes it at the end only when it was
    // an auto-delete thread at that moment.
    auto* thread = new CThreadObject(
        [this]() -> DWORD {
            const AFX_THREADPROC proc = m_pfnThreadProc;
            LPVOID param = m_pThreadParams;
            CWinThread* toDelete = m_bAutoDelete != FALSE ? this : nullptr;
            const DWORD exitCode = proc(param);
            delete toDelete;
            return exitCode;
        },
        true);
    m_hThread = thread;
    m_nThreadID = thread->GetId();
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0 && thread->Resume() == 0xFFFFFFFF) {
        CloseHandle(m_hThread);
        m_hThread = nullptr;
        m_nThreadID = 0;
        return FALSE;
    }
    return TRUE;
}

DWORD CWinThread::ResumeThread() {
    return ::ResumeThread(m_hThread);
}

BOOL CWinThread::SetThreadPriority(int nPriority) {
    return ::SetThreadPriority(m_hThread, nPriority);
}

int CWinThread::GetThreadPriority() {
    return ::GetThreadPriority(m_hThread);
}

CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority,
                           UINT nStackSize, DWORD dwCreateFlags, void* lpSecurityAttrs) {
    auto* thread = new CWinThread(pfnThreadProc, pParam);
    if (!thread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete thread;
        return nullptr;
    }
    thread->SetThreadPriority(nPriority);
    if ((dwCreateFlags & CREATE_SUSPENDED) == 0) {
        thread->ResumeThread();
    }
    return thread;
}
