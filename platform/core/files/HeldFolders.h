// Folders in the user's private temporary folder that a process holds for as
// long as it runs: an exclusive lock (flock) on an open handle of the folder,
// which the system drops when the last handle of it closes, however its
// holders end. A copy of the program holds its own folder so, and the watcher
// of a program that was handed a file holds the folder of that file. A folder
// of these kinds that can be locked is no one's any more: the clean-up takes
// it, holding its lock, and removes it with everything in it. For the
// temporary folders' own code (TempFolders.cpp, HandOverFiles.cpp, the
// watcher) and their tests; other callers use TempFiles.h.
#pragma once

#include <functional>
#include <string>

// The starts of the held folders' names; six random characters follow.
constexpr char COPY_FOLDER_PREFIX[] = "copy-";         // a running copy's own
constexpr char HANDOVER_FOLDER_PREFIX[] = "handover-"; // a file handed to a program

// A new folder (mode 0700) in the parent named with the prefix, held: its
// locked handle goes to fd. Empty with the last error set when none can be
// made. Where the file system has no locks the folder is used unlocked; no
// clean-up can lock it then either, so none ever enters it.
std::string MakeHeldFolder(const std::string& parent, const char* prefix, int& fd);

// Removes the folder at path, held through fd, with everything in it: every
// step goes through handles, a link is removed itself and never followed, no
// folder on another file system is entered and nothing is nested deeper than
// a few levels (what lies deeper stays, and the folder with it). Nothing
// outside the folder is reached, whatever its entries are or are made into
// meanwhile. The path is removed only while it still names the held folder.
// Safe after fork in a program with threads (allocates nothing); fd stays
// open.
void RemoveHeldFolder(int fd, const char* path);

// Removes every held folder of the user folder whose holders have all ended,
// never own (the caller's copy folder). Only a real folder of the user's,
// private (no access for others), on the user folder's file system is taken.
// Each is locked until it is gone, so that no other clean-up removes it at
// the same time; whileHeld, when given, is called with it then, before
// anything in it goes (for tests).
void RemoveUnheldFolders(const std::string& user, const std::string& own,
                         const std::function<void(const std::string& folder)>& whileHeld);
