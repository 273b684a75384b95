// The folders of this copy's hand-over files (CreateHandOverFile), for the
// start of the program a file is handed to (StartProgramWithFile): the start
// gives the program's watcher a hold of its own, and this copy keeps its
// hold until it ends, so that the folder stays while either runs.
#pragma once

#include <string>

// This copy's held handle of the folder of a hand-over file not yet handed
// to a program, with the folder's path into folder; -1 when the file is none
// of this copy's or was handed over already.
int HandOverFolderHandle(const std::string& file, std::string& folder);
// Marks the file as handed to a program whose watcher holds its folder: it
// is no longer this copy's to discard or to hand over again. This copy keeps
// its own hold until it ends; then the folder goes unless the program still
// runs (its watcher, the last holder, removes it then).
void MarkHandedOver(const std::string& file);
