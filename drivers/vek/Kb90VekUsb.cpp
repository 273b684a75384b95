/*
 * Drives the USB scanning head through CLangMon vendor requests. Each request holds m_Lock and
 * then polls the command status until it echoes the request. Motions run on one worker thread:
 * MoveToAsync → StartWorker → MoveWorker → MoveTo → WaitForReady → EndWorker. m_bCancel,
 * m_bWorkerRunning, m_bWorkerFailed and m_nState pass state between the worker and callers.
 * Logical coordinates start at the travel minimum m_ptMin and scale by m_nScaleXY and m_nScaleZ,
 * so GetDeviceInfo must succeed before motions can be checked.
 */
#include "drivers/vek/Kb90VekUsb.h"

#include "platform/core/MessageBox.h"
#include "platform/core/threads/Tick.h"
#include "stringids/VEKDrvStringIds.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

namespace {

// ExecUsbCtrl gives up on a request when m_Lock stays taken this long.
constexpr auto kLockWait = std::chrono::milliseconds(3000);
constexpr DWORD kCloseWaitMs = 3000;
constexpr DWORD kCloseCheckMs = 10;
constexpr DWORD kPulseMs = 100;
constexpr BYTE kControlByte = 0x20;

// Bytes of the command status: status, request, value, data length.
constexpr DWORD kCommandStatusSize = 6;
constexpr BYTE kStatusComplete = 0;
constexpr BYTE kStatusBusy1 = 1;
constexpr BYTE kStatusBusy2 = 2;

// The unsigned subtraction stays right when the tick count wraps. Example: since 0xFFFFFFF0, now
// 0x10 gives 0x20 elapsed.
bool Elapsed(DWORD since, DWORD limit) {
    return GetTickCount() - since > limit;
}

} // namespace

CKb90VekUsb::CKb90VekUsb(std::unique_ptr<IUsbPrinterChannel> channel)
    : m_LangMon(std::move(channel)) {}

CKb90VekUsb::~CKb90VekUsb() {
    // Setting cancel first makes a running worker's WaitForReady return, so the join can finish.
    m_bCancel = true;
    JoinWorker();
}

void CKb90VekUsb::SetWaitLimits(DWORD commandMs, DWORD motionMs) {
    m_nCommandLimitMs = commandMs;
    m_nMotionLimitMs = motionMs;
}

BOOL CKb90VekUsb::Open(LPCTSTR printerName) {
    m_bCancel = false;
    m_bWorkerFailed = false;
    if (!m_LangMon.Open(printerName))
        return FALSE;
    m_bOpen = true;
    return TRUE;
}

// Waits up to 3000 ms in 10 ms steps for the worker to end. A worker still running after that is
// not joined, and Close returns FALSE.
BOOL CKb90VekUsb::Close() {
    BOOL result = TRUE;
    if (m_bWorkerRunning) {
        m_bCancel = true;
        DWORD start = GetTickCount();
        while (m_bWorkerRunning && !Elapsed(start, kCloseWaitMs))
            Sleep(kCloseCheckMs);
        result = m_bWorkerRunning ? FALSE : TRUE;
    }
    if (!m_bWorkerRunning)
        JoinWorker();
    m_bCancel = false;
    m_bOpen = false;
    return result;
}

// *returned is set to 0 first, so a refused request reports 0 bytes. The lock is held across both
// the request and its status wait, so no other request's status can come in between. The byte
// count is reported even when the wait fails.
BOOL CKb90VekUsb::ExecUsbCtrl(DWORD code, BYTE request, WORD value, DWORD length, BYTE* data,
                              DWORD* returned) {
    if (returned != nullptr)
        *returned = 0;
    if (!m_bOpen || !m_Lock.try_lock_for(kLockWait))
        return FALSE;
    DWORD received = 0;
    BOOL ok = m_LangMon.IoCtlPrinterData(code, request, value, data, length, &received);
    if (ok)
        ok = WaitForUsbReady(request, value, length);
    m_Lock.unlock();
    if (returned != nullptr)
        *returned = received;
    return ok;
}

// A short reply fails as well, so callers can decode the full buffer.
BOOL CKb90VekUsb::ExecGet(BYTE request, BYTE* data, DWORD length) {
    DWORD received = 0;
    return ExecUsbCtrl(IOCTL_USBPRINT_VENDOR_GET_COMMAND, request, 0, length, data, &received) &&
           received == length;
}

// ExecUsbCtrl takes a writable buffer, so the const data is copied into a local one. Data longer
// than MAX_SET_DATA is refused before anything is sent.
BOOL CKb90VekUsb::ExecSet(BYTE request, WORD value, const BYTE* data, DWORD length) {
    BYTE buffer[CLangMon::MAX_SET_DATA];
    if (length > sizeof(buffer))
        return FALSE;
    if (length > 0)
        std::memcpy(buffer, data, length);
    return ExecUsbCtrl(IOCTL_USBPRINT_VENDOR_SET_COMMAND, request, value, length, buffer, nullptr);
}

// Cancel stops only motion requests, so the reset requests in EndWorker still finish. Busy
// statuses 1 and 2 are polled again until the command limit. Any other status must be complete and
// echo the request, value and length. Example: ExecSet(KB90_PITCH, 0, data, 6) expects {0,
// KB90_PITCH, 0, 0, 0, 6}.
BOOL CKb90VekUsb::WaitForUsbReady(BYTE request, WORD value, DWORD length) {
    const DWORD start = GetTickCount();
    for (;;) {
        Sleep(m_nPollMs);
        if (m_bCancel && IsMotionRequest(request))
            return FALSE;
        BYTE status[kCommandStatusSize] = {};
        DWORD received = 0;
        if (!m_LangMon.IoCtlPrinterData(IOCTL_USBPRINT_VENDOR_GET_COMMAND, KB90_COMMAND_STATUS, 0,
                                        status, kCommandStatusSize, &received) ||
            received != kCommandStatusSize)
            return FALSE;
        if (status[0] == kStatusBusy1 || status[0] == kStatusBusy2) {
            // A head that stays busy is not answering.
            if (Elapsed(start, m_nCommandLimitMs))
                return FALSE;
            continue;
        }
        return status[0] == kStatusComplete && status[1] == request &&
               static_cast<WORD>(ReadBE16(status + 2)) == value &&
               static_cast<DWORD>(static_cast<uint16_t>(ReadBE16(status + 4))) == length;
    }
}

// Each round reads the state into m_nState and m_nState2 for GetState. FAILED ends with FALSE.
// FINISHED reads the rest of the queued segments until the queue is empty. Other states collect at
// most one segment per round. readOne fails on an unreadable segment, or once the list exceeds
// MAX_SEGMENTS_PER_SWEEP. Cancel or the motion limit also end the wait with FALSE.
BOOL CKb90VekUsb::WaitForReady(std::vector<_tagKB90LINE>* segments) {
    const DWORD start = GetTickCount();
    // One queued segment into the list; FALSE when it could not be read or
    // the list is full, with none when the queue is empty.
    auto readOne = [&](bool& none) {
        _tagKB90LINE segment;
        const LineReply reply = ReadLine(&segment);
        none = reply == LineReply::None;
        if (reply != LineReply::Segment)
            return none;
        segments->push_back(segment);
        return segments->size() <= static_cast<size_t>(MAX_SEGMENTS_PER_SWEEP);
    };
    for (;;) {
        Sleep(m_nPollMs);
        if (m_bCancel)
            return FALSE;
        int state = 0;
        int state2 = 0;
        if (!ReadState(&state, &state2))
            return FALSE;
        m_nState = state;
        m_nState2 = state2;
        if (state == KB90_STATE_FAILED)
            return FALSE;
        bool none = false;
        if (state == KB90_STATE_FINISHED) {
            while (segments != nullptr && !none) {
                if (!readOne(none))
                    return FALSE;
            }
            return TRUE;
        }
        if (segments != nullptr && !readOne(none))
            return FALSE;
        Sleep(m_nPollMs);
        if (m_bCancel || Elapsed(start, m_nMotionLimitMs))
            return FALSE;
    }
}

// At most size - 1 bytes are requested and kept, so the closing NUL always fits. The result is the
// ID length, or 0 with an empty buffer.
int CKb90VekUsb::GetDeviceId(char* buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = 0;
    DWORD received = 0;
    if (!m_LangMon.IoCtlPrinterData(IOCTL_PAR_QUERY_DEVICE_ID, 0, 0,
                                    reinterpret_cast<BYTE*>(buffer), static_cast<DWORD>(size - 1),
                                    &received))
        return 0;
    if (received > static_cast<DWORD>(size - 1))
        received = static_cast<DWORD>(size - 1);
    buffer[received] = 0;
    return static_cast<int>(received);
}

// The reply holds three 12-byte points: minimum, maximum and resolution. They are stored only when
// all three pass the checks. The origin is 0 because logical coordinates count from m_ptMin.
// Example: min.x 1000, max.x 21000 and scale 2 give range.x 10000.
BOOL CKb90VekUsb::GetDeviceInfo(_tagKB90POINT* origin, _tagKB90POINT* range,
                                _tagKB90POINT* resolution) {
    BYTE reply[36];
    if (!ExecGet(KB90_DEVICE_INFO, reply, sizeof(reply)))
        return FALSE;
    const _tagKB90POINT min = ReadPoint(reply);
    const _tagKB90POINT max = ReadPoint(reply + 12);
    const _tagKB90POINT res = ReadPoint(reply + 24);
    // A travel whose minimum lies above its maximum, or a negative
    // resolution, is no head's.
    if (!IsReadablePoint(min) || !IsReadablePoint(max) || !IsReadablePoint(res) || min.x > max.x ||
        min.y > max.y || min.z > max.z || res.x < 0 || res.y < 0 || res.z < 0)
        return FALSE;
    m_ptMin = min;
    m_ptMax = max;
    m_ptResolution = res;
    if (origin != nullptr)
        *origin = {0, 0, 0};
    if (range != nullptr)
        *range = {(m_ptMax.x - m_ptMin.x) / m_nScaleXY, (m_ptMax.y - m_ptMin.y) / m_nScaleXY,
                  (m_ptMax.z - m_ptMin.z) / m_nScaleZ};
    if (resolution != nullptr)
        *resolution = {m_ptResolution.x / m_nScaleXY, m_ptResolution.y / m_nScaleXY,
                       m_ptResolution.z / m_nScaleZ};
    return TRUE;
}

BOOL CKb90VekUsb::ReadPosition(_tagKB90POINT* point) {
    BYTE reply[12];
    if (!ExecGet(KB90_POSITION, reply, sizeof(reply)))
        return FALSE;
    const _tagKB90POINT read = ReadPoint(reply);
    if (!IsReadablePoint(read))
        return FALSE;
    *point = read;
    return TRUE;
}

BOOL CKb90VekUsb::GetPosition(_tagKB90POINT* point) {
    _tagKB90POINT device;
    if (!ReadPosition(&device))
        return FALSE;
    *point = ToLogical(device);
    return TRUE;
}

// The 64-bit products cannot overflow before the range check. The request is refused while a
// worker runs. Example: pitch 100 at scale 2 sends 200. The device values are stored only after
// the head accepts them.
BOOL CKb90VekUsb::SetPitch(int pitch, int zStep, BOOL draft) {
    const int64_t devicePitch = static_cast<int64_t>(pitch) * m_nScaleXY;
    const int64_t deviceStep = static_cast<int64_t>(zStep) * m_nScaleZ;
    if (m_bWorkerRunning)
        return FALSE;
    // The values travel as int16: a pitch that does not fit would wrap, and a
    // pitch of 0 would leave the grid without steps.
    if (devicePitch <= 0 || devicePitch > INT16_MAX || deviceStep < INT16_MIN ||
        deviceStep > m_nMaxDrop)
        return FALSE;
    BYTE data[6];
    WriteBE16(data, static_cast<int16_t>(devicePitch));
    WriteBE16(data + 2, static_cast<int16_t>(deviceStep));
    WriteBE16(data + 4, static_cast<int16_t>(draft ? 1 : 0));
    if (!ExecSet(KB90_PITCH, 0, data, sizeof(data)))
        return FALSE;
    m_nPitch = static_cast<int>(devicePitch);
    m_nPitchZ = static_cast<int>(deviceStep);
    return TRUE;
}

// The reply holds two big-endian 32-bit words, the state followed by state2.
BOOL CKb90VekUsb::ReadState(int* state, int* state2) {
    BYTE reply[8];
    if (!ExecGet(KB90_MACHINE_STATE, reply, sizeof(reply)))
        return FALSE;
    *state = ReadBE32(reply);
    *state2 = ReadBE32(reply + 4);
    return TRUE;
}

// While the worker runs, the cached state is reported, with FINISHED shown as MOVING until
// EndWorker clears m_bWorkerRunning. A worker failure is reported as FAILED once; exchange clears
// it, so the next call reads the head.
BOOL CKb90VekUsb::GetState(int* state, int* state2) {
    if (m_bWorkerRunning) {
        int cached = m_nState;
        *state = cached == KB90_STATE_FINISHED ? KB90_STATE_MOVING : cached;
        *state2 = m_nState2;
        return TRUE;
    }
    if (m_bWorkerFailed.exchange(false)) {
        *state = KB90_STATE_FAILED;
        *state2 = 0;
        return TRUE;
    }
    return ReadState(state, state2);
}

// A failed request counts as an empty queue (None); only points that cannot be read count as
// Unreadable.
CKb90VekUsb::LineReply CKb90VekUsb::ReadLine(_tagKB90LINE* segment) {
    BYTE reply[24];
    if (!ExecGet(KB90_LINE, reply, sizeof(reply)))
        return LineReply::None;
    const _tagKB90POINT start = ReadPoint(reply);
    const _tagKB90POINT end = ReadPoint(reply + 12);
    if (!IsReadablePoint(start) || !IsReadablePoint(end))
        return LineReply::Unreadable;
    *segment = {start.x, start.y, start.z, end.x, end.y, end.z};
    return LineReply::Segment;
}

BOOL CKb90VekUsb::ResetStatus() {
    const BYTE data[6] = {0x00, 0x01, 0x00, 0x00, 0x00, 0x06};
    return ExecSet(KB90_RESET_STATUS, 0, data, sizeof(data));
}

// Sends value 1 and then value 0, 100 ms apart. The second request is skipped if the first fails.
BOOL CKb90VekUsb::PulseControl() {
    const BYTE data = kControlByte;
    if (!ExecSet(KB90_CONTROL, 1, &data, 1))
        return FALSE;
    Sleep(kPulseMs);
    return ExecSet(KB90_CONTROL, 0, &data, 1);
}

// Synchronous: the call returns only after WaitForReady, and a pending cancel stops it before
// anything is sent.
BOOL CKb90VekUsb::MoveTo(const _tagKB90POINT& target) {
    if (m_bCancel)
        return FALSE;
    BYTE data[12];
    WritePoint(data, target);
    return ExecSet(KB90_MOVE, 0, data, sizeof(data)) && WaitForReady(nullptr);
}

BOOL CKb90VekUsb::ScanMoveTo(const _tagKB90POINT& target, std::vector<_tagKB90LINE>& segments) {
    if (m_bCancel)
        return FALSE;
    BYTE data[12];
    WritePoint(data, target);
    return ExecSet(KB90_SWEEP, 0, data, sizeof(data)) && WaitForReady(&segments);
}

// Only a running worker is cancelled; the result is TRUE in every case.
BOOL CKb90VekUsb::Cancel() {
    if (m_bWorkerRunning)
        m_bCancel = true;
    return TRUE;
}

BOOL CKb90VekUsb::ShowViewKeyMessage() {
    AfxMessageBox(IDS_USE_VIEW_KEY, MB_OK);
    return FALSE;
}

// The device value is min + scale × logical. Example: min.x 1000, scale 2 and x 50 give 1100.
_tagKB90POINT CKb90VekUsb::ToDevice(int x, int y, int z) const {
    // A point beyond an int's range lies outside every travel: it is kept at
    // the end of the range, where IsInTravel refuses it.
    auto axis = [](int32_t min, int16_t scale, int logical) {
        const int64_t device = min + static_cast<int64_t>(scale) * logical;
        return static_cast<int32_t>(std::clamp<int64_t>(device, INT32_MIN, INT32_MAX));
    };
    return {axis(m_ptMin.x, m_nScaleXY, x), axis(m_ptMin.y, m_nScaleXY, y),
            axis(m_ptMin.z, m_nScaleZ, z)};
}

// Integer division truncates, so device x 1101 with min 1000 and scale 2 gives 50.
_tagKB90POINT CKb90VekUsb::ToLogical(const _tagKB90POINT& device) const {
    return {(device.x - m_ptMin.x) / m_nScaleXY, (device.y - m_ptMin.y) / m_nScaleXY,
            (device.z - m_ptMin.z) / m_nScaleZ};
}

bool CKb90VekUsb::IsInTravel(const _tagKB90POINT& p) const {
    return m_ptMin.x <= p.x && p.x <= m_ptMax.x && m_ptMin.y <= p.y && p.y <= m_ptMax.y &&
           m_ptMin.z <= p.z && p.z <= m_ptMax.z;
}

// target is filled in every case, and the current position is read into m_ptCurrent. A target
// equal to the current position counts as already reached before any travel check.
CKb90VekUsb::AsyncStart CKb90VekUsb::PrepareAsync(int x, int y, int z, _tagKB90POINT& target) {
    target = ToDevice(x, y, z);
    if (m_bWorkerRunning || !ReadPosition(&m_ptCurrent))
        return AsyncStart::Refused;
    if (SamePoint(m_ptCurrent, target))
        return AsyncStart::AlreadyThere;
    // Without the travel limits (resolution 0) nothing can be checked.
    if (m_ptResolution.x == 0 || !IsInTravel(m_ptCurrent) || !IsInTravel(target))
        return AsyncStart::Refused;
    return AsyncStart::Go;
}

// Reaching the target needs no worker and returns TRUE; a refused move returns FALSE.
BOOL CKb90VekUsb::MoveToAsync(int x, int y, int z) {
    _tagKB90POINT target;
    AsyncStart start = PrepareAsync(x, y, z, target);
    if (start != AsyncStart::Go)
        return start == AsyncStart::AlreadyThere;
    m_ptTarget = target;
    return StartWorker(&CKb90VekUsb::MoveWorker);
}

// The previous, finished thread is joined before m_Worker is reused, since assigning to a joinable
// std::thread terminates the program. The state is reset to MOVING before m_bWorkerRunning is set,
// so GetState never reports an older result. If the thread cannot be created, the flags and the
// idle event are restored.
BOOL CKb90VekUsb::StartWorker(void (CKb90VekUsb::*body)()) {
    if (m_bWorkerRunning)
        return FALSE;
    JoinWorker();
    m_nState = KB90_STATE_MOVING;
    m_nState2 = 0;
    m_bCancel = false;
    m_bWorkerFailed = false;
    m_WorkerIdle.ResetEvent();
    m_bWorkerRunning = true;
    try {
        m_Worker = std::thread(body, this);
    } catch (...) {
        m_bWorkerRunning = false;
        m_WorkerIdle.SetEvent();
        return FALSE;
    }
    return TRUE;
}

void CKb90VekUsb::MoveWorker() {
    EndWorker(MoveTo(m_ptTarget));
}

// m_bWorkerFailed is set before m_bWorkerRunning is cleared, so GetState sees the failure as soon
// as the worker counts as ended.
void CKb90VekUsb::EndWorker(BOOL result) {
    // A cancelled motion leaves the head's command status behind: reset it
    // (these requests are not motions, so the cancel does not stop them).
    if (m_bCancel) {
        ResetStatus();
        PulseControl();
    }
    m_bCancel = false;
    m_bWorkerFailed = !result;
    m_bWorkerRunning = false;
    m_WorkerIdle.SetEvent();
}

void CKb90VekUsb::JoinWorker() {
    // A worker thread cannot join itself, because std::thread::join throws then; that case is
    // skipped.
    if (m_Worker.joinable() && m_Worker.get_id() != std::this_thread::get_id())
        m_Worker.join();
}
