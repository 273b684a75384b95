// Where an open or save dialog starts when its caller names no folder: where
// the user last chose a file of the same kind (its default extension), else
// beside the file it proposes, else the user's documents folder, else home.
// Folders the program declares its own (its program and sample folders) are
// never chosen this way, so that a save does not land in them unasked.
#pragma once

#include <string>
#include <vector>

namespace ui {

// The folders (and their sub-folders) that file dialogs do not start in by
// themselves; a folder a caller names explicitly is still used.
void SetFileDialogProgramFolders(std::vector<std::string> folders);

// The start folder for a dialog of the kind (its default extension, without
// the dot; letter case ignored) proposing proposedPath (a name or a path,
// may be empty).
std::string FileDialogStartFolder(const std::string& kind, const std::string& proposedPath);

// Remembers the folder of the file chosen in a dialog of the kind.
void RememberFileDialogFolder(const std::string& kind, const std::string& chosenPath);

// The user's documents folder when it exists, else the home folder.
std::string UserDocumentsFolder();

} // namespace ui
