// A family-QRN machine on a pseudo-terminal. It answers "F;" with its
// firmware text and its questions (ESC S, "OB%d;", "OJ;", "ON;", "OM%d;",
// "@MI;", "@MS;", "OY;"), takes the set-up commands silently, and on "BS;"
// streams the pass as packets with stop-and-wait (ESC G next, ESC D again,
// ESC C stop). It can be told to misbehave: bad checks, a stall in the middle
// of a packet answered by "2;", "32;", "8;" or not at all, a busy A/C-axis
// unit, a machine slow to take commands, a line that closes after some lines.
#pragma once

#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/threads/Event.h"
#include "tools/qrn-sim/QrnPassStream.h"
#include "tools/sim-support/SimCommandLog.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// One scan mode: the 24 numbers of its "OM%d;" reply.
struct QrnSimMode {
    int values[24] = {};
};

// How the machine answers the status question after a stall.
enum class QrnSimStallReply {
    CONTINUE, // a status ("2;") and the rest of the packet
    END,      // a status with 0x20 ("32;"): the pass ends
    RESEND,   // "8;": the reader's last answer again, then the packet again
    SILENT,   // no answer (until ESC C)
};

struct QrnSimConfig {
    std::string firmware = "V1.00 QRN-520"; // answer to "F;" (";" is added)
    std::vector<QrnSimMode> modes = DefaultModes();
    int caps[4] = {1, 0, 0, 0}; // "OB0;" .. "OB3;"
    int packetSize = 128;       // "OJ;"
    int baudRate = 38400;       // "OJ;"
    int sampleWidth = 2;        // 2 or 4
    bool bigEndian = false;     // "MMMM" instead of "IIII"
    bool acUnit = false;        // status bit 0x80, "@MI;" answered
    int acUnitReply[14] = {3600, 3600, 0, 900, 0, 3600, 1, 1, 0, 0, 0, 0, 0, 0};
    QrnSimSurface surface = &QrnSimSurfaceDistance;
    int invalidEvery = 0; // every n-th point of a pass carries no measurement

    // Faults, counted over the packets of the whole run (0: off).
    int badCheckEvery = 0;       // every n-th packet goes out first with a wrong check
    bool badCheckAlways = false; // every packet, sent again too, has a wrong check
    int stallEvery = 0;          // every n-th packet stops halfway until ESC S
    QrnSimStallReply stallReply = QrnSimStallReply::CONTINUE;
    int continueStatus = 2;           // CONTINUE: the status answered
    bool restBeforeReply = false;     // CONTINUE: the rest of the packet, then the status
    bool wholeAfterReply = false;     // CONTINUE: the whole packet again after the status
    int endStatus = 32;               // END: the status answered
    bool askAgainAfterResend = false; // RESEND: another ESC S before the packet
    int acBusyReplies = 0;            // "@MS;" answers busy this many times (-1: always)
    int busyPolls = 0;                // after a command, status 1 this many times
    int readyPolls = 0;               // then status 0x20 this many times
    int statusOverride = -1;          // when not -1, every status reply is this value
    // The line is closed once the driver has taken n complete lines: right
    // after it acknowledged the first packet by which n lines (counted over
    // the run) are complete, a line being complete with the first point of
    // the next line or, for a pass's last line, with its own last point.
    int hangUpAfterLines = -1;

    static std::vector<QrnSimMode> DefaultModes();
};

class CQrnSimulator {
public:
    explicit CQrnSimulator(QrnSimConfig config = {});
    ~CQrnSimulator();
    CQrnSimulator(const CQrnSimulator&) = delete;
    CQrnSimulator& operator=(const CQrnSimulator&) = delete;

    // Creates the pseudo-terminal and starts the machine; FALSE when the
    // terminal cannot be created.
    bool Start();
    // Ends the machine and closes the terminal.
    void Stop();
    const std::string& SlavePath() const { return m_pty.SlavePath(); }

    // Every command received so far, with its ';' ("AC0;") or as ESC and
    // its letter ("\x1bG").
    std::vector<std::string> Commands() const { return m_log.Commands(); }
    int CountCommand(const std::string& command) const { return m_log.Count(command); }
    // Waits up to timeoutMs until the command came at least count times.
    bool WaitForCommand(const std::string& command, int count, int timeoutMs) const {
        return m_log.WaitFor(command, count, timeoutMs);
    }
    int PacketsSent() const { return m_nSent; }
    int PassesCompleted() const { return m_nPasses; }
    // Waits up to timeoutMs until the machine closed the line itself.
    bool WaitUntilLineClosed(DWORD timeoutMs) { return m_lineClosed.Lock(timeoutMs); }
    // The points of every pass streamed so far, line by line, as measured.
    std::vector<std::vector<QrnSimPoint>> StreamedLines() const;

private:
    void Run();
    void OnCommand(const std::string& command);
    void OnEsc(char letter);
    void Reply(const std::string& text);
    void StatusReply();
    void StartPass();
    void SendPacket(bool first);
    void NextPacket();
    void Stall();
    void EndPass(bool completed);
    // Counts the lines that the acknowledged packet completes and closes the
    // line when enough are complete; TRUE when it closed.
    bool HangUpAfterLines(size_t packet);

    QrnSimConfig m_config;
    CPseudoTerminal m_pty;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bClosed{false};
    CEvent m_lineClosed{FALSE, TRUE}; // set when the machine closes the line
    std::atomic<int> m_nSent{0};
    std::atomic<int> m_nPasses{0};

    CSimCommandLog m_log;
    mutable std::mutex m_mutex; // guards m_lines
    std::vector<std::vector<QrnSimPoint>> m_lines;

    // Machine state, used by the machine's thread only.
    int m_nMode = 0;
    QrnSimPassSetup m_setup;
    int m_nPacketSize = 50; // "PC" sets it; 50 at power-on
    int m_nBusyLeft = 0;
    int m_nReadyLeft = 0;
    int m_nACBusyLeft = 0;
    // The running pass.
    std::vector<std::vector<uint8_t>> m_packets;
    size_t m_nNext = 0;
    bool m_bStreaming = false;
    bool m_bSilent = false;         // stalled without answering, until ESC C
    bool m_bStalled = false;        // waiting for ESC S in the middle of a packet
    bool m_bAwaitingAnswer = false; // after "8;": waiting for the repeated answer
    bool m_bAwaitingAsk = false;    // after the repeated answer: waiting for ESC S
    int m_nPacketCount = 0;         // packets taken from the passes so far
    // For each line of the pass, the packet by which it is complete.
    std::vector<size_t> m_lineCompletePackets;
    size_t m_nNextLineToComplete = 0;
    int m_nLinesDone = 0; // lines completed over the run
};
