// Stands in for a sibling program in the tests of the hand-over. It talks
// with the test through the named pipes of the folder that
// SKAVO_SIBLING_CHANNEL names (SiblingChannel.h). Started with a file (its
// one argument), it waits for a byte on "go", as a user works in the sibling
// for a while, then opens the file for reading and writing, reads it and
// writes what it read back in place, and reports "received <path>\t<content>"
// on "report" in one write ("unreadable <path>" when the file could not be
// opened, read or written). Two more ways stand in for a sibling that hands
// its file on to a copy of its own that runs already, and ends:
//   - with SKAVO_SIBLING_PASS_ON naming a named pipe, it writes the file's
//     path to that pipe as a line, waits for a byte on "go", reports
//     "passed <path>" and ends, without reading the file;
//   - started without a file, it is the copy that runs already: it reads the
//     path of its file as a line from the channel's "pass" pipe, then goes
//     on as if started with it.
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

// Writes the text to the pipe at path in one write.
bool WriteTo(const std::string& path, const std::string& text) {
    const int out = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    const bool written =
        out >= 0 && write(out, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return out >= 0 && close(out) == 0 && written;
}

// Reads one line (without its '\n') from the pipe at path; false at its end.
bool ReadLineFrom(const std::string& path, std::string& line) {
    const int in = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    char byte = 0;
    while (in >= 0 && read(in, &byte, 1) == 1 && byte != '\n') {
        line += byte;
    }
    if (in >= 0) {
        close(in);
    }
    return byte == '\n';
}

// Waits for the test's byte on "go"; false when the test has ended.
bool WaitForGo(const std::string& channel) {
    const int go = open((channel + "/go").c_str(), O_RDONLY | O_CLOEXEC);
    char byte = 0;
    const bool got = go >= 0 && read(go, &byte, 1) == 1;
    if (go >= 0) {
        close(go);
    }
    return got;
}

} // namespace

int main(int argc, char** argv) {
    const char* channelVariable = std::getenv("SKAVO_SIBLING_CHANNEL");
    if (argc > 2 || channelVariable == nullptr) {
        return 2;
    }
    const std::string channel = channelVariable;
    std::string path;
    if (argc == 2) {
        path = argv[1];
    } else if (!ReadLineFrom(channel + "/pass", path)) {
        return 3; // the test has ended
    }
    const char* passOn = std::getenv("SKAVO_SIBLING_PASS_ON");
    if (argc == 2 && passOn != nullptr) {
        if (!WriteTo(passOn, path + "\n")) {
            return 1;
        }
        if (!WaitForGo(channel)) {
            return 3;
        }
        return WriteTo(channel + "/report", "passed " + path + "\n") ? 0 : 1;
    }
    if (!WaitForGo(channel)) {
        return 3;
    }
    std::string content;
    const std::string report = ReadAndRewrite(path, content)
                                   ? "received " + path + "\t" + content + "\n"
                                   : "unreadable " + path + "\n";
    return WriteTo(channel + "/report", report) ? 0 : 1;
}
