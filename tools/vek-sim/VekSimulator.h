// A family-VEK machine on a pseudo-terminal. It answers "F;" with its
// firmware text, takes the area, pitch, Z and start commands, streams the
// simulated surface of each started area as data packets with stop-and-wait
// acknowledgement ("O;" next, "N;" again, "C;" stop) and can be told to
// misbehave: bad byte sums, garbage before packets, silence, a stop in the
// middle of a scan, a line that closes after some packets or lines, more
// lines than the area holds.
#pragma once

#include "platform/core/system/PseudoTerminal.h"
#include "platform/core/threads/Event.h"
#include "tools/sim-support/SimCommandLog.h"
#include "tools/vek-sim/VekScanStream.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

struct VekSimConfig {
    std::string firmware = "V1.00 VEK-0"; // answer to "F;" (";" is added)
    int packetSize = 50;
    bool serpentine = true; // every second line runs backwards
    VekSimSurface surface = &VekSimSurfaceHeight;
    // Faults, counted over the packets of the whole run (0 or -1: off).
    int badSumEvery = 0;  // every n-th packet goes out first with a wrong byte sum
    int garbageEvery = 0; // every n-th packet has garbage bytes in front
    int silentEvery = 0;  // every n-th packet is first held back until "N;" comes
    int stopAfter = -1;   // after n packets the machine falls silent until "C;"
    int closeAfter = -1;  // after n packets the line is closed
    // The line is closed once the driver has taken n complete lines: right
    // after it acknowledged the packet that completes the n-th (the first
    // point of the next line, or the end mark). Lines count over the run.
    int hangUpAfterLines = -1;
    int extraRows = 0; // lines sent beyond the last line of each area
};

class CVekSimulator {
public:
    explicit CVekSimulator(VekSimConfig config = {});
    ~CVekSimulator();
    CVekSimulator(const CVekSimulator&) = delete;
    CVekSimulator& operator=(const CVekSimulator&) = delete;

    // Creates the pseudo-terminal and starts the machine. FALSE when the
    // terminal cannot be created or the packet size is below 3.
    bool Start();
    // Ends the machine and closes the terminal.
    void Stop();
    // Ends the machine and its side of the line goes dead; the port's path
    // stays taken (it cannot be opened) until Stop or the destructor.
    void Unplug();
    // The path to open as the machine's serial port.
    const std::string& SlavePath() const { return m_pty.SlavePath(); }

    // Every command received so far, each with its ';' ("W0,0,10,10;").
    std::vector<std::string> Commands() const { return m_log.Commands(); }
    int CountCommand(const std::string& command) const { return m_log.Count(command); }
    // Waits up to timeoutMs until the command came at least count times.
    bool WaitForCommand(const std::string& command, int count, int timeoutMs) const {
        return m_log.WaitFor(command, count, timeoutMs);
    }
    int PacketsSent() const { return m_nSent; }
    bool IsLineClosed() const { return m_bClosed; }
    // Waits up to timeoutMs until the machine closed the line itself.
    bool WaitUntilLineClosed(DWORD timeoutMs) { return m_lineClosed.Lock(timeoutMs); }

private:
    void Run();
    void OnCommand(const std::string& command);
    void SendCurrent(bool first);
    void SendNext();
    void CloseLine();
    // Counts the line that the acknowledged token completes and closes the
    // line when that was the last one to send; TRUE when it closed.
    bool HangUpAfterLine(size_t token);

    VekSimConfig m_config;
    CPseudoTerminal m_pty;
    std::thread m_thread;
    std::atomic<bool> m_bStop{false};
    std::atomic<bool> m_bClosed{false};
    std::atomic<int> m_nSent{0};
    CEvent m_lineClosed{FALSE, TRUE}; // set when the machine closes the line

    CSimCommandLog m_log;

    // Machine state, used by the machine's thread only.
    VekSimArea m_area;
    int m_pos[3] = {0, 0, 0};
    std::vector<std::string> m_stream; // tokens of the running scan
    size_t m_nNext = 0;                // token awaiting its acknowledgement
    bool m_bStreaming = false;
    bool m_bDumb = false; // stopped in the middle of a scan
    int m_nPackets = 0;   // packets taken from the streams so far
    int m_nLinesDone = 0; // lines completed so far
};
