// This process's open files handled by their numbers, in ranges, before a
// program is started: closing them, or marking them to be closed when a
// program is executed. The kernel's call for a range (close_range) is used
// where it has it (closing since Linux 5.9, marking since 5.11); otherwise
// the open files are handled one by one as /proc lists them, or, without
// /proc, every number up to the limit of open files. Safe after fork in a
// program with threads (nothing is allocated).
#pragma once

// Closes the open files numbered first to last (both included).
void CloseDescriptorRange(unsigned first, unsigned last);

// Marks every open file numbered first or above to be closed when a program
// is executed.
void MarkDescriptorsCloseOnExec(unsigned first);
