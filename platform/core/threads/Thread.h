// Threads: the thread object behind a thread handle (signalled when the thread
// has ended, carrying its exit code), Win32-style creation and queries, and the
// CWinThread worker-thread class with AfxBeginThread.
#pragma once

#include "platform/core/threads/WaitableObject.h"

#include <functional>

constexpr DWORD CREATE_SUSPENDED = 0x00000004;
constexpr DWORD STILL_ACTIVE = 259;

constexpr int THREAD_PRIORITY_IDLE = -15;
constexpr int THREAD_PRIORITY_LOWEST = -2;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = -1;
constexpr int THREAD_PRIORITY_NORMAL = 0;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 1;
constexpr int THREAD_PRIORITY_HIGHEST = 2;
constexpr int THREAD_PRIORITY_TIME_CRITICAL = 15;

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);
using AFX_THREADPROC = UINT (*)(LPVOID);

// The thread object behind a thread handle. It runs its body once, on its own
// thread, as soon as its suspend count is zero.
class CThreadObject final : public CWaitableObject {
public:
    CThreadObject(std::function<DWORD()> body, bool bSuspended);

    // Starts the thread when it was not created suspended; false when the
    // system cannot start a thread.
    bool StartIfNotSuspended();
    // Decrements the suspend count and starts the thread when it reaches zero.
    // Returns the previous count, or 0xFFFFFFFF when the thread cannot start.
    DWORD Resume();

    DWORD GetId() const { return m_nId; }
    // Whether the body has returned; the thread may still be finishing.
    bool HasEnded() const;
    // STILL_ACTIVE while the thread has not ended, then the body's result.
    DWORD GetExitCode() const;
    // Lower priorities are applied as the thread's nice value; raising a
    // thread's priority above normal needs privileges and is left at normal.
    void SetPriority(int nPriority);
    int GetPriority() const;

    bool IsSignalledLocked() const override { return m_bEnded; }

private:
    bool Start();
    void Run();
    void ApplyPriority();

    std::function<DWORD()> m_body;
    const DWORD m_nId;
    DWORD m_nSuspendCount;
    int m_nPriority = THREAD_PRIORITY_NORMAL;
    long m_nSystemId = 0; // kernel thread id once running
    DWORD m_dwExitCode = STILL_ACTIVE;
    bool m_bEnded = false;
};

HANDLE CreateThread(void* lpThreadAttributes, std::size_t dwStackSize,
                    LPTHREAD_START_ROUTINE lpStartAddress, LPVOID lpParameter,
                    DWORD dwCreationFlags, DWORD* lpThreadId);
DWORD ResumeThread(HANDLE hThread);
BOOL GetExitCodeThread(HANDLE hThread, DWORD* lpExitCode);
BOOL SetThreadPriority(HANDLE hThread, int nPriority);
int GetThreadPriority(HANDLE hThread);
// A number unique to the calling thread for the life of the process.
DWORD GetCurrentThreadId();

// A worker thread running a function with one pointer argument. With
// m_bAutoDelete (the default) the object deletes itself when the thread ends;
// a caller that keeps the object creates it suspended, clears m_bAutoDelete and
// then resumes it. The handle stays valid while the object lives.
class CWinThread {
public:
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    virtual ~CWinThread();
    CWinThread(const CWinThread&) = delete;
    CWinThread& operator=(const CWinThread&) = delete;

    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0,
                      void* lpSecurityAttrs = nullptr);
    DWORD ResumeThread();
    BOOL SetThreadPriority(int nPriority);
    int GetThreadPriority();

    operator HANDLE() const { return m_hThread; }

    HANDLE m_hThread = nullptr;
    DWORD m_nThreadID = 0;
    BOOL m_bAutoDelete = TRUE;
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
};

// Creates and starts a worker thread running pfnThreadProc(pParam); null when
// the thread cannot be created.
CWinThread* AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam,
                           int nPriority = THREAD_PRIORITY_NORMAL, UINT nStackSize = 0,
                           DWORD dwCreateFlags = 0, void* lpSecurityAttrs = nullptr);
