/*
 * Builds the VEK command strings and writes them to the port. Setup commands are chained with &&,
 * so the first failed write skips the rest. Heights pass through MachineZ before "Z", except in
 * MoveSensor. QuerySensorPos is the only command that waits for a reply: a helper thread reads it
 * while the caller waits with a time limit.
 */
#include "drivers/vek/FirmCmdVEK.h"

#include "drivers/framework/IOPortException.h"
#include "drivers/framework/PortOpenScope.h"
#include "drivers/framework/ScanParam.h"
#include "platform/core/strings/DecimalScan.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdarg>
#include <cstring>
#include <string>
#include <thread>

BOOL CFirmCmdVEK::Send(const CString& text) {
    // FALSE without a port, or when Write reports fewer bytes than the text has.
    return m_pPort != nullptr && m_pPort->Write(text) == text.GetLength();
}

BOOL CFirmCmdVEK::SendFormat(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    return Send(text);
}

BOOL CFirmCmdVEK::StartScan() {
    return Send("S;");
}

BOOL CFirmCmdVEK::Cancel() {
    // Cancel, AckPacket and NakPacket write through WriteStop and WriteAnswer instead of Write.
    // Each counts as sent only when both bytes went out.
    return m_pPort != nullptr && m_pPort->WriteStop("C;") == 2;
}

BOOL CFirmCmdVEK::SetViewStat(int /*state*/) {
    return Send("V;");
}

BOOL CFirmCmdVEK::AckPacket() {
    return m_pPort != nullptr && m_pPort->WriteAnswer("O;") == 2;
}

BOOL CFirmCmdVEK::NakPacket() {
    return m_pPort != nullptr && m_pPort->WriteAnswer("N;") == 2;
}

int CFirmCmdVEK::MachineZ(int z, const tagSCANMODEINFO* mode, const char* model) {
    bool absolute = model != nullptr && std::strcmp(model, ABSOLUTE_Z_MODEL) == 0;
    // Example: z 500 with HardClip[2] 100 sends "Z400;". For the VEK-7 model, or with no mode, z
    // is sent as 500.
    return (absolute || mode == nullptr) ? z : z - mode->HardClip[2];
}

BOOL CFirmCmdVEK::SetScanZ(int z, const tagSCANMODEINFO* mode, const char* model) {
    return SendFormat("Z%d;", MachineZ(z, mode, model));
}

BOOL CFirmCmdVEK::SetScanWindow(int nCorners, const int corners[6], const tagSCANMODEINFO* mode,
                                const char* model) {
    if (corners == nullptr || (nCorners != 1 && nCorners != 2))
        return FALSE;
    // With one corner, x1 and y1 repeat. Corners {10, 20, 5} send "W10,20,10,20;" and then the Z
    // of 5.
    const int x2 = nCorners == 2 ? corners[3] : corners[0];
    const int y2 = nCorners == 2 ? corners[4] : corners[1];
    if (!SendFormat("W%d,%d,%d,%d;", corners[0], corners[1], x2, y2))
        return FALSE;
    return SetScanZ(corners[2], mode, model);
}

BOOL CFirmCmdVEK::SetPitch(const int pitch[2]) {
    return pitch != nullptr && SendFormat("X%d;Y%d;", pitch[0], pitch[1]);
}

BOOL CFirmCmdVEK::SetDraft(BOOL draft) {
    return SendFormat("D%d;", draft ? 1 : 0);
}

BOOL CFirmCmdVEK::SetAutoArea(BOOL autoArea) {
    return SendFormat("B%d;", autoArea ? 1 : 0);
}

BOOL CFirmCmdVEK::SetupArea(const tagSCAN_AREA* area, const tagSCANMODEINFO* mode,
                            const char* model, int /*nMode*/) {
    if (area == nullptr)
        return FALSE;
    // A single-point item has no second corner: it reads as the first.
    CAreaBox box(area);
    // The box is sent as a two-corner window: lo and hi give the x and y, and lo's z gives the
    // height.
    const int corners[6] = {box.lo[0], box.lo[1], box.lo[2], box.hi[0], box.hi[1], box.hi[2]};
    const int pitch[2] = {area->nPitchX, area->nPitchY};
    return SetScanWindow(2, corners, mode, model) && SetPitch(pitch) && SetDraft(area->bDraft);
}

BOOL CFirmCmdVEK::MoveSensor(const int xyz[3], BOOL send) {
    if (!send || xyz == nullptr)
        return FALSE;
    CPortOpenScope open(m_pPort);
    // This z is sent as given, not converted through MachineZ. Both commands go out in one write.
    return SendFormat("Z%d;M%d,%d;", xyz[2], xyz[0], xyz[1]);
}

BOOL CFirmCmdVEK::SetZUpperLimit(const int xy[2], int z, const tagSCANMODEINFO* mode,
                                 const char* model) {
    if (xy == nullptr)
        return FALSE;
    CPortOpenScope open(m_pPort);
    return SetScanZ(z, mode, model) && SendFormat("H%d,%d;", xy[0], xy[1]);
}

BOOL CFirmCmdVEK::IdentifyRect(const int rect[4]) {
    CPortOpenScope open(m_pPort);
    if (rect == nullptr)
        return Send("U;");
    return SendFormat("P%d,%d,%d,%d;", rect[0], rect[1], rect[2], rect[3]);
}

BOOL CFirmCmdVEK::QuerySensorPos(int xyz[3]) {
    if (xyz == nullptr || !Send("A;"))
        return FALSE;
    // cancel and ended are shared with the reader while it runs. failed and reply are read only
    // after join, once the reader has stopped writing them.
    std::atomic<bool> cancel{false};
    std::atomic<bool> ended{false};
    bool failed = false;
    std::string reply;
    // The reply reader: bytes up to ';', skipping the empty reads.
    std::thread reader([&] {
        try {
            while (!cancel) {
                int c = m_pPort->ReadByte();
                // Reads of 0 or -1 carry no reply byte, so the reader keeps waiting.
                if (c == 0 || c == -1)
                    continue;
                if (c == ';')
                    break;
                reply.push_back(static_cast<char>(c));
            }
        } catch (IIOPortException* e) {
            e->Delete();
            failed = true;
        }
        ended = true;
    });
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(SENSOR_POS_TIMEOUT_MS);
    // Checks every millisecond until the reader ends or 5000 ms have passed.
    while (!ended && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The answer is recorded before cancel is set, so a reader that stops only because of the
    // cancel counts as a time-out.
    bool answered = ended;
    cancel = true;
    // join waits for the reader's current ReadByte to return. It must happen before reply is used
    // and before the std::thread is destroyed.
    reader.join();
    if (!answered || failed)
        return FALSE;
    return ParseSensorPos(reply.c_str(), xyz);
}

BOOL CFirmCmdVEK::ParseSensorPos(const char* reply, int xyz[3]) {
    int read[3] = {};
    if (reply == nullptr || ScanDecimals(reply, ',', read, 3) != DecimalScan::Read)
        return FALSE;
    std::copy(read, read + 3, xyz);
    return TRUE;
}
