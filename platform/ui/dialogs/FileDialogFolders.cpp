/*
 * Chooses the folder a file dialog opens in. Process-wide state, guarded by one mutex, holds the
 * program's own folders, which are never offered, and the last folder chosen for each kind.
 * FileDialogStartFolder tries the remembered folder for the kind, then the folder of the proposed
 * path, then the user's documents; RememberFileDialogFolder records each choice.
 */
#include "platform/ui/dialogs/FileDialogFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <map>
#include <mutex>

namespace ui {

namespace {

struct Folders {
    std::mutex mutex;
    std::vector<QString> program;          // canonical paths
    std::map<QString, QString> lastByKind; // kind in lower case -> folder
};

Folders& State() {
    static Folders folders;
    return folders;
}

// canonicalFilePath is empty for a path that does not exist, so the cleaned absolute path is used
// and such folders can still be compared.
QString Canonical(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

bool IsInside(const QString& folder, const QString& root) {
    // The added '/' keeps "/opt/app" from matching "/opt/application".
    return folder == root || folder.startsWith(root.endsWith('/') ? root : root + '/');
}

// An existing folder that is not one of the program's own.
bool Usable(const QString& folder, const std::vector<QString>& program) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        return false;
    }
    const QString canonical = Canonical(folder);
    return std::none_of(program.begin(), program.end(),
                        [&](const QString& root) { return IsInside(canonical, root); });
}

QString KindKey(const std::string& kind) {
    // ".TXT", "txt" and ".txt" all give the key "txt".
    QString key = QString::fromStdString(kind).toLower();
    while (key.startsWith('.')) {
        key.remove(0, 1);
    }
    return key;
}

} // namespace

void SetFileDialogProgramFolders(std::vector<std::string> folders) {
    Folders& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.program.clear();
    for (const std::string& folder : folders) {
        if (!folder.empty()) {
            state.program.push_back(Canonical(QString::fromStdString(folder)));
        }
    }
}

std::string FileDialogStartFolder(const std::string& kind, const std::string& proposedPath) {
    Folders& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    // A remembered folder is checked again each time: it may have been deleted, or may lie inside
    // a program folder registered later.
    const auto last = state.lastByKind.find(KindKey(kind));
    if (last != state.lastByKind.end() && Usable(last->second, state.program)) {
        return last->second.toStdString();
    }
    const QString proposed = QString::fromStdString(proposedPath);
    // A bare file name has no folder to start in.
    if (proposed.contains('/')) {
        const QString beside = QFileInfo(proposed).absolutePath();
        if (Usable(beside, state.program)) {
            return beside.toStdString();
        }
    }
    return UserDocumentsFolder();
}

void RememberFileDialogFolder(const std::string& kind, const std::string& chosenPath) {
    // The folder is stored unchecked; it is checked when it is read.
    const QString folder = QFileInfo(QString::fromStdString(chosenPath)).absolutePath();
    Folders& state = State();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.lastByKind[KindKey(kind)] = folder;
}

std::string UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) {
        return documents.toStdString();
    }
    // Falls back to the home folder when the documents location is empty or not a folder.
    return QDir::homePath().toStdString();
}

} // namespace ui
