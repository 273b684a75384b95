// A process told apart from any later one that is given the same id: its id
// with the time it started (clock ticks after boot, as the kernel records
// it in /proc). Safe after fork in a program with threads (nothing is
// allocated).
#pragma once

struct PROCESS_IDENTITY {
    int pid;
    unsigned long long started;
};

// The identity of the process while it runs; FALSE when it is not there
// (or /proc is not).
bool IdentifyProcess(int pid, PROCESS_IDENTITY& identity);

// TRUE while the process runs: the process of that id is there, started
// then, and has not ended (one that ended and was not yet collected by its
// parent has ended).
bool IsProcessRunning(const PROCESS_IDENTITY& identity);
