// Waiting on a family-QRN machine through its status word: a command sent
// until the machine takes it, and the waits for a ready machine, an idle
// machine and idle A/C-axis motors. A status that cannot be had or makes no
// sense is put to the user ("Communication Error. Try again?").
#pragma once

#include "drivers/qrn/FirmCmdQRN.h"

// Results of the waits.
enum { QRN_WAIT_DONE = 0, QRN_WAIT_GIVE_UP = 1, QRN_WAIT_AGAIN = 2 };

// Time after which a command the machine does not take is put to the user.
constexpr DWORD SEND_AND_WAIT_LIMIT_MS = 60000;
// Time a busy machine is polled before a wait gives up polling.
constexpr DWORD DEVICE_BUSY_LIMIT_MS = 10000;
// Time the A/C-axis motors may stay busy before the user is asked.
constexpr DWORD AC_UNIT_BUSY_LIMIT_MS = 40000;
// Time WaitUntilIdle goes on asking an unsettled machine.
constexpr DWORD IDLE_LIMIT_MS = 60000;

// Writes the command, then polls the status (its low six bits): busy polls
// again, 0x08, 0x10 or 0x20 write the command again, 0x04 refuses; 1 only
// once the status reads 0. A status that cannot be read fails; no reply asks
// the user. The scan's abort flag ends it with 0 while a scan runs, and a
// machine that has not taken the command after limitMs is put to the user
// (No: 0).
BOOL SendAndWait(CFirmCmdQRN& cmd, const char* command, DWORD limitMs = SEND_AND_WAIT_LIMIT_MS);

// Polls while the machine is busy, up to DEVICE_BUSY_LIMIT_MS. 0 ready
// (status 0 or 0x20), 2 still busy or asking for a command again, 1 when
// the status cannot be read; anything else is asked (Yes 2, No 1). acFlag,
// when given, gets bit 0x80 of the status (the A/C-axis unit).
int WaitDeviceReady(CFirmCmdQRN& cmd, int* acFlag = nullptr);

// Polls while the status's low nibble reads busy, up to DEVICE_BUSY_LIMIT_MS:
// 2 when still busy, else 0 (a status that cannot be read counts as idle);
// no reply is asked (Yes 2, No 1).
int WaitDeviceIdle(CFirmCmdQRN& cmd);

// WaitDeviceIdle again while it answers 2, for at most limitMs: then 1.
int WaitUntilIdle(CFirmCmdQRN& cmd, DWORD limitMs = IDLE_LIMIT_MS);

// Polls "@MS;" while the A/C-axis motors move: 0 idle (or the question
// cannot be asked); after AC_UNIT_BUSY_LIMIT_MS, or without a reply, the
// user is asked (Yes 2, No 1).
int WaitACUnitIdle(CFirmCmdQRN& cmd);

// "Communication Error. Try again?": 2 for Yes, 1 for No.
int AskRetryAfterCommError();
