/*
 * Builds the QRN machine's text commands and reads its numeric replies through m_pPort. Commands
 * that the machine must take go through SendAndWait, which polls GetStatus; the others are only
 * written with Send. Questions go through AskQRN and ParseReplyNumbers and fill the caller's
 * values or records. SetupPass sends one pass's mode, window, pitch, direction and rotation in
 * that order and stops at the first command that fails, leaving the ones before it already sent.
 */
#include "drivers/qrn/FirmCmdQRN.h"

#include "drivers/framework/ScanParam.h"
#include "drivers/qrn/DeviceWaits.h"
#include "drivers/qrn/PassGeometry.h"
#include "drivers/qrn/QRNQuery.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/system/KeyState.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>

namespace {

// Where the 14 values of "@MI;" go in ACUnit, in reply order.
constexpr int kACUnitSlots[CFirmCmdQRN::AC_UNIT_REPLY_VALUES] = {
    AC_A_STEPS_PER_TURN, AC_C_STEPS_PER_TURN, AC_A_HOME,           AC_A_HIGHEST,   AC_C_HOME,
    AC_C_HIGHEST,        AC_A_CENTRE_DIVISOR, AC_C_CENTRE_DIVISOR, AC_A_CENTRE,    AC_A_CENTRE + 1,
    AC_A_CENTRE + 2,     AC_C_CENTRE,         AC_C_CENTRE + 1,     AC_C_CENTRE + 2};

// Most numbers read from an "@MI;" reply: more than 14 fail it.
constexpr int kACUnitReplyMax = 18;

// The printf attribute lets the compiler check each format against its arguments.
CString Formatted(LPCTSTR format, ...) __attribute__((format(printf, 1, 2)));

CString Formatted(LPCTSTR format, ...) {
    va_list args;
    va_start(args, format);
    CString text;
    text.FormatV(format, args);
    va_end(args);
    return text;
}

// The ESC byte, the letter and a closing null make a two-character command.
CString EscCommand(char letter) {
    const char text[3] = {QRN_ESC, letter, 0};
    return CString(text);
}

} // namespace

BOOL CFirmCmdQRN::Send(const char* text) {
    // TRUE only when a port exists and Write reports every byte of the text written.
    return m_pPort != nullptr && text != nullptr &&
           m_pPort->Write(text) == static_cast<int>(std::strlen(text));
}

BOOL CFirmCmdQRN::IsStatusBypassKeyHeld() {
    // GetKeyState is negative while a key is down, so both Shift and Ctrl must be held.
    return GetKeyState(VK_SHIFT) < 0 && GetKeyState(VK_CONTROL) < 0;
}

// --- commands ---

BOOL CFirmCmdQRN::SelectScanMode(int nMode) {
    return SendAndWait(*this, Formatted("AC%d;", nMode));
}

BOOL CFirmCmdQRN::SetScanWindow(int nCorners, const int corners[6], const tagSCANMODEINFO*,
                                const char*) {
    if (nCorners < 1 || corners == nullptr)
        return FALSE;
    // With a single corner the window repeats that corner's three values. For example, corners
    // {10, 20, 30, ...} sends 10,20,30,10,20,30.
    const int* second = nCorners == 1 ? corners : corners + 3;
    return SendAndWait(*this, Formatted("IW%d,%d,%d,%d,%d,%d,%d;", 2, corners[0], corners[1],
                                        corners[2], second[0], second[1], second[2]));
}

BOOL CFirmCmdQRN::SetPitch(const int pitch[2]) {
    return pitch != nullptr && SendAndWait(*this, Formatted("PT%d,%d;", pitch[0], pitch[1]));
}

BOOL CFirmCmdQRN::SetScanDirection(int nDirection) {
    return SendAndWait(*this, Formatted("SD%d;", nDirection));
}

BOOL CFirmCmdQRN::RotateTable(int kind, int index) {
    // Kind 0 sends nothing and counts as done. Kind 1 sends 0 as the first value, and any other
    // kind sends 1.
    if (kind == 0)
        return TRUE;
    return SendAndWait(*this, Formatted("RO%d,%d,%d;", kind == 1 ? 0 : 1, index, 0));
}

BOOL CFirmCmdQRN::SetACAngles(const tagSCANMODEINFO* mode) {
    if (mode != nullptr)
        Send(Formatted("@AA%d;@AC%d;", mode->ACUnit[AC_A_HOME], mode->ACUnit[AC_C_HOME]));
    return TRUE;
}

BOOL CFirmCmdQRN::StartScan() {
    return Send("BS;");
}

BOOL CFirmCmdQRN::MoveSensor(const int xyz[3], BOOL absolute) {
    return xyz != nullptr &&
           Send(Formatted(absolute ? "ZZ%d,%d,%d;" : "ZR%d,%d,%d;", xyz[0], xyz[1], xyz[2]));
}

BOOL CFirmCmdQRN::SetCommParam(const int packetInfo[3]) {
    static const int kPlain[3] = {0, 50, 9600};
    // Without packet info the fixed values in kPlain are sent. The write's result is ignored.
    const int* info = packetInfo != nullptr ? packetInfo : kPlain;
    Send(Formatted("PC%d,%d,%d;", info[0], info[1], info[2]));
    return TRUE;
}

BOOL CFirmCmdQRN::Cancel() {
    return Send(EscCommand('C'));
}

BOOL CFirmCmdQRN::SetViewStat(int /*state*/) {
    return Send(EscCommand('V'));
}

BOOL CFirmCmdQRN::AckPacket() {
    return Send(EscCommand('G'));
}

BOOL CFirmCmdQRN::NakPacket() {
    return Send(EscCommand('D'));
}

// --- questions ---

BOOL CFirmCmdQRN::QueryNumber(const char* command, int& value) {
    // A complete reply with no number still succeeds and leaves value 0.
    value = 0;
    if (m_pPort == nullptr)
        return FALSE;
    CQRNReply reply = AskQRN(*m_pPort, command);
    if (reply.nState != CQRNReply::COMPLETE)
        return FALSE;
    std::vector<int> numbers = ParseReplyNumbers(reply.strText, 1);
    if (!numbers.empty())
        value = numbers[0];
    return TRUE;
}

BOOL CFirmCmdQRN::QueryDevCap(int caps[4]) {
    // Capabilities are zeroed first and the loop stops at the first failed question, so those
    // after it stay 0.
    std::fill(caps, caps + 4, 0);
    for (int i = 0; i < 4; ++i) {
        if (!QueryNumber(Formatted("OB%d;", i), caps[i]))
            return FALSE;
    }
    return TRUE;
}

BOOL CFirmCmdQRN::QueryPacketInfo(int info[3]) {
    if (m_pPort == nullptr)
        return FALSE;
    CQRNReply reply = AskQRN(*m_pPort, "OJ;");
    std::vector<int> numbers = ParseReplyNumbers(reply.strText, 3);
    // Exactly three numbers are required, and info is left untouched on failure.
    if (reply.nState != CQRNReply::COMPLETE || numbers.size() != 3)
        return FALSE;
    std::copy(numbers.begin(), numbers.end(), info);
    return TRUE;
}

BOOL CFirmCmdQRN::QueryScanModeCount(int& count) {
    return QueryNumber("ON;", count);
}

BOOL CFirmCmdQRN::QueryScanModeInfo(int nMode, tagSCANMODEINFO& mode) {
    // The record is zeroed before the question, so a failed question leaves it empty.
    std::memset(&mode, 0, sizeof mode);
    if (m_pPort == nullptr)
        return FALSE;
    CQRNReply reply = AskQRN(*m_pPort, Formatted("OM%d;", nMode));
    std::vector<int> v = ParseReplyNumbers(reply.strText, MODE_REPLY_VALUES);
    if (reply.nState != CQRNReply::COMPLETE || static_cast<int>(v.size()) < MODE_REPLY_VALUES)
        return FALSE;
    // Values 1 to 14: ScanMode, CoordSys, the reserved word, Resolution,
    // HardClip and ScanDir, the record's first 14 words in order.
    int32_t head[14];
    std::copy(v.begin(), v.begin() + 14, head);
    // This copy assumes the record starts with 14 consecutive 32-bit words in reply order.
    std::memcpy(&mode, head, sizeof head);
    mode.SensorToTargetPlaneLength = v[14];
    mode.RotateAxis = v[15];
    mode.AxisRotReso = v[16];
    mode.RotMaxPitch = v[17];
    // The reply carries no minimum pitch, so both axes get 1.
    mode.MinPitch[0] = 1;
    mode.MinPitch[1] = 1;
    return TRUE;
}

BOOL CFirmCmdQRN::QueryACUnitInfo(tagSCANMODEINFO& mode) {
    if (m_pPort == nullptr)
        return FALSE;
    CQRNReply reply = AskQRN(*m_pPort, "@MI;");
    std::vector<int> v = ParseReplyNumbers(reply.strText, kACUnitReplyMax);
    // Up to kACUnitReplyMax numbers are parsed, so a reply with 15 to 18 numbers is seen and fails
    // instead of being cut to 14. The record is not cleared, and a failure leaves it as it was.
    if (reply.nState != CQRNReply::COMPLETE || static_cast<int>(v.size()) != AC_UNIT_REPLY_VALUES)
        return FALSE;
    for (int i = 0; i < AC_UNIT_REPLY_VALUES; ++i)
        mode.ACUnit[kACUnitSlots[i]] = v[static_cast<size_t>(i)];
    // Each axis's centre divisor is copied into the two slots after it, so those three slots hold
    // the same value.
    mode.ACUnit[AC_A_CENTRE_DIVISOR + 1] = mode.ACUnit[AC_A_CENTRE_DIVISOR];
    mode.ACUnit[AC_A_CENTRE_DIVISOR + 2] = mode.ACUnit[AC_A_CENTRE_DIVISOR];
    mode.ACUnit[AC_C_CENTRE_DIVISOR + 1] = mode.ACUnit[AC_C_CENTRE_DIVISOR];
    mode.ACUnit[AC_C_CENTRE_DIVISOR + 2] = mode.ACUnit[AC_C_CENTRE_DIVISOR];
    return TRUE;
}

BOOL CFirmCmdQRN::QueryEstimatedTime(int& seconds) {
    return QueryNumber("OY;", seconds);
}

int CFirmCmdQRN::QueryStatusWord(const char* command, int& value) {
    // While Shift and Ctrl are held, the machine is not asked and the status reads 0, which the
    // waits treat as done.
    if (IsStatusBypassKeyHeld()) {
        value = 0;
        return STATUS_READ;
    }
    if (m_pPort == nullptr || !m_pPort->IsOpen())
        return STATUS_PORT_CLOSED;
    CQRNReply reply = AskQRN(*m_pPort, command);
    if (reply.nState != CQRNReply::COMPLETE) {
        value = 0;
        // A reply that timed out becomes STATUS_NO_REPLY, which makes the waits ask the user; any
        // other incomplete reply becomes STATUS_READ_FAILED.
        return reply.nState == CQRNReply::TIMED_OUT ? STATUS_NO_REPLY : STATUS_READ_FAILED;
    }
    std::vector<int> numbers = ParseReplyNumbers(reply.strText, 1);
    // A complete reply without a number gives -1.
    value = numbers.empty() ? -1 : numbers[0];
    return STATUS_READ;
}

int CFirmCmdQRN::GetStatus(unsigned& status) {
    // The status goes in as value, so it comes back unchanged when the port is closed.
    int value = static_cast<int>(status);
    int rc = QueryStatusWord(EscCommand('S'), value);
    status = static_cast<unsigned>(value);
    return rc;
}

int CFirmCmdQRN::QueryACUnitBusy(int& busy) {
    return QueryStatusWord("@MS;", busy);
}

// --- one pass ---

BOOL CFirmCmdQRN::SetupArea(const tagSCAN_AREA* area, const tagSCANMODEINFO* mode,
                            const char* /*model*/, int nMode) {
    // The model is not used, and the pass is always real, so the rotation commands are sent too.
    return SetupPass(area, mode, nMode, TRUE);
}

BOOL CFirmCmdQRN::SetupPass(const tagSCAN_AREA* area, const tagSCANMODEINFO* mode, int nMode,
                            BOOL bReal) {
    if (area == nullptr || mode == nullptr || area->nSize < SCAN_AREA_POINT_SIZE)
        return FALSE;
    if (!SelectScanMode(nMode))
        return FALSE;

    CAreaBox box(area);
    int corners[6] = {box.lo[0], box.lo[1], box.lo[2], box.hi[0], box.hi[1], box.hi[2]};
    const int length = mode->SensorToTargetPlaneLength;
    // The first axis, 0 before 1, whose coordinate system is PLANAR gets its window values turned
    // into angle steps; -1 means neither axis is planar.
    const int planarAxis = mode->CoordSys[0] == PLANAR ? 0 : mode->CoordSys[1] == PLANAR ? 1 : -1;
    if (planarAxis >= 0) {
        // Only as many corners as the area has, and at most two, are converted.
        for (int corner = 0; corner < std::min(area->nKind, 2); ++corner) {
            int& value = corners[corner * 3 + planarAxis];
            value = PlanarAngleSteps(value, mode->Resolution[planarAxis], length);
        }
    }
    if (area->nDirection & DIR_HELICAL) {
        // For a helical area, the second corner's second-axis value is recomputed from the first
        // corner's, the steps of one turn at the second axis's resolution and the hard clip.
        corners[4] = HelicalWindowEnd(corners[1], corners[4], HelicalTurnSteps(mode->Resolution[1]),
                                      mode->HardClip[4]);
    }
    if (!SetScanWindow(area->nKind, corners, mode, nullptr))
        return FALSE;

    int pitch[2] = {area->nPitchX, area->nPitchY};
    // Only the first axis's pitch is converted, and only when that axis is planar.
    if (mode->CoordSys[0] == PLANAR)
        pitch[0] = PlanarPitchSteps(area->nPitchX, *mode);
    if (!SetPitch(pitch) || !SetScanDirection(area->nDirection))
        return FALSE;

    // A pass that is not real stops here, before any table rotation or A/C move.
    if (!bReal)
        return TRUE;
    if (mode->RotateAxis == 1 || mode->RotateAxis == 2)
        return RotateTable(mode->RotateAxis, area->nSurfaceAngle);
    if (mode->RotateAxis == ROTATE_AXIS_AC) {
        int32_t a = 0, c = 0;
        GetAreaACAngles(area, a, c);
        // The area's A and C angles go in one command that is waited for, so the pass succeeds
        // only once the machine takes it.
        return SendAndWait(*this, Formatted("@AA%d;@AC%d;", a, c));
    }
    return TRUE;
}
