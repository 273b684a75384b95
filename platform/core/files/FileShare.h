// Windows-style share modes for open files, kept as advisory record locks
// that every opener through CFile takes and respects (other programs do not
// see them). A file open with a deny mode refuses openers that want that
// access, and an opener refuses to deny an access that others hold.
#pragma once

namespace file_share {

struct Request {
    bool read;      // the opener reads
    bool write;     // the opener writes
    bool denyRead;  // others may not read
    bool denyWrite; // others may not write
};

// Checks the other openers of the file behind fd and takes this opener's
// locks on fd. Returns 0, or the errno value that explains the refusal
// (EBUSY for a sharing violation).
int Acquire(int fd, const Request& request);

} // namespace file_share
