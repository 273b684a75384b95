// The steps of starting a program that run in processes made for it, after
// fork: starting the program itself and watching it until it ends. Shared by
// StartProgram (Process.cpp) and the small watcher program (platform/core/
// watcher), which a watched start runs in place of a copy of the caller.
// Everything here is safe after fork in a program with threads.
#pragma once

// The kinds of start report, written to the report pipe as a
// PROGRAM_START_REPORT.
constexpr char PROGRAM_STARTED = 'P'; // value: the program's process id
constexpr char PROGRAM_FAILED = 'E';  // value: the error that stopped it

// What the processes between fork and exec report to the caller through a
// pipe: the started program's process id, or the error that stopped it.
struct PROGRAM_START_REPORT {
    char kind;
    int value;
};

// Writes a start report to the pipe.
void ReportProgramStart(int pipe, char kind, int value);

// In the process that is to be the program's parent: forks the program
// (a session of its own, default signal handling, only standard input,
// output and error handed on) and reports its process id, or the error that
// kept it from starting. The program's id, or -1.
int ForkProgram(const char* path, char* const argv[], int reports);

// What a watcher holds for the watched program besides its pipes: the
// locked handle of the folder of a file handed over to the program and the
// folder's path, or -1 and null.
struct WATCHED_FOLDER {
    int fd;
    const char* path;
};

// The watcher between the caller and a watched program: leads a session of
// its own (a signal to the caller's terminal or process group does not end
// it), starts the program as its parent (ForkProgram), closes the report
// pipe and waits for the program. Once the program has ended it removes the
// held folder with everything in it and writes how the program ended (its
// wait status, an int) to the end pipe, when it has one (-1: none); then
// ends. A watcher that is killed instead lets the folder go to the clean-up
// of ended folders.
[[noreturn]] void WatchProgram(const char* path, char* const argv[], int reports, int ends,
                               WATCHED_FOLDER held);
