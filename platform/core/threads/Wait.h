// Waits on one or several waitable objects (events, threads) with a time-out in
// milliseconds, and the message-pumping waits of the GUI thread. This is the
// one way a thread waits: every wait of the GUI thread for another thread
// pumps messages (the other thread may be blocked sending to a window), and in
// debug builds a plain wait without time-out on the GUI thread stops the
// program with an assertion.
#pragma once

#include "platform/core/threads/WaitableObject.h"

#include <functional>

constexpr DWORD INFINITE = 0xFFFFFFFF;
constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

// Input kinds of the message-pumping waits. QS_SENDMESSAGE alone wakes and
// pumps only for messages sent from other threads (the waiting code is not
// re-entered by input, paints or posted messages); any other kind wakes and
// pumps for every message.
constexpr DWORD QS_SENDMESSAGE = 0x0040;
constexpr DWORD QS_ALLINPUT = 0x04FF;
constexpr DWORD QS_ALLEVENTS = 0x04BF;

// Waits until the object is signalled (WAIT_OBJECT_0) or the time-out passes
// (WAIT_TIMEOUT). INFINITE never times out; 0 only tests. A null handle gives
// WAIT_FAILED. Not for INFINITE waits on the GUI thread (asserted in debug
// builds): those go through WaitPumpingMessages.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);

// With bWaitAll FALSE: waits until any of the objects is signalled and returns
// WAIT_OBJECT_0 + the lowest index of a signalled one. With bWaitAll TRUE: waits
// until all are signalled at once and returns WAIT_OBJECT_0. Objects that satisfy
// the wait are consumed atomically (auto-reset events return to unsignalled).
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll,
                             DWORD dwMilliseconds);

// The windowing layer's side of message-pumping waits. The layer installs one
// implementation; until then (and on threads other than the GUI thread) the
// message-pumping waits are plain waits.
class IMessagePump {
public:
    virtual ~IMessagePump() = default;
    // True on the thread whose messages this pump dispatches.
    virtual bool IsPumpThread() const = 0;
    // True when a message of the kinds in wakeMask (QS_*) waits to be
    // dispatched on the pump thread.
    virtual bool HasPendingMessages(DWORD wakeMask) = 0;
    // Dispatches every message of those kinds queued now, then returns.
    virtual void PumpPendingMessages(DWORD wakeMask) = 0;
    // Runs the task on the pump thread and returns once it has run, as a
    // message sent from this thread (the pump thread's waits serve it); on
    // the pump thread, or while there is no GUI to serve it, at once.
    virtual void RunOnPumpThread(const std::function<void()>& task) = 0;
};

// Installs (or with nullptr removes) the pump. Not owned.
void SetMessagePump(IMessagePump* pPump);
IMessagePump* GetMessagePump();
// The windowing layer calls this after queuing a message for the pump thread, so
// that a message-pumping wait wakes at once (waits also poll every few ms).
void NotifyMessageQueued();

// As WaitForMultipleObjects, but on the pump thread it also returns
// WAIT_OBJECT_0 + nCount as soon as a message of the kinds in dwWakeMask waits
// to be dispatched. Elsewhere it is a plain wait.
DWORD MsgWaitForMultipleObjects(DWORD nCount, const HANDLE* pHandles, BOOL fWaitAll,
                                DWORD dwMilliseconds, DWORD dwWakeMask);

// Dispatches the messages of the kinds in wakeMask queued for the pump
// thread, when called on it.
void PumpPendingMessages(DWORD wakeMask = QS_ALLINPUT);

// Waits for the object while dispatching messages of the kinds in wakeMask
// on the pump thread; the result is that of WaitForSingleObject.
DWORD WaitPumpingMessages(HANDLE hHandle, DWORD dwMilliseconds, DWORD wakeMask = QS_ALLINPUT);

// Dispatches messages on the pump thread until ready() is true or the
// time-out passes (INFINITE: never); returns whether ready() became true.
// ready() is tested after every pump and at least every few milliseconds.
bool PumpMessagesUntil(const std::function<bool()>& ready, DWORD dwMilliseconds);
