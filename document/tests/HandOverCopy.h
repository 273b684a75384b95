// Another copy of the program beside the test, as far as the files it hands
// over to sibling programs go: the helper program skavo_test_handover_copy
// (helpers/HandOverCopy.cpp) started from the build's program folder. It
// shares the test's $TMPDIR; the program it starts with a file is the
// stand-in sibling skavo_test_sibling_stand_in (helpers/SiblingStandIn.cpp),
// which waits until the test lets it go on and answers through its channel
// what it received.
#pragma once

#include "document/tests/SiblingChannel.h"
#include "platform/core/tests/ChildProcess.h"

#include <cstdlib>
#include <string>

class HandOverCopy {
public:
    HandOverCopy() : m_process(Program("skavo_test_handover_copy")) {}

    // Waits until the copy runs; FALSE when it failed.
    bool WaitUntilReady() {
        const std::string line = Answer();
        if (line.rfind("folder ", 0) != 0) {
            return false;
        }
        folder = line.substr(7);
        return Answer() == "ready";
    }
    // Hands a file of that name over: its path, empty when it failed. It
    // holds "hand-over of <the copy's folder>" (Content()).
    std::string Hand(const std::string& name) {
        const std::string answer = Ask("hand " + name);
        return answer.rfind("handed ", 0) == 0 ? answer.substr(7) : "";
    }
    // What the copy writes into each file it hands over.
    std::string Content() const { return "hand-over of " + folder; }
    // Starts the stand-in sibling (or another program talking through its
    // channel) with the file last handed over, where it waits for
    // ReleaseSibling: its process id, -1 when it did not start.
    int StartSibling(const std::string& program = StandIn()) {
        const std::string answer = Ask("start " + program + "\t" + m_channel.Folder());
        return answer.rfind("started ", 0) == 0 ? std::stoi(answer.substr(8)) : -1;
    }
    // Lets the stand-in go on: what it says it received ("received
    // <path>\t<content>").
    std::string ReleaseSibling() { return m_channel.Release(); }
    // Ends as a killed program does, leaving its files: TRUE when it did.
    bool Die() { return m_process.WriteLine("die") && m_process.Wait() == -SIGKILL; }
    // Ends well: TRUE when it did.
    bool End() { return m_process.Wait() == 0; }

    // The stand-in sibling program.
    static std::string StandIn() { return Program("skavo_test_sibling_stand_in"); }

    std::string folder;

private:
    static std::string Program(const char* name) {
        const char* bin = std::getenv("SKAVO_BIN_DIR");
        return std::string(bin != nullptr ? bin : ".") + "/" + name;
    }
    std::string Answer() { return m_process.ReadLine().value_or("no answer"); }
    std::string Ask(const std::string& line) {
        return m_process.WriteLine(line) ? Answer() : "no answer";
    }

    SiblingChannel m_channel;
    ChildProcess m_process;
};
