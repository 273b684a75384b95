// An open folder's entries read straight from the kernel (getdents64) into a
// buffer on the caller's stack: safe after fork in a program with threads,
// where opendir and readdir, which allocate, are not.
#pragma once

#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>

// An entry of a folder listing as the kernel gives it.
struct KERNEL_FOLDER_ENTRY {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[];
};

// The bytes of listing read at a time, on the caller's stack.
constexpr std::size_t FOLDER_LISTING_BYTES = 2048;

// Calls visit with the name of every entry of the open folder from its
// current position on ("." and ".." among them). TRUE when the listing
// reached its end, FALSE when reading it failed before.
template <typename Visit> bool VisitFolderEntries(int folderFd, Visit&& visit) {
    alignas(KERNEL_FOLDER_ENTRY) char listing[FOLDER_LISTING_BYTES];
    for (;;) {
        const long got = syscall(SYS_getdents64, folderFd, listing, sizeof listing);
        if (got <= 0) {
            return got == 0;
        }
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const KERNEL_FOLDER_ENTRY*>(listing + at);
            at += entry->length;
            visit(static_cast<const char*>(entry->name));
        }
    }
}
