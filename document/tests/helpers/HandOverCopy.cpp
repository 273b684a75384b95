// A small program for the tests of copies of the program handing files over
// to sibling programs side by side: it makes hand-over files as the sibling
// commands do and starts a program with one, as they start a sibling. It
// prints "folder <its temporary folder>" and "ready", then answers the lines
// of its standard input:
//   hand <name>      makes the hand-over file of that name, writes
//                    "hand-over of <its temporary folder>" into it and
//                    answers "handed <path>" ("failed" when it cannot);
//   start <program>  starts the program with the file last handed over as its
//                    one argument; the program shares this one's standard
//                    output and answers itself ("failed" when it cannot start);
//   die              ends at once, as a killed program does, leaving its files.
// It ends (0) at the end of its input, leaving its files too.
#include "document/export/ExportHandOver.h"
#include "platform/core/files/File.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/Process.h"

#include <csignal>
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

} // namespace

int main() {
    const std::string folder = GetCopyTempFolder();
    if (folder.empty()) {
        std::cout << "failed" << std::endl;
        return 1;
    }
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
            if (!StartProgram(argument, {handedOver})) {
                std::cout << "failed" << std::endl;
            }
        } else if (command == "die") {
            std::raise(SIGKILL);
        }
    }
    return 0;
}
