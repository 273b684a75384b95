// A small program for the tests of copies of the program running side by
// side: it keeps temporary files in its temporary folder as a running copy
// does. It makes five files "SKV*.tmp" there: an undo file held open
// without sharing ("held", beginning with the undo signature), an undo file
// closed for the moment (between the closing and the reopening by its step,
// "closed"), an exchange file held open for writing as the mesh hand-over
// writes it ("exchange", no signature), an empty one as the mesh hand-over
// has made it before writing ("empty") and a closed exchange file as the XVL
// export leaves it to its converter ("xvl"). It prints "folder <its folder>",
// one line "<name> <path>" per file and "ready", then answers the lines of
// its standard input:
//   check  "intact" when every file is still there with what it wrote (the
//          closed one opened without sharing), else "damaged <name>";
//   end    closes and deletes its files and ends (0);
//   die    ends at once, as a killed program does, leaving its files;
//   start <program>\t<argument>...  starts the program watched (as the help
//          starts the desktop's opener), "started <process id>" or "failed";
//   run <program>\t<argument>...    the same unwatched (as the help starts
//          the opener when nothing waits for its end).
#include "platform/core/files/File.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/system/Process.h"
#include "platform/core/tests/NullStreams.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char kUndoSignature[] = "Skavo UNDO"; // with its zero, as undo files begin

struct TempFile {
    const char* name;
    std::string path;
    std::string content;
    std::unique_ptr<CFile> open; // null while closed
};

std::string NewTempFile(const std::string& folder) {
    char path[MAX_PATH] = {};
    return GetTempFileName(folder.c_str(), "SKV", 0, path) != 0 ? path : "";
}

bool MakeFile(TempFile& file, const std::string& folder, UINT shareMode, bool keepOpen) {
    file.path = NewTempFile(folder);
    auto handle = std::make_unique<CFile>();
    if (file.path.empty() || !handle->Open(file.path.c_str(), CFile::modeReadWrite | shareMode)) {
        return false;
    }
    handle->Write(file.content.data(), static_cast<UINT>(file.content.size()));
    handle->Flush();
    if (keepOpen) {
        file.open = std::move(handle);
    } else {
        handle->Close();
    }
    return true;
}

// What the file holds, through its open handle or opened without sharing.
bool IsIntact(TempFile& file) {
    try {
        CFile closed;
        CFile* handle = file.open.get();
        if (handle == nullptr) {
            if (!closed.Open(file.path.c_str(), CFile::modeRead | CFile::shareExclusive)) {
                return false;
            }
            handle = &closed;
        }
        handle->SeekToBegin();
        std::string read(file.content.size() + 1, '\0');
        read.resize(handle->Read(read.data(), static_cast<UINT>(read.size())));
        return read == file.content;
    } catch (CException* e) {
        e->Delete();
        return false;
    }
}

// Starts the program of a "start" or "run" line, watched or not: the line
// after the command, the program and its arguments separated by tabs. The
// program (and its watcher) get /dev/null for standard input and output.
void Start(const std::string& line, bool watched) {
    std::istringstream fields(line);
    std::string program;
    std::getline(fields, program, '\t');
    std::vector<std::string> arguments;
    for (std::string argument; std::getline(fields, argument, '\t');) {
        arguments.push_back(argument);
    }
    int pid = -1;
    BOOL started = FALSE;
    {
        const ScopedNullStreams streams;
        started = watched ? StartProgram(program, arguments, &pid, [](int) {})
                          : StartProgram(program, arguments, &pid);
    }
    if (started) {
        std::cout << "started " << pid << std::endl;
    } else {
        std::cout << "failed" << std::endl;
    }
}

} // namespace

int main() {
    const std::string folder = GetCopyTempFolder();
    const std::string signature(kUndoSignature, sizeof kUndoSignature);
    TempFile files[] = {{"held", {}, signature + "held step", nullptr},
                        {"closed", {}, signature + "closed step", nullptr},
                        {"exchange", {}, "points of the mesh hand-over", nullptr},
                        {"empty", {}, "", nullptr},
                        {"xvl", {}, "mesh for the XVL converter", nullptr}};
    if (folder.empty() || !MakeFile(files[0], folder, CFile::shareExclusive, true) ||
        !MakeFile(files[1], folder, CFile::shareExclusive, false) ||
        !MakeFile(files[2], folder, CFile::shareDenyRead, true) ||
        !MakeFile(files[3], folder, CFile::shareDenyRead, false) ||
        !MakeFile(files[4], folder, CFile::shareDenyRead, false)) {
        std::cout << "failed" << std::endl;
        return 1;
    }
    std::cout << "folder " << folder << "\n";
    for (const TempFile& file : files) {
        std::cout << file.name << " " << file.path << "\n";
    }
    std::cout << "ready" << std::endl;
    std::string command;
    while (std::getline(std::cin, command)) {
        if (command == "check") {
            std::string answer = "intact";
            for (TempFile& file : files) {
                if (!IsIntact(file)) {
                    answer = std::string("damaged ") + file.name;
                    break;
                }
            }
            std::cout << answer << std::endl;
        } else if (command.rfind("start ", 0) == 0) {
            Start(command.substr(6), true);
        } else if (command.rfind("run ", 0) == 0) {
            Start(command.substr(4), false);
        } else if (command == "die") {
            std::raise(SIGKILL);
        } else if (command == "end") {
            break;
        }
    }
    for (TempFile& file : files) {
        file.open.reset();
        DeleteFile(file.path.c_str());
    }
    return 0;
}
