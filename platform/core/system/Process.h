// Starting other programs, and showing help pages in the desktop's browser.
// A program is started with its path and an argument vector handed to it
// unchanged: no shell or command line is involved, so nothing in them is
// parsed, split, quoted or expanded. Started programs run on their own (own
// session, none of this program's open files, default signal handling); they
// are not waited for: each is started through a short-lived intermediate
// process, so the system collects its end and nothing of the starting module
// runs for it afterwards (a library may be unloaded while its program runs).
#pragma once

#include "platform/core/Types.h"

#include <functional>
#include <string>
#include <vector>

// Starts the program with the arguments (its argv[1]...; argv[0] is the
// program as given). A program name without '/' is searched in PATH, any other
// is used as it is. TRUE when the program runs; FALSE with the system's error
// (GetLastError) when it cannot be started, e.g. ENOENT for a missing program.
// The process id goes to processId when given. With whenEnded the program is
// watched (by a process of its own, so it is still not this process's child;
// it keeps none of this process's open files but its pipes, and none of its
// memory when the watcher program skavo-watcher is beside the executable):
// once it has ended, whenEnded is called on a thread of its own with its exit
// code, -1 when a signal ended it. That thread runs this module's code until
// then, so a module that may be unloaded before does not pass one.
BOOL StartProgram(const std::string& program, const std::vector<std::string>& arguments,
                  int* processId = nullptr, std::function<void(int exitCode)> whenEnded = nullptr);

// Starts the program as StartProgram does, with a file made by
// CreateHandOverFile (TempFiles.h) and not yet handed over as its one
// argument. The program's watcher holds the file's folder beside this
// copy: the file stays at its path, whatever other copies of this program
// start or end meanwhile, for as long as the program runs or this copy
// runs (a program may hand the file on to a process of its own and end),
// and goes with its folder once both have ended. When the watcher is killed
// the folder still stays while the program runs. whenEnded is told once the
// watcher has let go of the folder. FALSE as StartProgram's, also when the
// program was found but could not be executed (its interpreter is
// missing); the file then stays this copy's, to be discarded
// (DiscardHandOverFile).
BOOL StartProgramWithFile(const std::string& program, const std::string& file,
                          int* processId = nullptr,
                          std::function<void(int exitCode)> whenEnded = nullptr);

// Shows the HTML file in the desktop's browser (the desktop opener program with
// the file's absolute path as its one argument) and returns without waiting.
// FALSE with ENOENT when the file does not exist, or with the error of
// starting the opener. An opener that starts may still fail to show the file
// (no browser is set up): with whenOpenerEnds, once the opener has ended it
// is told on a thread of its own whether it failed (ended with an error
// status), as StartProgram's whenEnded.
BOOL ShowHtmlHelpFile(const std::string& path,
                      std::function<void(BOOL failed)> whenOpenerEnds = nullptr);

// The program that opens files with the desktop's chosen application,
// "xdg-open" unless set; null sets it back.
void SetDesktopOpener(LPCSTR program);
