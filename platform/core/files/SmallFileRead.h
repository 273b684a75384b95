// A small file read whole into a buffer on the caller's stack: safe after
// fork in a program with threads, where streams, which allocate, are not.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

// Reads the file of that name (a link is not followed), in the folder open
// as folderFd (AT_FDCWD for a path), into text, ended by a zero: its length
// (what does not fit in size - 1 bytes is left out); -1 when it cannot be
// read or is empty.
inline long ReadSmallFile(int folderFd, const char* name, char* text, std::size_t size) {
    const int fd = openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    ssize_t got = 0;
    while ((got = read(fd, text, size - 1)) < 0 && errno == EINTR) {
    }
    close(fd);
    if (got <= 0) {
        return -1;
    }
    text[got] = '\0';
    return static_cast<long>(got);
}
