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

// In the process that is to be the program's parent: forks the program (a
// session of its own, default signal handling, only standard input, output
// and error handed on) and waits until it runs the program or has failed
// to. The program's id; -1 with the error that kept it from starting in
// error (a program that could not be executed is collected then).
int ForkProgram(const char* path, char* const argv[], int& error);

// What a watcher holds for the watched program besides its pipes: a handle
// of the folder of a file handed over to the program, with its own shared
// lock (ShareHeldFolder, HeldFolders.h), and the folder's path, or -1 and
// null.
struct WATCHED_FOLDER {
    int fd;
    const char* path;
};

// The watcher between the caller and a watched program: leads a session of
// its own (a signal to the caller's terminal or process group does not end
// it), starts the program as its parent (ForkProgram), notes the program in
// the held folder (so the folder stays while it runs even if this watcher
// is killed), reports the start and closes the report pipe, and waits for
// the program. Once the program has ended it leaves the held folder (the
// folder goes when the copy that handed the file over has let go of it
// too) and writes how the program ended (its wait status, an int) to the
// end pipe, when it has one (-1: none); then ends. A program that cannot be
// started is reported, and the folder is left to the caller.
[[noreturn]] void WatchProgram(const char* path, char* const argv[], int reports, int ends,
                               WATCHED_FOLDER held);
