// Fuzz target of the family-QRN reply parser: a connection's questions
// (status, capabilities, packet info, mode count, mode records, A/C unit)
// and the questions of a scan (estimated time, status, A/C motion) get their
// replies from the input, one reply per question: the bytes up to and
// including the next ';'. The first byte chooses the model: a plain one, the
// model of fixed rotary pitch or one with the A/C-axis unit.
#include "drivers/framework/IOPortException.h"
#include "drivers/qrn/FirmCmdQRN.h"
#include "drivers/qrn/MachineInfoQRN.h"
#include "platform/core/MessageBox.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

// Message boxes answer at once and show nothing.
class SilentMessageBox : public IMessageBoxService {
public:
    int Show(HWND, const CString&, const CString&, UINT, UINT) override { return IDOK; }
};

// The machine: each question written takes the next reply from the input.
// Reading past a reply ends as an aborted reading, at once.
class CRepliesPort : public IIOPort {
public:
    CRepliesPort(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    int GetPortNames(char*, int, int*) override { return 0; }
    BOOL SetPortName(const char*) override { return TRUE; }
    BOOL GetState(tagIOPORT_SETTINGS*) override { return TRUE; }
    BOOL SetState(const tagIOPORT_SETTINGS*) override { return TRUE; }
    BOOL IsOpen() override { return TRUE; }
    BOOL Open() override { return TRUE; }
    BOOL Close() override { return TRUE; }
    BOOL Abort() override { return TRUE; }
    BOOL Purge() override {
        m_reply.clear();
        return TRUE;
    }
    int ReadByte() override { return ReadByteWithin(0); }
    int ReadByteWithin(DWORD) override {
        if (m_read >= m_reply.size())
            throw new CAbortIOPortException(CAbortIOPortException::READ_ABORTED);
        return static_cast<unsigned char>(m_reply[m_read++]);
    }
    int Read(void*, int) override { return 0; }
    int ReadLine(char*, int) override { return 0; }
    int Write(const char* text) override {
        const uint8_t* end =
            static_cast<const uint8_t*>(std::memchr(m_data + m_at, ';', m_size - m_at));
        const size_t length =
            end != nullptr ? static_cast<size_t>(end - m_data) + 1 - m_at : m_size - m_at;
        m_reply.assign(reinterpret_cast<const char*>(m_data + m_at), length);
        m_read = 0;
        m_at += length;
        return static_cast<int>(std::strlen(text));
    }
    std::mutex& ExchangeLock() override { return m_lock; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    std::string m_reply;
    size_t m_read = 0;
    std::mutex m_lock;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static SilentMessageBox silent;
    static IMessageBoxService* const installed = IMessageBoxService::Install(&silent);
    (void)installed;
    if (size < 1)
        return 0;
    static const char* const kModels[] = {"QRN-410", CMachineInfoQRN::FIXED_PITCH_MODEL,
                                          "QRN-930F"};
    const char* model = kModels[data[0] % 3];
    CRepliesPort port(data + 1, size - 1);
    CMachineInfoQRN info(&port);
    info.Load(model);
    CFirmCmdQRN cmd(&port);
    int value = 0;
    cmd.QueryEstimatedTime(value);
    unsigned status = 0;
    cmd.GetStatus(status);
    cmd.QueryACUnitBusy(value);
    return 0;
}
