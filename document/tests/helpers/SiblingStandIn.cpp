// Stands in for a sibling program in the tests of the hand-over. It talks
// with the test through the two named pipes of the folder that
// SKAVO_SIBLING_CHANNEL names (SiblingChannel.h): it waits for a byte on
// "go", as a user works in the sibling for a while, then opens the file
// named by its one argument for reading and writing, reads it and writes
// what it read back in place, and reports "received <path>\t<content>" on
// "report" in one write ("unreadable <path>" when the file could not be
// opened, read or written).
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

// The whole content of the open file; false when it cannot be read.
bool ReadAll(int fd, std::string& content) {
    char bytes[4096];
    for (;;) {
        const ssize_t got = read(fd, bytes, sizeof bytes);
        if (got < 0) {
            return false;
        }
        if (got == 0) {
            return true;
        }
        content.append(bytes, static_cast<size_t>(got));
    }
}

// Reads the file and writes it back as it was: what it holds, or "" with
// false when it is not there to be read and written.
bool ReadAndRewrite(const std::string& path, std::string& content) {
    const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    const bool done = ReadAll(fd, content) && pwrite(fd, content.data(), content.size(), 0) ==
                                                  static_cast<ssize_t>(content.size());
    return close(fd) == 0 && done;
}

} // namespace

int main(int argc, char** argv) {
    const char* channel = std::getenv("SKAVO_SIBLING_CHANNEL");
    if (argc != 2 || channel == nullptr) {
        return 2;
    }
    const std::string folder = channel;
    const int go = open((folder + "/go").c_str(), O_RDONLY | O_CLOEXEC);
    char byte = 0;
    if (go < 0 || read(go, &byte, 1) != 1) {
        return 3; // the test has ended
    }
    close(go);
    const std::string path = argv[1];
    std::string content;
    const std::string report = (ReadAndRewrite(path, content) ? "received " + path + "\t" + content
                                                              : "unreadable " + path) +
                               "\n";
    const int out = open((folder + "/report").c_str(), O_WRONLY | O_CLOEXEC);
    return out >= 0 &&
                   write(out, report.data(), report.size()) == static_cast<ssize_t>(report.size())
               ? 0
               : 1;
}
