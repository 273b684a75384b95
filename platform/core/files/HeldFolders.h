// Folders in the user's private temporary folder that processes hold for as
// long as they run: each holder keeps an open handle of the folder with a
// shared lock (flock), which the system drops when the handle closes,
// however its holder ends. A copy of the program holds its own folder so. A
// folder of a file handed over to a program has two holders: the copy that
// handed it over and the watcher of the program, and it notes the program's
// process in a record inside (HELD_FOLDER_RECORD), so that it stays while
// the program runs even when its watcher was killed. A folder of these
// kinds that can be locked exclusively and whose noted process has ended is
// no one's any more: the clean-up takes it, holding the exclusive lock, and
// removes it with everything in it. For the temporary folders' own code
// (TempFolders.cpp, HandOverFiles.cpp, the watcher) and their tests; other
// callers use TempFiles.h.
#pragma once

#include <functional>
#include <string>

// The starts of the held folders' names; six random characters follow.
constexpr char COPY_FOLDER_PREFIX[] = "copy-";         // a running copy's own
constexpr char HANDOVER_FOLDER_PREFIX[] = "handover-"; // a file handed to a program

// The record in a held folder of the process that holds it besides the
// holders of its handles: one line "<process id> <start time>" (the start
// in clock ticks after boot, as /proc gives it, so that a later process of
// the same id is not taken for it); and the name it is written under
// before it is put in place whole.
constexpr char HELD_FOLDER_RECORD[] = ".skavo-holder";
constexpr char HELD_FOLDER_RECORD_ASIDE[] = ".skavo-holder.part";

// A new folder (mode 0700) in the parent named with the prefix, held: its
// handle with the shared lock goes to fd. Empty with the last error set when none can be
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

// A hold of the held folder for another holder: a handle of its own with a
// shared lock, taken while fd holds the folder, so that the folder is held
// without a break. -1 with errno set when it cannot be had.
int ShareHeldFolder(int fd);

// Notes in the held folder that the running process holds it too (its id
// and start time in HELD_FOLDER_RECORD, replacing what was noted). FALSE
// when the process is not there or nothing could be written. Safe after
// fork in a program with threads.
bool NoteHeldFolderHolder(int fd, int pid);

// Ends the hold that fd has of the folder at path: the folder is removed
// when no other holder has it and the process noted in it has ended;
// otherwise the last holder to leave, or the clean-up after it, removes it.
// Safe after fork in a program with threads; fd stays open, for the caller
// to close.
void LeaveHeldFolder(int fd, const char* path);

// Removes every held folder of the user folder whose holders have all ended,
// its noted process too, never own (the caller's copy folder). Only a real folder of the user's,
// private (no access for others), on the user folder's file system is taken.
// Each is locked until it is gone, so that no other clean-up removes it at
// the same time; whileHeld, when given, is called with it then, before
// anything in it goes (for tests).
void RemoveUnheldFolders(const std::string& user, const std::string& own,
                         const std::function<void(const std::string& folder)>& whileHeld);
