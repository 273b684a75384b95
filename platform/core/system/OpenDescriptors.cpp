// Open files handled in ranges (OpenDescriptors.h), with the steps one by one
// for kernels without the range call.
#include "platform/core/system/OpenDescriptors.h"

#include "platform/core/files/FolderListing.h"

#include <fcntl.h>
#include <linux/close_range.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <climits>

namespace {

// The number a listed name of /proc/self/fd gives; FALSE for "." and "..".
bool DescriptorNumber(const char* name, unsigned& number) {
    if (*name == '\0') {
        return false;
    }
    unsigned long value = 0;
    for (; *name != '\0'; ++name) {
        if (*name < '0' || *name > '9' || value > UINT_MAX / 10) {
            return false;
        }
        value = value * 10 + static_cast<unsigned long>(*name - '0');
    }
    number = static_cast<unsigned>(value);
    return value <= UINT_MAX;
}

// Applies act to the open files numbered first to last as /proc lists them.
// FALSE when the list could not be read whole (then some may be left).
// Closing listed files while listing is safe: the list goes by number.
template <typename Act> bool ActOnListedDescriptors(unsigned first, unsigned last, Act act) {
    const int listing = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing < 0) {
        return false;
    }
    const bool whole = VisitFolderEntries(listing, [&](const char* name) {
        unsigned fd = 0;
        if (DescriptorNumber(name, fd) && fd >= first && fd <= last &&
            fd != static_cast<unsigned>(listing)) {
            act(static_cast<int>(fd));
        }
    });
    close(listing);
    return whole;
}

// Applies act to every number from first to last below the limit of open
// files: the way left when /proc cannot be read.
template <typename Act> void ActOnEveryDescriptor(unsigned first, unsigned last, Act act) {
    rlimit limit{};
    const rlim_t count =
        getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < static_cast<rlim_t>(INT_MAX)
            ? limit.rlim_cur
            : static_cast<rlim_t>(INT_MAX);
    for (rlim_t fd = first; fd <= last && fd < count; ++fd) {
        act(static_cast<int>(fd));
    }
}

template <typename Act> void ActOnDescriptors(unsigned first, unsigned last, Act act) {
    if (!ActOnListedDescriptors(first, last, act)) {
        ActOnEveryDescriptor(first, last, act);
    }
}

} // namespace

void CloseDescriptorRange(unsigned first, unsigned last) {
    if (first > last || syscall(SYS_close_range, first, last, 0U) == 0) {
        return;
    }
    ActOnDescriptors(first, last, [](int fd) { close(fd); });
}

void MarkDescriptorsCloseOnExec(unsigned first) {
    if (syscall(SYS_close_range, first, ~0U, CLOSE_RANGE_CLOEXEC) == 0) {
        return;
    }
    ActOnDescriptors(first, ~0U, [](int fd) { fcntl(fd, F_SETFD, FD_CLOEXEC); });
}
