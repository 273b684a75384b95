// vek-sim: a family-VEK machine on a pseudo-terminal. Prints the path of the
// port to open, then runs until its standard input ends (or "quit").
//
//   vek-sim [--firmware TEXT] [--packet-size N] [--straight] [--flat HEIGHT]
//           [--bad-sum-every N] [--garbage-every N] [--silent-every N]
//           [--stop-after N] [--close-after N] [--hang-up-after-lines N]
//           [--extra-rows N]
#include "tools/sim-support/SimTerminal.h"
#include "tools/vek-sim/VekSimulator.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

bool ParseArguments(int argc, char** argv, VekSimConfig& config) {
    for (int i = 1; i < argc; ++i) {
        std::string name = argv[i];
        if (name == "--straight") {
            config.serpentine = false;
            continue;
        }
        if (i + 1 >= argc)
            return false;
        std::string value = argv[++i];
        if (name == "--firmware") {
            config.firmware = value;
            continue;
        }
        char* end = nullptr;
        long number = std::strtol(value.c_str(), &end, 10);
        if (end == value.c_str() || *end != 0)
            return false;
        int n = static_cast<int>(number);
        if (name == "--packet-size")
            config.packetSize = n;
        else if (name == "--flat")
            config.surface = [n](int, int) { return n; };
        else if (name == "--bad-sum-every")
            config.badSumEvery = n;
        else if (name == "--garbage-every")
            config.garbageEvery = n;
        else if (name == "--silent-every")
            config.silentEvery = n;
        else if (name == "--stop-after")
            config.stopAfter = n;
        else if (name == "--close-after")
            config.closeAfter = n;
        else if (name == "--hang-up-after-lines")
            config.hangUpAfterLines = n;
        else if (name == "--extra-rows")
            config.extraRows = n;
        else
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    VekSimConfig config;
    if (!ParseArguments(argc, argv, config)) {
        std::cerr
            << "usage: vek-sim [--firmware TEXT] [--packet-size N] [--straight] [--flat HEIGHT]\n"
               "               [--bad-sum-every N] [--garbage-every N] [--silent-every N]\n"
               "               [--stop-after N] [--close-after N] [--hang-up-after-lines N]\n"
               "               [--extra-rows N]\n";
        return 2;
    }
    CVekSimulator machine(config);
    const int result = ServeUntilQuit("vek-sim", machine.Start(), machine.SlavePath());
    machine.Stop();
    return result;
}
