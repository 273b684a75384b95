/*
 * Keeps share modes as four one-byte open-file-description locks near the top of the offset range,
 * beyond any file's data. Acquire first checks, for each access and each denial the opener wants,
 * whether another opener holds the slot that conflicts with it. Only when none does does it take
 * its own slots as shared read locks, so many openers can hold the same slot. For example, an
 * opener with shareDenyWrite holds kDenyingWrite, and a later writer finds that slot held and gets
 * EBUSY.
 */
#include "platform/core/files/FileShare.h"

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace file_share {
namespace {

// One lock byte per fact, far beyond any file's data.
constexpr off_t kBase = INT64_MAX - 16;
enum Slot : off_t { kReading = 0, kWriting = 1, kDenyingRead = 2, kDenyingWrite = 3 };

struct flock LockOn(Slot slot, short type) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = kBase + slot;
    lock.l_len = 1;
    return lock;
}

// -1 on error, 1 when another opener holds the slot, 0 when none does.
int HeldByOthers(int fd, Slot slot) {
    // Asking with a write lock finds any other description's lock on the slot; this description's
    // own locks never conflict with it.
    struct flock lock = LockOn(slot, F_WRLCK);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0)
        return -1;
    return lock.l_type != F_UNLCK ? 1 : 0;
}

int Take(int fd, Slot slot) {
    struct flock lock = LockOn(slot, F_RDLCK);
    return fcntl(fd, F_OFD_SETLK, &lock) == 0 ? 0 : errno;
}

} // namespace

int Acquire(int fd, const Request& request) {
    const struct {
        bool wanted;
        Slot conflicting;
    } checks[] = {
        {request.read, kDenyingRead},
        {request.write, kDenyingWrite},
        {request.denyRead, kReading},
        {request.denyWrite, kWriting},
    };
    // Every check runs before any lock is taken, so a refused check returns before this opener
    // takes a slot.
    for (const auto& check : checks) {
        if (!check.wanted)
            continue;
        const int held = HeldByOthers(fd, check.conflicting);
        if (held < 0)
            return errno == EINVAL || errno == ENOLCK ? 0 : errno; // no locks here
        if (held > 0)
            return EBUSY;
    }
    const struct {
        bool wanted;
        Slot slot;
    } takes[] = {
        {request.read, kReading},
        {request.write, kWriting},
        {request.denyRead, kDenyingRead},
        {request.denyWrite, kDenyingWrite},
    };
    for (const auto& take : takes) {
        if (take.wanted) {
            const int error = Take(fd, take.slot);
            if (error != 0)
                return error == EAGAIN || error == EACCES ? EBUSY : 0;
        }
    }
    return 0;
}

} // namespace file_share
