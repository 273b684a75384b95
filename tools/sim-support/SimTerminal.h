// A simulator program's life with a person: the path of the machine's port
// printed, then the machine runs until standard input ends or reads "quit".
#pragma once

#include <string>

// started: whether the machine is running on its terminal. Returns the
// program's exit code (1 when the machine could not start).
int ServeUntilQuit(const char* program, bool started, const std::string& portPath);
