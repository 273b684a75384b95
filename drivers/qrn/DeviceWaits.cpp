/*
 * Waits on a QRN machine by polling its status word through CFirmCmdQRN and answers QRN_WAIT_DONE,
 * QRN_WAIT_GIVE_UP or QRN_WAIT_AGAIN. SendAndWait writes a command again until the status reads 0,
 * and the waits poll while the machine is busy within fixed time limits. WaitUntilIdle repeats
 * WaitDeviceIdle. An unclear answer goes to AskRetryAfterCommError, whose modal message box blocks
 * the caller until the user answers.
 */
#include "drivers/qrn/DeviceWaits.h"

#include "drivers/framework/ScanContext.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/MessageBox.h"
#include "platform/core/threads/Tick.h"
#include "stringids/QRNDrvStringIds.h"

namespace {

// The status with bits 0x40 and 0x80 cleared, higher bits kept.
unsigned LowSixBits(unsigned status) {
    // For example, 0x1C5 becomes 0x105: bits 0x40 and 0x80 go, and 0x100 and the low six bits
    // stay.
    return (status & ~0xffu) | (status & 0x3fu);
}

bool ScanAbortRequested() {
    // The abort flag counts only while a scan runs, so a send outside a scan ignores a leftover
    // flag.
    return ScanAbortFlag() && IsScanRunning();
}

} // namespace

int AskRetryAfterCommError() {
    return AfxMessageBox(IDS_QRN_COMM_ERROR, MB_YESNO | MB_ICONQUESTION | MB_TOPMOST) == IDYES
               ? QRN_WAIT_AGAIN
               : QRN_WAIT_GIVE_UP;
}

BOOL SendAndWait(CFirmCmdQRN& cmd, const char* command, DWORD limitMs) {
    cmd.Send(command);
    // The differences of unsigned DWORD ticks stay correct when GetTickCount wraps around.
    DWORD start = GetTickCount();
    unsigned status = 0;
    for (;;) {
        if (ScanAbortRequested())
            return FALSE;
        if (GetTickCount() - start >= limitMs) {
            if (AskRetryAfterCommError() == QRN_WAIT_GIVE_UP)
                return FALSE;
            // After Yes the limit starts over from now, so the user is asked again only after
            // another full limitMs.
            start = GetTickCount();
        }
        const int rc = cmd.GetStatus(status);
        // This runs before rc is checked, so a closed port leaves the masked status of the
        // previous poll in status.
        status = LowSixBits(status);
        if (rc == CFirmCmdQRN::STATUS_READ_FAILED)
            return FALSE;
        if (rc == CFirmCmdQRN::STATUS_NO_REPLY) {
            if (AskRetryAfterCommError() == QRN_WAIT_GIVE_UP)
                return FALSE;
            continue;
        }
        if (status & QRN_STATUS_BUSY)
            continue;
        // A request to send again, or a ready status, writes the command again and keeps polling.
        if (status & (QRN_STATUS_RESEND | QRN_STATUS_RESEND2 | QRN_STATUS_READY)) {
            cmd.Send(command);
            continue;
        }
        if (status & QRN_STATUS_REFUSED)
            return FALSE;
        // A status with none of these bits but not 0 is polled again.
        if (status == 0)
            return TRUE;
    }
}

int WaitDeviceReady(CFirmCmdQRN& cmd, int* acFlag) {
    const DWORD start = GetTickCount();
    unsigned status = 0;
    int rc;
    do {
        // The loop stops on any rc other than a read, on a status without the busy bit, or when
        // DEVICE_BUSY_LIMIT_MS has passed.
        rc = cmd.GetStatus(status);
    } while (rc == CFirmCmdQRN::STATUS_READ && (status & QRN_STATUS_BUSY) &&
             GetTickCount() - start < DEVICE_BUSY_LIMIT_MS);
    if (rc == CFirmCmdQRN::STATUS_READ_FAILED)
        return QRN_WAIT_GIVE_UP;
    if (rc != CFirmCmdQRN::STATUS_READ)
        return AskRetryAfterCommError();
    if (acFlag != nullptr)
        *acFlag = (status & QRN_STATUS_AC_UNIT) ? 1 : 0;
    // The A/C-unit bit and the ignored bit are cleared before the status is classified, so they
    // never change the result.
    status &= ~(QRN_STATUS_IGNORED | QRN_STATUS_AC_UNIT);
    if (status == 0 || status == QRN_STATUS_READY)
        return QRN_WAIT_DONE;
    if (status == QRN_STATUS_BUSY || status == QRN_STATUS_RESEND || status == QRN_STATUS_RESEND2)
        return QRN_WAIT_AGAIN;
    return AskRetryAfterCommError();
}

int WaitDeviceIdle(CFirmCmdQRN& cmd) {
    const DWORD start = GetTickCount();
    unsigned status = 0;
    int rc;
    do {
        rc = cmd.GetStatus(status);
    } while (rc == CFirmCmdQRN::STATUS_READ && (status & 0xfu) == QRN_STATUS_BUSY &&
             GetTickCount() - start < DEVICE_BUSY_LIMIT_MS);
    // A failed read sets status to 0 and a closed port leaves it 0, so both end as QRN_WAIT_DONE.
    if (rc == CFirmCmdQRN::STATUS_NO_REPLY)
        return AskRetryAfterCommError();
    return (status & QRN_STATUS_BUSY) ? QRN_WAIT_AGAIN : QRN_WAIT_DONE;
}

int WaitUntilIdle(CFirmCmdQRN& cmd, DWORD limitMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        const int result = WaitDeviceIdle(cmd);
        if (result != QRN_WAIT_AGAIN)
            return result;
        if (GetTickCount() - start >= limitMs)
            return QRN_WAIT_GIVE_UP;
    }
}

int WaitACUnitIdle(CFirmCmdQRN& cmd) {
    const DWORD start = GetTickCount();
    for (;;) {
        int busy = 0;
        const int rc = cmd.QueryACUnitBusy(busy);
        // The time limit is checked before the reply, so after AC_UNIT_BUSY_LIMIT_MS even a good
        // reply makes the user choose.
        if (GetTickCount() - start > AC_UNIT_BUSY_LIMIT_MS || rc == CFirmCmdQRN::STATUS_NO_REPLY)
            return AskRetryAfterCommError();
        // A reply without a number gives busy -1, which counts as busy and polls again.
        if (rc != CFirmCmdQRN::STATUS_READ || busy == 0)
            return QRN_WAIT_DONE;
    }
}
