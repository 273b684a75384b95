// Fuzz target of the family-VEK replies: what the driver reads of a
// machine's answers besides the scan packets. The first byte chooses the
// reply, the rest is it:
//   0 the firmware text ("V1.05 VEK-8"), read into a firmware record;
//   1 a library's file version ("1, 0, 8, 0");
//   2 a USB head's device identifier ("MDL:KB-90;VER:120;"): the model, the
//     version and the firmware text built from them;
//   3 the machine's answer to the sensor-position query ("120,-4,77;");
//   4 a USB head's answers to its vendor requests while the driver reads its
//     travel, state and position, sweeps a few grid steps along x, collects
//     the grid points and moves down (see CHeadReplies).
#include "drivers/framework/FirmVersion.h"
#include "drivers/framework/fuzz/FuzzRepliesPort.h"
#include "drivers/vek/FirmCmdVEK.h"
#include "drivers/vek/Kb90VekUsb.h"
#include "drivers/vek/UsbHeadIdentity.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// The USB head: every get request takes its reply from the input, led by a
// byte that gives its length (a reply shorter than asked is a failure of the
// request); every command-status poll takes one byte: 0 the request done
// with the right echo, 1 and 2 busy, 3 the next six bytes as they stand.
// Once the input is used up every request fails.
class CHeadReplies : public IUsbPrinterChannel {
public:
    CHeadReplies(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

    BOOL Open(LPCTSTR) override { return TRUE; }
    void Close() override {}
    BOOL IsOpen() const override { return TRUE; }
    BOOL VendorSet(BYTE request, WORD value, const BYTE*, DWORD length) override {
        Remember(request, value, length);
        return m_at < m_size;
    }
    BOOL VendorGet(BYTE request, WORD value, BYTE* data, DWORD length, DWORD* returned) override {
        *returned = 0;
        if (m_at >= m_size)
            return FALSE;
        if (request == KB90_COMMAND_STATUS)
            return Status(data, length, returned);
        Remember(request, value, length);
        const size_t wanted = std::min<size_t>(m_data[m_at++], length);
        const size_t take = std::min(wanted, m_size - m_at);
        std::memcpy(data, m_data + m_at, take);
        m_at += take;
        *returned = static_cast<DWORD>(take);
        return TRUE;
    }
    BOOL GetDeviceId(BYTE*, DWORD, DWORD* returned) override {
        *returned = 0;
        return FALSE;
    }

private:
    void Remember(BYTE request, WORD value, DWORD length) {
        m_echo[0] = 0;
        m_echo[1] = request;
        WriteBE16(m_echo + 2, static_cast<int16_t>(value));
        WriteBE16(m_echo + 4, static_cast<int16_t>(length));
    }
    BOOL Status(BYTE* data, DWORD length, DWORD* returned) {
        const BYTE kind = m_data[m_at++] % 4;
        BYTE status[6] = {};
        size_t count = sizeof status;
        if (kind == 0) {
            std::memcpy(status, m_echo, sizeof status);
        } else if (kind < 3) {
            status[0] = kind;
        } else {
            count = std::min(sizeof status, m_size - m_at);
            std::memcpy(status, m_data + m_at, count);
            m_at += count;
        }
        count = std::min<size_t>(count, length);
        std::memcpy(data, status, count);
        *returned = static_cast<DWORD>(count);
        return TRUE;
    }

    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
    BYTE m_echo[6] = {};
};

// Waits for the head's worker, which ends at the latest when the input is
// used up.
void WaitForWorker(const CKb90VekUsb& head) {
    while (head.IsWorkerRunning())
        std::this_thread::yield();
}

void ReadHeadReplies(const uint8_t* data, size_t size) {
    CKb90VekUsb head(std::make_unique<CHeadReplies>(data, size));
    head.SetPollInterval(0);
    if (!head.Open("Mestiv KB-90"))
        return;
    _tagKB90POINT origin, range, resolution, at;
    head.GetDeviceInfo(&origin, &range, &resolution);
    int state = 0, state2 = 0;
    head.GetState(&state, &state2);
    if (head.GetPosition(&at) && head.SetPitch(2, 1, FALSE)) {
        if (head.ScanToAsync(at.x + 8, at.y, at.z)) {
            WaitForWorker(head);
            std::vector<_tagKB90POINT> points;
            head.CollectPoints(points);
        }
        if (head.MoveToAsync(at.x, at.y, at.z - 10))
            WaitForWorker(head);
        head.GetState(&state, &state2);
    }
    head.Close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 5) {
    case 0: {
        CFirmVersion record;
        ParseFirmVersion(text.c_str(), reinterpret_cast<intptr_t>(&record));
        record.Format();
        break;
    }
    case 1:
        ParseDrvVersion(text.c_str());
        break;
    case 2: {
        CFirmVersion record;
        UsbFirmVersionOf(text.c_str(), record);
        UsbFirmTextOf(text.c_str());
        break;
    }
    case 3: {
        CRepliesPort port(data + 1, size - 1);
        CFirmCmdVEK cmd(&port);
        int xyz[3] = {};
        cmd.QuerySensorPos(xyz);
        break;
    }
    default:
        ReadHeadReplies(data + 1, size - 1);
        break;
    }
    return 0;
}
