/*
 * Simulates the machine's side of the serial protocol. A reader thread splits incoming bytes into
 * commands, either ESC plus one letter or text ending in ';', logs them and dispatches them. Text
 * commands answer queries or fill the pass setup, and "BS;" builds the pass, packets it and sends
 * the first packet. After that the host drives the stream: ESC G moves on, ESC D resends, ESC S
 * polls status or completes a stalled packet, and ESC C cancels. Configuration options inject
 * faults: half-sent stalls, spoilt check words and hanging up after a number of lines. The lines
 * sent are appended under a mutex so that StreamedLines can read them from another thread.
 */
#include "tools/qrn-sim/QrnSimulator.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kEsc = 27;
// Bits of the status word.
constexpr int kBusy = 0x01;
constexpr int kReady = 0x20;
constexpr int kACUnit = 0x80;

// Counting starts at 1, so every = 3 hits 3, 6, 9. An every of zero or less never hits.
bool IsNth(int n, int every) {
    return every > 0 && n % every == 0;
}

// "%d,%d,...;" of the numbers.
std::string NumberList(const int* values, int count) {
    // Example: {1, 2, 3} gives "1,2,3;". A count of zero gives ";".
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ',';
        text += std::to_string(values[i]);
    }
    return text + ";";
}

// The points of the lines that the packets up to the last one carry.
std::vector<std::vector<QrnSimPoint>>
LinesWithinPackets(const std::vector<std::vector<QrnSimPoint>>& lines, size_t last,
                   const QrnSimPacketFormat& format) {
    // Walks the samples in the same order BuildQrnSimPass wrote them. A line whose start sample
    // lies past the last packet is dropped whole, while a line cut partway keeps the points
    // already sent.
    std::vector<std::vector<QrnSimPoint>> sent;
    size_t sample = 0;
    for (const std::vector<QrnSimPoint>& line : lines) {
        if (QrnSimPacketOfSample(sample++, format) > last) // the line's start
            break;
        sent.emplace_back();
        for (const QrnSimPoint& point : line) {
            if (QrnSimPacketOfSample(sample++, format) > last)
                return sent;
            sent.back().push_back(point);
        }
    }
    return sent;
}

} // namespace

std::vector<QrnSimMode> QrnSimConfig::DefaultModes() {
    // ScanMode, CoordSys x2, reserved, Resolution x3, HardClip x6, ScanDir,
    // SensorToTargetPlaneLength, RotateAxis, AxisRotReso, RotMaxPitch, and
    // six values the driver drops.
    const QrnSimMode rotary = {{0,    1, 0, 0, 3600, 1016, 1016, 0, 0, 0, 3600, 8128,
                                5080, 5, 0, 0, 0,    600,  1,    2, 3, 4, 5,    6}};
    const QrnSimMode planar = {{0,    2,  0,    0, 7200, 1016, 1016, -400, 0, 0, 400, 8128,
                                5080, 49, 8000, 1, 360,  600,  0,    0,    0, 0, 0,   0}};
    return {rotary, planar};
}

CQrnSimulator::CQrnSimulator(QrnSimConfig config) : m_config(std::move(config)) {}

// Joining in Stop ensures the reader thread, which uses this object, has finished before the
// members are destroyed.
CQrnSimulator::~CQrnSimulator() {
    Stop();
}

bool CQrnSimulator::Start() {
    if (!m_pty.Create())
        return false;
    // The AC-unit busy count starts again from the configuration on each Start. m_bStop is cleared
    // before the thread starts so that Run does not exit at once.
    m_nACBusyLeft = m_config.acBusyReplies;
    m_bStop = false;
    m_thread = std::thread(&CQrnSimulator::Run, this);
    return true;
}

void CQrnSimulator::Stop() {
    // Run checks the flag between reads. Joining before Destroy keeps the thread from reading a
    // terminal that no longer exists.
    m_bStop = true;
    if (m_thread.joinable())
        m_thread.join();
    m_pty.Destroy();
}

std::vector<std::vector<QrnSimPoint>> CQrnSimulator::StreamedLines() const {
    // Returns a copy because StartPass appends to the lines on the reader thread.
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

// The loop ends on Stop, on a hang-up (m_bClosed) or on a read error. Both esc and pending survive
// across reads, so an ESC and its letter, or a text command, may arrive split over several chunks.
// An ESC pair arriving in the middle of a text command is handled in between, and the text keeps
// collecting.
void CQrnSimulator::Run() {
    std::string pending;
    bool esc = false;
    while (!m_bStop && !m_bClosed) {
        char chunk[256];
        const int got = m_pty.Read(chunk, sizeof chunk, 20);
        if (got < 0)
            break;
        for (int i = 0; i < got; ++i) {
            const char c = chunk[i];
            std::string command;
            if (esc) {
                esc = false;
                command = std::string(1, kEsc) + c;
            } else if (c == kEsc) {
                esc = true;
                continue;
            } else {
                pending += c;
                if (c != ';')
                    continue;
                command.swap(pending);
            }
            m_log.Record(command);
            // Text commands always end in ';', so command[0] exists.
            if (command[0] == kEsc)
                OnEsc(command[1]);
            else
                OnCommand(command);
        }
    }
}

void CQrnSimulator::Reply(const std::string& text) {
    m_pty.Write(text);
}

void CQrnSimulator::StatusReply() {
    // The checks run in priority order: override, streaming (busy), the remaining busy polls, the
    // remaining ready polls, and otherwise 0. The AC-unit bit is added in every case. Example:
    // with busy polls 2 and ready polls 1 after a setup command, four ESC S polls answer 1, 1, 32
    // and 0.
    int status = 0;
    if (m_config.statusOverride >= 0) {
        status = m_config.statusOverride;
    } else if (m_bStreaming) {
        status = kBusy;
    } else if (m_nBusyLeft > 0) {
        --m_nBusyLeft;
        status = kBusy;
    } else if (m_nReadyLeft > 0) {
        --m_nReadyLeft;
        status = kReady;
    }
    if (m_config.acUnit)
        status |= kACUnit;
    Reply(std::to_string(status) + ";");
}

void CQrnSimulator::OnEsc(char letter) {
    // While silent, every command is ignored except ESC C, which ends the pass as not completed.
    if (m_bSilent) {
        if (letter == 'C') {
            m_bSilent = false;
            EndPass(false);
        }
        return;
    }
    switch (letter) {
    case 'S':
        if (m_bStalled) {
            Stall();
        } else if (m_bAwaitingAsk) {
            m_bAwaitingAsk = false;
            Reply("1;");
            SendPacket(false);
        } else {
            StatusReply();
        }
        break;
    case 'G':
    case 'D':
        // A stalled packet waits for ESC S, so ESC G and ESC D are ignored until then.
        if (!m_bStreaming || m_bStalled)
            break;
        if (m_bAwaitingAnswer) {
            // The answer the machine said it missed: the packet again from
            // its start, at once or after another question.
            m_bAwaitingAnswer = false;
            if (m_config.askAgainAfterResend)
                m_bAwaitingAsk = true;
            else
                SendPacket(false);
        } else if (letter == 'G') {
            // ESC G acknowledges packet m_nNext: the lines that this packet completes are counted
            // before the next packet goes out.
            if (!HangUpAfterLines(m_nNext))
                NextPacket();
        } else {
            // ESC D resends the current packet. Only badCheckAlways can spoil it this time.
            SendPacket(false);
        }
        break;
    case 'C':
        EndPass(false);
        break;
    default: // V and the rest need no answer
        break;
    }
}

void CQrnSimulator::Stall() {
    // SendPacket has already written the first half. Here the stored packet is written unspoilt
    // even with badCheckAlways, and the packet counts as sent only in the CONTINUE case.
    m_bStalled = false;
    const std::vector<uint8_t>& packet = m_packets[m_nNext];
    const size_t half = packet.size() / 2;
    switch (m_config.stallReply) {
    case QrnSimStallReply::CONTINUE: {
        const std::string status = std::to_string(m_config.continueStatus) + ";";
        // Sends the status followed by the whole packet again, or the status and the rest of the
        // packet in either order.
        if (m_config.wholeAfterReply) {
            Reply(status);
            m_pty.Write(packet.data(), static_cast<int>(packet.size()));
        } else {
            if (!m_config.restBeforeReply)
                Reply(status);
            m_pty.Write(packet.data() + half, static_cast<int>(packet.size() - half));
            if (m_config.restBeforeReply)
                Reply(status);
        }
        ++m_nSent;
        break;
    }
    case QrnSimStallReply::END:
        Reply(std::to_string(m_config.endStatus) + ";");
        EndPass(false);
        break;
    case QrnSimStallReply::RESEND:
        // Offers a resend; the host's next ESC G or ESC D sends the packet again.
        Reply("8;");
        m_bAwaitingAnswer = true;
        break;
    case QrnSimStallReply::SILENT:
        // From here on only ESC C is heard.
        m_bSilent = true;
        break;
    }
}

void CQrnSimulator::OnCommand(const std::string& command) {
    if (m_bSilent)
        return;
    const char* text = command.c_str();
    int a = 0, b = 0, c = 0;
    if (command == "F;") {
        Reply(m_config.firmware + ";");
    } else if (std::sscanf(text, "OB%d;", &a) == 1) {
        // Indexes outside 0..3 answer 0.
        Reply(std::to_string(a >= 0 && a < 4 ? m_config.caps[a] : 0) + ";");
    } else if (command == "OJ;") {
        Reply("0," + std::to_string(m_config.packetSize) + "," + std::to_string(m_config.baudRate) +
              ";");
    } else if (command == "ON;") {
        Reply(std::to_string(m_config.modes.size()) + ";");
    } else if (std::sscanf(text, "OM%d;", &a) == 1) {
        // Each mode answers its 24 values; an unknown index answers an empty ";".
        if (a >= 0 && a < static_cast<int>(m_config.modes.size()))
            Reply(NumberList(m_config.modes[static_cast<size_t>(a)].values, 24));
        else
            Reply(";");
    } else if (command == "@MI;") {
        Reply(m_config.acUnit ? NumberList(m_config.acUnitReply, 14) : ";");
    } else if (command == "@MS;") {
        // A negative count stays busy forever, since it is not zero and is never lowered.
        const bool busy = m_nACBusyLeft != 0;
        if (m_nACBusyLeft > 0)
            --m_nACBusyLeft;
        Reply(busy ? "1;" : "0;");
    } else if (command == "OY;") {
        // Always uses 2-byte samples and no invalid points, whatever the configuration. Example:
        // 120 samples answer 120 / 50 + 1 = 3.
        const QrnSimPass pass = BuildQrnSimPass(m_setup, m_config.surface, 0, 2);
        Reply(std::to_string(static_cast<int>(pass.samples.size()) / 50 + 1) + ";");
    } else {
        // Commands that set the machine up: taken silently.
        if (std::sscanf(text, "AC%d;", &a) == 1) {
            m_nMode = a;
        } else if (std::sscanf(text, "IW2,%d,%d,%d,%d,%d,%d;", &m_setup.window[0],
                               &m_setup.window[1], &m_setup.window[2], &m_setup.window[3],
                               &m_setup.window[4], &m_setup.window[5]) == 6) {
        } else if (std::sscanf(text, "PT%d,%d;", &a, &b) == 2) {
            m_setup.pitch[0] = a;
            m_setup.pitch[1] = b;
        } else if (std::sscanf(text, "SD%d;", &a) == 1) {
            m_setup.direction = a;
        } else if (std::sscanf(text, "PC%d,%d,%d;", &a, &b, &c) == 3) {
            // Of the three values, only the second is used, as the packet size of the next pass.
            m_nPacketSize = b;
        } else if (command == "BS;") {
            // Returns before the poll counters are reset; while streaming, status answers busy
            // anyway.
            StartPass();
            return;
        }
        // Any other command, including one that is not recognised, restarts the busy and ready
        // polls.
        m_nBusyLeft = m_config.busyPolls;
        m_nReadyLeft = m_config.readyPolls;
    }
}

void CQrnSimulator::StartPass() {
    // An out-of-range mode keeps the axis values of the previous pass.
    if (m_nMode >= 0 && m_nMode < static_cast<int>(m_config.modes.size())) {
        const int* v = m_config.modes[static_cast<size_t>(m_nMode)].values;
        // Value 2 of the mode (CoordSys) sets the axis type, value 5 the steps per turn, value 6
        // the second-axis resolution and value 15 the swing radius.
        m_setup.coordType = v[1] == 1 ? 1 : v[1] == 2 ? 2 : 0;
        m_setup.stepsPerRev = v[4];
        m_setup.res2 = v[5];
        m_setup.radius = v[14];
    }
    const QrnSimPass pass =
        BuildQrnSimPass(m_setup, m_config.surface, m_config.invalidEvery, m_config.sampleWidth);
    QrnSimPacketFormat format;
    format.packetSize = m_nPacketSize;
    format.sampleWidth = m_config.sampleWidth;
    format.bigEndian = m_config.bigEndian;
    m_packets = QrnSimPackets(pass, format);
    std::vector<std::vector<QrnSimPoint>> lines = pass.lines;
    if (pass.singleAngle && !m_packets.empty()) {
        // Sample 1 is the first point (sample 0 its line's start).
        const size_t last = QrnSimPacketOfSample(1, format);
        // A single-angle pass keeps only the packets up to the one that carries its first point,
        // and only the lines and points those packets hold.
        m_packets.resize(std::min(m_packets.size(), last + 1));
        lines = LinesWithinPackets(pass.lines, last, format);
    }
    // A line is complete with the first point of the next one (the sample
    // after that line's start) or, the pass's last, with its last point.
    m_lineCompletePackets.clear();
    m_nNextLineToComplete = 0;
    size_t start = 0; // the line's start sample
    for (size_t line = 0; line < lines.size(); ++line) {
        // Example: a first line of 100 points has its start at sample 0 and its points at 1..100,
        // so the next line starts at 101. The evidence is sample 102, which at 128-byte, 2-byte
        // packets lies in packet 2.
        const size_t next = start + 1 + lines[line].size();
        const size_t evidence = line + 1 < lines.size() ? next + 1 : next - 1;
        m_lineCompletePackets.push_back(QrnSimPacketOfSample(evidence, format));
        start = next;
    }
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Lines are appended, not replaced, so StreamedLines holds every pass since Start. They
        // are recorded when the pass starts, before they are sent.
        m_lines.insert(m_lines.end(), lines.begin(), lines.end());
    }
    m_nNext = 0;
    m_bStreaming = true;
    m_bStalled = m_bAwaitingAnswer = m_bAwaitingAsk = false;
    // A packet size that cannot carry the header: nothing goes out.
    if (!m_packets.empty())
        SendPacket(true);
}

void CQrnSimulator::SendPacket(bool first) {
    // A copy, so that spoiling it never changes the stored packet that resends use.
    std::vector<uint8_t> packet = m_packets[m_nNext];
    bool spoilt = m_config.badCheckAlways;
    if (first) {
        // The count runs over all passes and only over first sends. A stall writes half the packet
        // (64 of 128 bytes), does not count it as sent, and waits for ESC S.
        const int n = ++m_nPacketCount;
        if (IsNth(n, m_config.stallEvery)) {
            m_pty.Write(packet.data(), static_cast<int>(packet.size() / 2));
            m_bStalled = true;
            return;
        }
        spoilt = spoilt || IsNth(n, m_config.badCheckEvery);
    }
    if (spoilt) {
        // SpoilQrnSimCheck reads only the byte order.
        QrnSimPacketFormat format;
        format.bigEndian = m_config.bigEndian;
        SpoilQrnSimCheck(packet, format);
    }
    if (m_pty.Write(packet.data(), static_cast<int>(packet.size())))
        ++m_nSent;
}

bool CQrnSimulator::HangUpAfterLines(size_t packet) {
    // Counts every line whose completing packet is at or before the acknowledged one. m_nLinesDone
    // is not reset between passes, so the limit counts lines across passes.
    while (m_nNextLineToComplete < m_lineCompletePackets.size() &&
           m_lineCompletePackets[m_nNextLineToComplete] <= packet) {
        ++m_nNextLineToComplete;
        ++m_nLinesDone;
    }
    // A negative limit never hangs up; a limit of 0 hangs up on the first ESC G.
    if (m_config.hangUpAfterLines < 0 || m_nLinesDone < m_config.hangUpAfterLines)
        return false;
    m_bStreaming = false;
    // m_bClosed ends Run's loop, and the event lets waiters know the line was dropped.
    m_bClosed = true;
    m_pty.HangUp();
    m_lineClosed.SetEvent();
    return true;
}

void CQrnSimulator::NextPacket() {
    // ESC G after the last packet ends the pass as completed.
    if (++m_nNext >= m_packets.size()) {
        EndPass(true);
        return;
    }
    SendPacket(true);
}

void CQrnSimulator::EndPass(bool completed) {
    // Calling it when not streaming does nothing. Only a completed pass counts in m_nPasses.
    if (!m_bStreaming)
        return;
    m_bStreaming = false;
    m_bStalled = m_bAwaitingAnswer = m_bAwaitingAsk = false;
    if (completed)
        ++m_nPasses;
}
