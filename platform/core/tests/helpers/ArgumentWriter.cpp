// A small program for the tests of starting programs: writes what it was
// started with to the file named by SKAVO_ARGUMENT_FILE. The first line says
// whether it leads a session of its own and how many files above standard
// error it found open; then each argument (argv[1]...) follows, each ended by
// a zero byte. The file appears complete at once (written aside, then renamed).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    int openFiles = 0;
    for (int fd = 3; fd < 1024; ++fd) {
        openFiles += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
    }
    const char* target = std::getenv("SKAVO_ARGUMENT_FILE");
    if (target == nullptr) {
        return 2;
    }
    std::string record = "session-leader=" + std::to_string(getsid(0) == getpid() ? 1 : 0) +
                         " open-files=" + std::to_string(openFiles) + "\n";
    for (int i = 1; i < argc; ++i) {
        record.append(argv[i]);
        record.push_back('\0');
    }
    const std::string aside = std::string(target) + ".part";
    FILE* file = std::fopen(aside.c_str(), "wb");
    if (file == nullptr || std::fwrite(record.data(), 1, record.size(), file) != record.size() ||
        std::fclose(file) != 0) {
        return 1;
    }
    return std::rename(aside.c_str(), target) == 0 ? 0 : 1;
}
