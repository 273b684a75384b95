/*
 * Simulates a KB-90 head answering vendor set and get requests, all under one mutex. VendorSet
 * records each request and echoes it into a status buffer. For a 12-byte move or sweep it updates
 * the position, and a sweep also queues line segments taken from queued sweeps or a sweep model.
 * VendorGet answers status, state, position, device-info and line reads from that state. The Set
 * methods arm faults that later requests see, and tests read the recorded requests back, wait for
 * one on a condition variable, or decode move and sweep targets.
 */
#include "FakeKb90Head.h"

#include <algorithm>
#include <chrono>
#include <cstring>

CFakeKb90Head::CFakeKb90Head() : m_deviceId("MFG:Mestiv;CMD:KB;MDL:KB-90;VER:120;") {}

BOOL CFakeKb90Head::Open(LPCTSTR name) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // Only the exact kName opens. A null or different name leaves the head closed and returns
    // FALSE.
    m_bOpen = name != nullptr && std::string(name) == kName;
    return m_bOpen;
}

void CFakeKb90Head::Close() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bOpen = false;
}

BOOL CFakeKb90Head::IsOpen() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bOpen;
}

// Byte 0 holds the busy flag and byte 1 the request. Bytes 2-3 hold the value big-endian, one
// higher when the echo is set wrong, and bytes 4-5 hold the length. The caller holds the mutex.
void CFakeKb90Head::Echo(BYTE request, WORD value, DWORD length) {
    m_echo[0] = m_bCommandBusy ? 1 : 0;
    m_echo[1] = request;
    WriteBE16(m_echo + 2, static_cast<int16_t>(m_bEchoWrong ? value + 1 : value));
    WriteBE16(m_echo + 4, static_cast<int16_t>(length));
}

BOOL CFakeKb90Head::VendorSet(BYTE request, WORD value, const BYTE* data, DWORD length) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // The countdown runs on sweeps only. With 2, the first two sweeps succeed and the third turns
    // the head silent before it is recorded; a negative count never triggers.
    if (request == KB90_SWEEP && m_sweepsLeft >= 0 && m_sweepsLeft-- == 0)
        m_bSilent = true;
    if (!m_bOpen || m_bSilent)
        return FALSE;
    // The request is recorded and waiters are woken before the echo, so WaitForRequest sees every
    // accepted request.
    m_requests.push_back({true, request, value, std::vector<BYTE>(data, data + length)});
    m_requested.notify_all();
    Echo(request, value, length);
    if ((request == KB90_MOVE || request == KB90_SWEEP) && length == 12) {
        const _tagKB90POINT target = ReadPoint(data);
        if (request == KB90_SWEEP) {
            std::vector<_tagKB90LINE> found;
            // Queued sweeps are used first, in order. The model is used only when the queue is
            // empty, and with neither the sweep adds no segments.
            if (!m_sweeps.empty()) {
                found = std::move(m_sweeps.front());
                m_sweeps.pop_front();
            } else if (m_model) {
                found = m_model(m_position, target);
            }
            m_segments.insert(m_segments.end(), found.begin(), found.end());
        }
        m_position = target;
        // An armed contact stops one move that goes below that z at the contact z, then disarms
        // itself at -1.
        if (request == KB90_MOVE && m_contactZ >= 0 && target.z < m_contactZ) {
            m_position.z = m_contactZ;
            m_contactZ = -1;
        }
        // While stuck, the state stays MOVING after every move or sweep until a control request
        // with value 0.
        m_state = m_bStuck ? KB90_STATE_MOVING : KB90_STATE_FINISHED;
    }
    // The second half of the control pulse stops any motion.
    if (request == KB90_CONTROL && value == 0)
        m_state = KB90_STATE_FINISHED;
    return TRUE;
}

BOOL CFakeKb90Head::VendorGet(BYTE request, WORD value, BYTE* data, DWORD length, DWORD* returned) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *returned = 0;
    if (!m_bOpen || m_bSilent)
        return FALSE;
    // The buffer is sized for the largest reply, the 36-byte device info of three points.
    BYTE reply[36] = {};
    DWORD size = 0;
    switch (request) {
    case KB90_COMMAND_STATUS:
        std::memcpy(reply, m_echo, 6);
        size = 6;
        break;
    case KB90_MACHINE_STATE:
        WriteBE32(reply, m_stateOverride >= 0 ? m_stateOverride : m_state);
        WriteBE32(reply + 4, 0);
        size = 8;
        break;
    case KB90_POSITION:
        WritePoint(reply, m_position);
        size = 12;
        break;
    case KB90_DEVICE_INFO:
        WritePoint(reply, m_min);
        WritePoint(reply + 12, m_max);
        WritePoint(reply + 24, m_resolution);
        size = 36;
        break;
    case KB90_LINE:
        // With no segment left, the line read succeeds with zero bytes.
        if (!m_segments.empty()) {
            const _tagKB90LINE s = m_segments.front();
            m_segments.pop_front();
            WritePoint(reply, {s.startX, s.startY, s.startZ});
            WritePoint(reply + 12, {s.endX, s.endY, s.endZ});
            size = 24;
        }
        break;
    default:
        break;
    }
    // Status reads are neither recorded nor echoed, so the status keeps the echo of the last other
    // request.
    if (request != KB90_COMMAND_STATUS) {
        m_requests.push_back({false, request, value, {}});
        m_requested.notify_all();
        Echo(request, value, length);
    }
    // The chosen request loses its last byte, and an empty reply stays empty.
    if (request == m_shortReply && size > 0)
        --size;
    size = std::min(size, length);
    std::memcpy(data, reply, size);
    *returned = size;
    return TRUE;
}

BOOL CFakeKb90Head::GetDeviceId(BYTE* buffer, DWORD size, DWORD* returned) {
    std::lock_guard<std::mutex> lock(m_mutex);
    *returned = 0;
    if (!m_bOpen || m_bSilent)
        return FALSE;
    // The id is cut to the buffer size, and no terminator is added.
    DWORD n = std::min<DWORD>(size, static_cast<DWORD>(m_deviceId.size()));
    std::memcpy(buffer, m_deviceId.data(), n);
    *returned = n;
    return TRUE;
}

void CFakeKb90Head::SetTravel(const _tagKB90POINT& min, const _tagKB90POINT& max,
                              const _tagKB90POINT& resolution) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_min = min;
    m_max = max;
    m_resolution = resolution;
}

void CFakeKb90Head::SetPosition(const _tagKB90POINT& position) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_position = position;
}

_tagKB90POINT CFakeKb90Head::GetPosition() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_position;
}

void CFakeKb90Head::SetDeviceId(const std::string& id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_deviceId = id;
}

void CFakeKb90Head::QueueSweep(std::vector<_tagKB90LINE> segments) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sweeps.push_back(std::move(segments));
}

void CFakeKb90Head::SetSweepModel(SweepModel model) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_model = std::move(model);
}

void CFakeKb90Head::SetSilent(bool silent) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bSilent = silent;
}

void CFakeKb90Head::SetCommandBusy(bool busy) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bCommandBusy = busy;
    // The echo byte is updated at once, so a status read shows the busy flag without a new
    // request.
    m_echo[0] = busy ? 1 : 0;
}

void CFakeKb90Head::SetStuckMoving(bool stuck) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bStuck = stuck;
}

void CFakeKb90Head::SetStateOverride(int state) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stateOverride = state;
}

void CFakeKb90Head::SetSilentAfterSweeps(int sweeps) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_sweepsLeft = sweeps;
}

void CFakeKb90Head::SetContactOnce(int z) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_contactZ = z;
}

void CFakeKb90Head::SetShortReply(BYTE request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_shortReply = request;
}

void CFakeKb90Head::SetEchoValueWrong(bool wrong) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_bEchoWrong = wrong;
}

std::vector<CFakeKb90Head::Request> CFakeKb90Head::Requests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

std::vector<CFakeKb90Head::Request> CFakeKb90Head::RequestsOf(BYTE request) {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<Request> found;
    for (const Request& r : m_requests)
        if (r.request == request)
            found.push_back(r);
    return found;
}

void CFakeKb90Head::ClearRequests() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_requests.clear();
}

bool CFakeKb90Head::WaitForRequest(BYTE request, DWORD limitMs) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate is checked before waiting and on each wake-up. A matching request recorded
    // earlier, since the last ClearRequests, returns true at once; otherwise the result is false
    // after limitMs.
    return m_requested.wait_for(lock, std::chrono::milliseconds(limitMs), [&] {
        return std::any_of(m_requests.begin(), m_requests.end(),
                           [request](const Request& r) { return r.request == request; });
    });
}

std::vector<_tagKB90POINT> CFakeKb90Head::SweepTargets() {
    std::vector<_tagKB90POINT> targets;
    // Decodes the target point from each recorded sweep payload, in request order; RequestsOf
    // takes the lock itself.
    for (const Request& r : RequestsOf(KB90_SWEEP))
        targets.push_back(ReadPoint(r.data.data()));
    return targets;
}

std::vector<_tagKB90POINT> CFakeKb90Head::MoveTargets() {
    std::vector<_tagKB90POINT> targets;
    for (const Request& r : RequestsOf(KB90_MOVE))
        targets.push_back(ReadPoint(r.data.data()));
    return targets;
}
