/*
 * Returns 1 on a failed start; otherwise prints the path, flushed, and reads lines until input
 * ends or says "quit".
 */
#include "tools/sim-support/SimTerminal.h"

#include <iostream>

int ServeUntilQuit(const char* program, bool started, const std::string& portPath) {
    if (!started) {
        std::cerr << program << ": cannot create the pseudo-terminal\n";
        return 1;
    }
    std::cout << portPath << std::endl;
    std::string line;
    while (std::getline(std::cin, line) && line != "quit") {
    }
    return 0;
}
