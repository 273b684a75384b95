// A serial port with a reader thread that moves the received bytes into a
// FIFO, from which the driver's threads read.
#pragma once

#include "drivers/framework/BaseIOPort.h"
#include "drivers/framework/CommWatchParam.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class CSerialIOPort : public CBaseIOPort {
public:
    CSerialIOPort();
    ~CSerialIOPort() override;

    int GetPortNames(char* buffer, int len, int* count) override;
    BOOL IsOpen() override { return m_State.bRunning; }
    BOOL Open() override;
    BOOL Close() override;
    BOOL Abort() override;
    BOOL Purge() override;
    int ReadByte() override;
    int ReadByteWithin(DWORD timeoutMs) override;
    int Read(void* buffer, int n) override;
    int ReadLine(char* buffer, int len) override;
    int Write(const char* text) override;
    int WriteStop(const char* text) override;
    int WriteAnswer(const char* text) override;

    // Writes n bytes, one writer at a time: waits up to 1000 ms for another
    // write to end (0 when it does not), then writes in parts of at most 4096
    // bytes, each allowed WriteTimeout(part) ms. Returns the bytes written.
    int WriteData(const void* data, int n);
    // Time a part of n bytes may take: min(n, 4096) x (19200 / baud) ms plus
    // the write constant of the settings.
    DWORD WriteTimeout(int n) const;

    // Keeps names that are device paths or, cut at their last ':', COM-style
    // names the serial line opens (ComPortNumber); FALSE for any other name.
    virtual BOOL NormalizePortName(std::string& name);
    BOOL OpenWithReader(COMMWATCHPROC proc);

    // The plain reader: moves received bytes into the FIFO until stopped.
    static void PlainReaderProc(CCommWatchParam* param);

protected:
    virtual CCommWatchParam* CreateCommWatchParam();
    virtual void InitCommWatchParam(CCommWatchParam* param);
    // The device paths of the system's serial ports.
    virtual std::vector<std::string> ListSystemPorts();

    // Starts proc on a new watch parameter; FALSE when the thread cannot start.
    BOOL StartReaderThread(COMMWATCHPROC proc);
    // Ends the port after a failed start: not running, line closed.
    void FailOpen();
    CFIFOBuf& GetFifo() { return m_State.fifo; }
    BOOL IsReaderRunning();
    // Waits up to the read time-out (or the time given) for FIFO data: 1 data,
    // 0 time-out. Throws CAbortIOPortException* on a closed port, or on an
    // aborted reading once the bytes received before the abort are read.
    int WaitForInput();
    int WaitForInput(DWORD timeoutMs);
    CSerialPort& GetLine() { return m_State.line; }

private:
    enum class WriteKind { PLAIN, STOP, ANSWER };

    void StopReaderThread();
    // WriteData of the given kind: the stop and the holding back of answers
    // are decided in the writers' turn, so that an answer either goes out
    // before the stop or not at all.
    int WriteInTurn(const void* data, int n, WriteKind kind);

    CCommPortState m_State;
    std::unique_ptr<CCommWatchParam> m_pWatchParam;
    std::mutex m_ReaderMutex; // guards m_Reader and m_pWatchParam
    std::thread m_Reader;
    // Keeps writers apart: one write at a time, others wait a limited time.
    std::mutex m_WriteMutex;
    std::condition_variable m_WriteDone;
    bool m_bWriteBusy = false;
    bool m_bPacketReader = false; // the reader started last reads packets
    bool m_bAnswersHeld = false;  // a stop went out while it read them
};
