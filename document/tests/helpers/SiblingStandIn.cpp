// Stands in for a sibling program in the tests of the hand-over: reads the
// file named by its one argument and prints "received <path>\t<content>" on
// its standard output in one write, so that its line never mixes with the
// lines of the program that started it ("unreadable <path>" when the file
// cannot be read).
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    if (argc != 2) {
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path, std::ios::binary);
    const std::string content(std::istreambuf_iterator<char>(in), {});
    const std::string report =
        (in.bad() || !in.is_open() ? "unreadable " + path : "received " + path + "\t" + content) +
        "\n";
    return write(STDOUT_FILENO, report.data(), report.size()) == static_cast<ssize_t>(report.size())
               ? 0
               : 1;
}
