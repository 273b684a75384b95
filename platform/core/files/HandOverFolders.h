// The folders of this copy's hand-over files (CreateHandOverFile) that it
// still holds, for the start of the program a file is handed to
// (StartProgramWithFile): the start hands the hold on to the program's
// watcher, which keeps it while the program runs.
#pragma once

#include <string>

// This copy's locked handle of the hand-over file's folder, with the folder's
// path into folder; -1 when the file is none of this copy's still held.
int HandOverFolderHandle(const std::string& file, std::string& folder);
// Lets this copy's hold go once the program's watcher holds the folder: the
// handle is closed and the folder is no longer this copy's to remove.
void LetHandOverFolderGo(const std::string& file);
