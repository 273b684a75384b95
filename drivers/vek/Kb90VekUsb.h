// The USB scanning head of family VEK: moves the head to points, sweeps it
// along x or y over a window, and turns the contact segments the sweeps report
// into grid points.
//
// Two unit systems meet here. Device units are what the head sends and
// receives; logical units are what the rest of the driver uses. In x and y one
// logical unit is 2 device units, in z one is 1, and logical 0 is the head's
// travel minimum.
//
// The caller's thread and one worker thread (a move or a sweep) use the
// object; vendor requests are serialised by a lock held for at most 3000 ms.
#pragma once

#include "drivers/vek/Kb90Wire.h"
#include "drivers/vek/LangMon.h"
#include "platform/core/threads/Event.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class CKb90VekUsb {
public:
    // Largest z step of a sweep, and deepest sweep below a segment's start.
    static constexpr int MAX_DROP = 500;
    // How deep sweeps may nest while contacts are followed, and how many
    // sweeps one scan line may take in all.
    static constexpr int MAX_SWEEP_DEPTH = 32;
    static constexpr int MAX_SWEEPS_PER_LINE = 4096;
    // Segments one sweep may report.
    static constexpr int MAX_SEGMENTS_PER_SWEEP = 65536;

    // Talks through the channel; null: the attached USB printers.
    explicit CKb90VekUsb(std::unique_ptr<IUsbPrinterChannel> channel = nullptr);
    virtual ~CKb90VekUsb();
    CKb90VekUsb(const CKb90VekUsb&) = delete;
    CKb90VekUsb& operator=(const CKb90VekUsb&) = delete;

    BOOL Open(LPCTSTR printerName);
    // Cancels a running worker and waits up to 3000 ms for it; FALSE when it
    // did not end.
    BOOL Close();
    // The IEEE 1284 device identifier as a NUL-terminated text of at most
    // size - 1 bytes; returns the bytes received (0 on failure).
    int GetDeviceId(char* buffer, int size);
    // Reads the travel limits and resolution; outputs in logical units. FALSE
    // (nothing kept) for a reply that cannot be read: a coordinate beyond
    // KB90_MAX_COORDINATE, a minimum above its maximum, a negative resolution.
    BOOL GetDeviceInfo(_tagKB90POINT* origin, _tagKB90POINT* range, _tagKB90POINT* resolution);
    // Device units; FALSE for a coordinate beyond KB90_MAX_COORDINATE.
    BOOL ReadPosition(_tagKB90POINT* point);
    BOOL GetPosition(_tagKB90POINT* point); // logical units
    // Grid pitch (logical) and z step of the sweeps; refused while a worker
    // runs, when the pitch is not positive or too large for the head, or the
    // z step exceeds MAX_DROP.
    BOOL SetPitch(int pitch, int zStep, BOOL draft);
    BOOL ReadState(int* state, int* state2);
    // While a worker runs: its last state, with "finished" reported as
    // "moving" until the worker has ended. After a worker that failed (the
    // head stopped answering, refused or was cancelled part way): "failed",
    // once. Otherwise the head's state.
    BOOL GetState(int* state, int* state2);
    // Starts a move to the logical point; TRUE without a worker when the head
    // is there already.
    BOOL MoveToAsync(int x, int y, int z);
    // Starts a sweep from the current position to the logical point, along x
    // or along y and not upward; TRUE without a worker when the head is there
    // already.
    BOOL ScanToAsync(int x, int y, int z);
    // The grid points of the last sweep (logical units); points at one grid
    // x and y reported by several segments are listed once with the largest z.
    // FALSE while the sweep runs.
    BOOL CollectPoints(std::vector<_tagKB90POINT>& points);
    // Asks a running worker to give up; TRUE.
    BOOL Cancel();
    // Asks the user to use the machine's VIEW key; FALSE.
    BOOL ShowViewKeyMessage();
    BOOL IsWorkerRunning() const { return m_bWorkerRunning; }
    // Waits up to timeoutMs until no worker runs; TRUE when none does.
    BOOL WaitForWorkerEnd(DWORD timeoutMs) { return m_WorkerIdle.Lock(timeoutMs); }

    // Run-up of a sweep at the device pitch: the smallest multiple of the
    // pitch that is at least 10 when the pitch is at most 10, else 0.
    static int RunUpMargin(int pitch);

    // How long a request may report "busy" and a motion may run before the
    // head counts as not answering (ms).
    void SetWaitLimits(DWORD commandMs, DWORD motionMs);
    // How long the head is left alone between two polls of its command
    // status or machine state (ms; 10 unless set).
    void SetPollInterval(DWORD ms) { m_nPollMs = ms; }
    DWORD GetMotionLimit() const { return m_nMotionLimitMs; }

private:
    BOOL ExecUsbCtrl(DWORD code, BYTE request, WORD value, DWORD length, BYTE* data,
                     DWORD* returned);
    BOOL ExecGet(BYTE request, BYTE* data, DWORD length);
    BOOL ExecSet(BYTE request, WORD value, const BYTE* data, DWORD length);
    BOOL WaitForUsbReady(BYTE request, WORD value, DWORD length);
    BOOL WaitForReady(std::vector<_tagKB90LINE>* segments);
    // One queued segment: None when the head sends none (the request failed
    // or came back short), Unreadable when a coordinate lies beyond
    // KB90_MAX_COORDINATE.
    enum class LineReply { Segment, None, Unreadable };
    LineReply ReadLine(_tagKB90LINE* segment);
    BOOL ResetStatus();
    BOOL PulseControl();
    BOOL SetScanWindow(const _tagKB90POINT& first, const _tagKB90POINT& second);
    BOOL MoveTo(const _tagKB90POINT& target);
    BOOL ScanMoveTo(const _tagKB90POINT& target, std::vector<_tagKB90LINE>& segments);
    BOOL ScanSegment(const _tagKB90POINT& start, const _tagKB90POINT& end,
                     std::vector<_tagKB90LINE>& segments, int depth);
    BOOL GetLinePoints(const _tagKB90LINE& segment, std::vector<_tagKB90POINT>& points) const;
    bool IsInTravel(const _tagKB90POINT& point) const;
    enum class AsyncStart { Refused, AlreadyThere, Go };
    // Reads the position into m_ptCurrent and checks a worker's target
    // (logical in, device out).
    AsyncStart PrepareAsync(int x, int y, int z, _tagKB90POINT& target);
    _tagKB90POINT ToDevice(int x, int y, int z) const;
    _tagKB90POINT ToLogical(const _tagKB90POINT& device) const;
    // Starts the worker; the previous one must have ended.
    BOOL StartWorker(void (CKb90VekUsb::*body)());
    void MoveWorker();
    void ScanWorker();
    void EndWorker(BOOL result);
    void JoinWorker();

    CLangMon m_LangMon;
    std::timed_mutex m_Lock;
    std::atomic<bool> m_bOpen{false};
    std::thread m_Worker;
    std::atomic<bool> m_bWorkerRunning{false};
    CEvent m_WorkerIdle{TRUE, TRUE}; // signalled while no worker runs
    std::atomic<bool> m_bWorkerFailed{false};
    std::atomic<int> m_nState{0};
    std::atomic<int> m_nState2{0};
    _tagKB90POINT m_ptMin{};
    _tagKB90POINT m_ptMax{};
    _tagKB90POINT m_ptResolution{};
    int m_nPitch = 0;
    int m_nPitchZ = 0;
    int m_nZTop = 0;
    int m_nZBottom = 0;
    int m_nMaxDrop = MAX_DROP;
    int16_t m_nScaleXY = 2;
    int16_t m_nScaleZ = 1;
    _tagKB90POINT m_ptCurrent{};
    _tagKB90POINT m_ptTarget{};
    int32_t m_rcWindow[6] = {};
    std::vector<_tagKB90LINE> m_aLines;
    std::atomic<bool> m_bCancel{false};
    int m_nSweepsLeft = 0;
    DWORD m_nCommandLimitMs = 10000;
    DWORD m_nMotionLimitMs = 300000;
    DWORD m_nPollMs = 10;
};
