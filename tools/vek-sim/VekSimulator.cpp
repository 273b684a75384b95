/*
 * Runs the machine on its own thread: Run reads the terminal, cuts the input at each ';', logs the
 * command and hands it to OnCommand. A started scan goes out one token per packet; "O;" moves on
 * and "N;" resends. SendCurrent picks faults by a count of first sends over the whole run. Stop
 * and Unplug join the thread before hanging up; only the log, the event and the atomics are
 * touched from other threads.
 */
#include "tools/vek-sim/VekSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

namespace {

// Bytes a noisy line puts in front of a packet; never the start byte.
const std::string kGarbage = "\x20\x7e\x20\x00";

bool IsNth(int n, int every) {
    // A period of 0 or less turns the fault off; n counts from 1, so every = 3 hits packets 3, 6
    // and 9.
    return every > 0 && n % every == 0;
}

// The y of a point token ("D x,y,z").
std::optional<int> PointY(const std::string& token) {
    int x = 0, y = 0, z = 0;
    // Only point tokens parse; "L", "0" and "E" give no y.
    if (std::sscanf(token.c_str(), "D %d,%d,%d", &x, &y, &z) != 3)
        return std::nullopt;
    return y;
}

} // namespace

CVekSimulator::CVekSimulator(VekSimConfig config) : m_config(std::move(config)) {}

CVekSimulator::~CVekSimulator() {
    // Stopping first joins the thread before the members it uses are destroyed.
    Stop();
}

bool CVekSimulator::Start() {
    if (m_config.packetSize < 3 || !m_pty.Create())
        return false;
    m_bStop = false;
    m_thread = std::thread(&CVekSimulator::Run, this);
    return true;
}

void CVekSimulator::Stop() {
    Unplug();
    m_pty.Destroy();
}

void CVekSimulator::Unplug() {
    m_bStop = true;
    // Joined before the hang-up, so the thread no longer reads the terminal when it happens.
    if (m_thread.joinable())
        m_thread.join();
    m_pty.HangUp();
}

void CVekSimulator::Run() {
    std::string pending;
    while (!m_bStop && !m_bClosed) {
        char chunk[256];
        int got = m_pty.Read(chunk, sizeof chunk, 20);
        if (got < 0)
            break;
        pending.append(chunk, static_cast<size_t>(got));
        size_t end;
        // A command is taken only once its ';' arrives; a partial one waits in pending for later
        // reads. Once the line closes, buffered commands are no longer taken.
        while (!m_bClosed && (end = pending.find(';')) != std::string::npos) {
            std::string command = pending.substr(0, end + 1);
            pending.erase(0, end + 1);
            m_log.Record(command);
            OnCommand(command);
        }
    }
}

void CVekSimulator::OnCommand(const std::string& command) {
    const char letter = command.empty() ? 0 : command[0];
    const char* args = command.c_str() + 1;
    if (m_bDumb) {
        // A machine that stopped in the middle of a scan only takes a cancel.
        if (letter == 'C') {
            m_bDumb = false;
            m_bStreaming = false;
        }
        return;
    }
    switch (letter) {
    case 'F':
        m_pty.Write(m_config.firmware + ";");
        break;
    case 'W':
        std::sscanf(args, "%d,%d,%d,%d", &m_area.x1, &m_area.y1, &m_area.x2, &m_area.y2);
        break;
    case 'Z':
        std::sscanf(args, "%d", &m_area.z);
        m_pos[2] = m_area.z;
        break;
    case 'X':
        std::sscanf(args, "%d", &m_area.pitchX);
        break;
    case 'Y':
        std::sscanf(args, "%d", &m_area.pitchY);
        break;
    case 'M':
        std::sscanf(args, "%d,%d", &m_pos[0], &m_pos[1]);
        break;
    case 'A':
        m_pty.Write(std::to_string(m_pos[0]) + "," + std::to_string(m_pos[1]) + "," +
                    std::to_string(m_pos[2]) + ";");
        break;
    case 'S':
        m_stream =
            VekSimScanTokens(m_area, m_config.serpentine, m_config.surface, m_config.extraRows);
        m_nNext = 0;
        m_bStreaming = true;
        SendCurrent(true);
        break;
    case 'O':
        // m_nNext is the token just acknowledged; if it completes the line that ends the run, the
        // line closes and no further packet goes out.
        if (m_bStreaming && !HangUpAfterLine(m_nNext))
            SendNext();
        break;
    case 'N':
        // A resend is not a first send, so it is neither counted nor faulted; this is how a
        // withheld or bad-sum packet gets through.
        if (m_bStreaming)
            SendCurrent(false);
        break;
    case 'C':
        m_bStreaming = false;
        break;
    default: // D, B, H, V, P, U and the rest need no answer
        break;
    }
}

void CVekSimulator::SendNext() {
    if (++m_nNext >= m_stream.size()) {
        m_bStreaming = false;
        return;
    }
    SendCurrent(true);
}

bool CVekSimulator::HangUpAfterLine(size_t token) {
    if (token == 0 || token >= m_stream.size())
        return false;
    // A line is complete once a point of another line or the end mark
    // follows it.
    const std::optional<int> before = PointY(m_stream[token - 1]);
    const std::optional<int> now = PointY(m_stream[token]);
    // Tokens "D 4,0,12" then "D 4,4,40": y changes from 0 to 4, so acknowledging the second
    // completes one line.
    const bool completes = before && (now ? *now != *before : m_stream[token] == "E");
    if (!completes || ++m_nLinesDone != m_config.hangUpAfterLines)
        return false;
    m_bStreaming = false;
    CloseLine();
    return true;
}

void CVekSimulator::CloseLine() {
    // The flag is set first so Run takes no further command; the event is set last, for
    // WaitUntilLineClosed.
    m_bClosed = true;
    m_pty.HangUp();
    m_lineClosed.SetEvent();
}

void CVekSimulator::SendCurrent(bool first) {
    std::vector<uint8_t> packet = VekSimPacket(m_stream[m_nNext], m_config.packetSize);
    if (first) {
        const int n = ++m_nPackets;
        // The close check comes before the stop check; closeAfter 0 closes the line before any
        // packet goes out.
        if (m_config.closeAfter >= 0 && n > m_config.closeAfter) {
            CloseLine();
            return;
        }
        if (m_config.stopAfter >= 0 && n > m_config.stopAfter) {
            m_bDumb = true;
            return;
        }
        if (IsNth(n, m_config.silentEvery))
            return;
        if (IsNth(n, m_config.garbageEvery))
            m_pty.Write(kGarbage.data(), static_cast<int>(kGarbage.size()));
        // Adding one makes the byte sum 0x00 instead of 0xFF.
        if (IsNth(n, m_config.badSumEvery) && !packet.empty())
            ++packet.back();
    }
    // m_nSent counts writes that succeeded, resends included.
    if (!packet.empty() && m_pty.Write(packet.data(), static_cast<int>(packet.size())))
        ++m_nSent;
}
