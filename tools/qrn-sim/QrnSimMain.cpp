// qrn-sim: a family-QRN machine on a pseudo-terminal. Prints the path of the
// port to open, then runs until its standard input ends (or "quit").
//
//   qrn-sim [--model NAME] [--firmware TEXT] [--packet-size N] [--baud N] [--sample-width 2|4]
//           [--big-endian] [--ac-unit] [--invalid-every N]
//           [--bad-check-every N] [--bad-check-always] [--stall-every N]
//           [--stall-reply continue|end|resend|silent] [--continue-status N]
//           [--rest-before-reply] [--whole-after-reply] [--end-status N]
//           [--ask-again-after-resend] [--ac-busy N] [--busy-polls N]
//           [--ready-polls N] [--hang-up-after-lines N]
#include "tools/qrn-sim/QrnSimModels.h"
#include "tools/qrn-sim/QrnSimulator.h"
#include "tools/sim-support/SimTerminal.h"

#include <cstdlib>
#include <iostream>
#include <string>

namespace {

// strtol is base 10, and the whole text must be used up. An empty text fails because end stays at
// its start, and "12x" fails because end stops at 'x'.
bool ParseNumber(const std::string& text, int& out) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != 0)
        return false;
    out = static_cast<int>(value);
    return true;
}

// An unknown word returns false and leaves out unchanged.
bool ParseStallReply(const std::string& text, QrnSimStallReply& out) {
    if (text == "continue")
        out = QrnSimStallReply::CONTINUE;
    else if (text == "end")
        out = QrnSimStallReply::END;
    else if (text == "resend")
        out = QrnSimStallReply::RESEND;
    else if (text == "silent")
        out = QrnSimStallReply::SILENT;
    else
        return false;
    return true;
}

bool ParseArguments(int argc, char** argv, QrnSimConfig& config) {
    // The model sets the firmware text and the modes; a firmware text given
    // as well replaces the model's, whatever the order of the two.
    std::string model;
    // Bare flags are matched first. Any other name needs a following value, so a name that comes
    // last in argv fails the whole parse.
    std::string firmware;
    for (int i = 1; i < argc; ++i) {
        const std::string name = argv[i];
        if (name == "--big-endian") {
            config.bigEndian = true;
        } else if (name == "--ac-unit") {
            config.acUnit = true;
        } else if (name == "--rest-before-reply") {
            config.restBeforeReply = true;
        } else if (name == "--whole-after-reply") {
            config.wholeAfterReply = true;
        } else if (name == "--ask-again-after-resend") {
            config.askAgainAfterResend = true;
        } else if (name == "--bad-check-always") {
            config.badCheckAlways = true;
        } else if (i + 1 >= argc) {
            return false;
        } else {
            // The value is consumed here, so the loop's own ++i then moves past it to the next
            // name.
            const std::string value = argv[++i];
            bool ok = true;
            if (name == "--firmware")
                firmware = value;
            else if (name == "--model")
                model = value;
            else if (name == "--stall-reply")
                ok = ParseStallReply(value, config.stallReply);
            else if (name == "--packet-size")
                ok = ParseNumber(value, config.packetSize);
            else if (name == "--baud")
                ok = ParseNumber(value, config.baudRate);
            else if (name == "--sample-width")
                ok = ParseNumber(value, config.sampleWidth) &&
                     (config.sampleWidth == 2 || config.sampleWidth == 4);
            else if (name == "--invalid-every")
                ok = ParseNumber(value, config.invalidEvery);
            else if (name == "--bad-check-every")
                ok = ParseNumber(value, config.badCheckEvery);
            else if (name == "--stall-every")
                ok = ParseNumber(value, config.stallEvery);
            else if (name == "--continue-status")
                ok = ParseNumber(value, config.continueStatus);
            else if (name == "--end-status")
                ok = ParseNumber(value, config.endStatus);
            else if (name == "--ac-busy")
                ok = ParseNumber(value, config.acBusyReplies);
            else if (name == "--busy-polls")
                ok = ParseNumber(value, config.busyPolls);
            else if (name == "--ready-polls")
                ok = ParseNumber(value, config.readyPolls);
            else if (name == "--hang-up-after-lines")
                ok = ParseNumber(value, config.hangUpAfterLines);
            else
                ok = false;
            if (!ok)
                return false;
        }
    }
    // An unknown model fails the parse. A known model replaces the mode list completely,
    // discarding any modes set earlier.
    if (!model.empty() && !UseQrnSimModel(model, config))
        return false;
    if (!firmware.empty())
        config.firmware = firmware;
    return true;
}

// Joins the names with '|' for the usage text, e.g. "QRN-520|QRN-560".
std::string ModelList() {
    std::string list;
    for (const std::string& name : QrnSimModelNames())
        list += (list.empty() ? "" : "|") + name;
    return list;
}

} // namespace

int main(int argc, char** argv) {
    QrnSimConfig config;
    // Exit code 2 marks an error in the command line.
    if (!ParseArguments(argc, argv, config)) {
        std::cerr << "usage: qrn-sim [--model " << ModelList()
                  << "] [--firmware TEXT]\n"
                     "               [--packet-size N] [--baud N]\n"
                     "               [--sample-width 2|4] [--big-endian] [--ac-unit]\n"
                     "               [--invalid-every N] [--bad-check-every N]\n"
                     "               [--bad-check-always] [--stall-every N]\n"
                     "               [--stall-reply continue|end|resend|silent]\n"
                     "               [--continue-status N] [--rest-before-reply]\n"
                     "               [--whole-after-reply] [--end-status N]\n"
                     "               [--ask-again-after-resend]\n"
                     "               [--ac-busy N] [--busy-polls N] [--ready-polls N]\n"
                     "               [--hang-up-after-lines N]\n";
        return 2;
    }
    // Start creates the pseudo-terminal and the reader thread; its result and the slave path go to
    // ServeUntilQuit. Stop then joins the thread and destroys the terminal before exiting.
    CQrnSimulator machine(config);
    const int result = ServeUntilQuit("qrn-sim", machine.Start(), machine.SlavePath());
    machine.Stop();
    return result;
}
