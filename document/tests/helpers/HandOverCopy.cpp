// A small program for the tests of copies of the program handing files over
// to sibling programs side by side: it makes hand-over files as the sibling
// commands do and starts a program with one, as they start a sibling. Like
// the program, it removes the folders of ended copies as it starts and as it
// ends. It prints "folder <its temporary folder>" and "ready", then answers
// the lines of its standard input:
//   hand <name>      makes the hand-over file of that name, writes
//                    "hand-over of <its temporary folder>" into it and
//                    answers "handed <path>" ("failed" when it cannot);
//   start <program>\t<channel>
//                    starts the program with the file last handed over as
//                    its one argument and the channel folder in
//                    SKAVO_SIBLING_CHANNEL, with /dev/null for its standard
//                    input and output; answers "started <process id>"
//                    ("failed" when it cannot start);
//   die              ends at once, as a killed program does, leaving its files.
// It ends (0) at the end of its input.
#include "document/export/ExportHandOver.h"
#include "platform/core/files/File.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/Process.h"
#include "platform/core/tests/NullStreams.h"

#include <csignal>
#include <cstdlib>
#include <iostream>
#include <string>

namespace {

bool WriteText(const std::string& path, const std::string& text) {
    CFile file;
    if (!file.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyRead)) {
        return false;
    }
    try {
        file.Write(text.data(), static_cast<UINT>(text.size()));
        file.Close();
    } catch (CException* e) {
        e->Delete();
        return false;
    }
    return true;
}

// The process id of the program of a "start" line (program, tab, channel)
// started with the file; -1 when it did not start.
int StartSibling(const std::string& line, const std::string& file) {
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) {
        return -1;
    }
    setenv("SKAVO_SIBLING_CHANNEL", line.substr(tab + 1).c_str(), 1);
    const ScopedNullStreams streams;
    int pid = -1;
    return StartProgramWithFile(line.substr(0, tab), file, &pid) ? pid : -1;
}

} // namespace

int main() {
    const std::string folder = GetCopyTempFolder();
    if (folder.empty()) {
        std::cout << "failed" << std::endl;
        return 1;
    }
    RemoveEndedTempFolders();
    std::cout << "folder " << folder << "\nready" << std::endl;
    std::string handedOver;
    std::string line;
    while (std::getline(std::cin, line)) {
        const size_t space = line.find(' ');
        const std::string command = line.substr(0, space);
        const std::string argument = space != std::string::npos ? line.substr(space + 1) : "";
        if (command == "hand") {
            handedOver = ReserveHandOverFile(argument.c_str()).GetString();
            const bool written =
                !handedOver.empty() && WriteText(handedOver, "hand-over of " + folder);
            std::cout << (written ? "handed " + handedOver : "failed") << std::endl;
        } else if (command == "start") {
            const int pid = StartSibling(argument, handedOver);
            std::cout << (pid > 0 ? "started " + std::to_string(pid) : "failed") << std::endl;
        } else if (command == "die") {
            std::raise(SIGKILL);
        }
    }
    RemoveEndedTempFolders();
    return 0;
}
