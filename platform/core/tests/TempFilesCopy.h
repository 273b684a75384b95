// Another copy of the program beside the test, as far as its temporary files
// go: the helper program skavo_test_temp_files_copy (helpers/TempFilesCopy.cpp)
// started from the build's program folder, with its temporary folder and the
// files it keeps there as it reports them. It shares the test's $TMPDIR.
#pragma once

#include "ChildProcess.h"

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

class TempFilesCopy {
public:
    TempFilesCopy() : m_process(Program()) {}
    // Runs the copy through another program: the runner with its arguments,
    // then the copy's path.
    TempFilesCopy(const std::string& runner, std::vector<std::string> arguments)
        : m_process(runner, WithProgram(std::move(arguments))) {}

    int Pid() const { return m_process.Pid(); }

    // Waits until the copy has made its files; FALSE when it failed.
    bool WaitUntilReady() {
        while (const auto line = m_process.ReadLine()) {
            if (*line == "ready") {
                return !folder.empty() && files.size() == kFileCount;
            }
            const size_t space = line->find(' ');
            if (space == std::string::npos) {
                return false;
            }
            const std::string name = line->substr(0, space);
            const std::string value = line->substr(space + 1);
            if (name == "folder") {
                folder = value;
            } else {
                files[name] = value;
            }
        }
        return false;
    }
    // "intact" when its files are all there with what it wrote.
    std::string Check() {
        return m_process.WriteLine("check") ? m_process.ReadLine().value_or("no answer")
                                            : "no answer";
    }
    // Starts the program watched, as the help starts the desktop's opener:
    // its process id, -1 when it did not start.
    int StartWatched(const std::string& program, const std::vector<std::string>& arguments) {
        return Start("start ", program, arguments);
    }
    // Starts the program unwatched: its process id, -1 when it did not start.
    int StartUnwatched(const std::string& program, const std::vector<std::string>& arguments) {
        return Start("run ", program, arguments);
    }
    // Ends as a killed program does, leaving its files: TRUE when it did.
    bool Die() { return m_process.WriteLine("die") && m_process.Wait() == -SIGKILL; }
    // Deletes its files and ends: TRUE when it ended well.
    bool End() { return m_process.WriteLine("end") && m_process.Wait() == 0; }

    std::string folder;
    // "held" (an undo file held open), "closed" (an undo file closed for the
    // moment), "exchange" (an exchange file being written), "empty" (a
    // 0-byte one just made) and "xvl" (an exchange file left to the XVL
    // converter): their paths.
    std::map<std::string, std::string> files;

private:
    static constexpr size_t kFileCount = 5;

    int Start(const char* command, const std::string& program,
              const std::vector<std::string>& arguments) {
        std::string line = command + program;
        for (const std::string& argument : arguments) {
            line += "\t" + argument;
        }
        const std::string answer =
            m_process.WriteLine(line) ? m_process.ReadLine().value_or("") : "";
        return answer.rfind("started ", 0) == 0 ? std::stoi(answer.substr(8)) : -1;
    }
    static std::vector<std::string> WithProgram(std::vector<std::string> arguments) {
        arguments.push_back(Program());
        return arguments;
    }
    static std::string Program() {
        const char* bin = std::getenv("SKAVO_BIN_DIR");
        return std::string(bin != nullptr ? bin : ".") + "/skavo_test_temp_files_copy";
    }

    ChildProcess m_process;
};
