// Processes by id and start time (ProcessIdentity.h), from the kernel's
// record of each ("/proc/<pid>/stat": "pid (name) state ppid ...", the
// start time the 22nd field; the name may hold spaces and parentheses).
#include "platform/core/system/ProcessIdentity.h"

#include "platform/core/files/SmallFileRead.h"

#include <fcntl.h>

#include <cstring>

namespace {

// The record's fields after the name: the state is the first, the start
// time the 20th.
constexpr int kStartTimeField = 19;

// What the kernel records of a process: its state letter and start time.
struct PROCESS_RECORD {
    char state;
    unsigned long long started;
};

// "/proc/<pid>/stat" into path (at least 32 bytes).
void RecordPath(int pid, char* path) {
    char digits[16];
    int count = 0;
    for (unsigned value = static_cast<unsigned>(pid); count == 0 || value != 0; value /= 10) {
        digits[count++] = static_cast<char>('0' + value % 10);
    }
    std::memcpy(path, "/proc/", 6);
    char* at = path + 6;
    while (count > 0) {
        *at++ = digits[--count];
    }
    std::memcpy(at, "/stat", 6);
}

bool ReadRecord(int pid, PROCESS_RECORD& record) {
    if (pid <= 0) {
        return false;
    }
    char path[32];
    RecordPath(pid, path);
    char text[1024];
    if (ReadSmallFile(AT_FDCWD, path, text, sizeof text) < 0) {
        return false;
    }
    const char* at = std::strrchr(text, ')');
    if (at == nullptr) {
        return false;
    }
    // Each field follows one space.
    for (int field = 0;; ++field) {
        if (*++at != ' ') {
            return false;
        }
        ++at; // the field's first character
        if (field == 0) {
            record.state = *at;
        }
        if (field == kStartTimeField) {
            break;
        }
        while (at[1] != ' ' && at[1] != '\0') {
            ++at;
        }
    }
    unsigned long long started = 0;
    const char* digit = at;
    for (; *digit >= '0' && *digit <= '9'; ++digit) {
        started = started * 10 + static_cast<unsigned long long>(*digit - '0');
    }
    record.started = started;
    return digit != at;
}

} // namespace

bool IdentifyProcess(int pid, PROCESS_IDENTITY& identity) {
    PROCESS_RECORD record{};
    if (!ReadRecord(pid, record)) {
        return false;
    }
    identity = {pid, record.started};
    return true;
}

bool IsProcessRunning(const PROCESS_IDENTITY& identity) {
    PROCESS_RECORD record{};
    // 'Z': ended, not yet collected; 'X': being removed.
    return ReadRecord(identity.pid, record) && record.started == identity.started &&
           record.state != 'Z' && record.state != 'X';
}
