// The ways writing a file over an existing one fails, each made real in a
// FaultyFolder, with the cause of the file exception it must give and the
// message users then read. Tests of every writer of files run through them.
#pragma once

#include "platform/core/Exceptions.h"
#include "platform/core/files/File.h"
#include "platform/core/tests/FaultyFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

// A fault set up for one write.
struct ArrangedWrite {
    std::string path;          // the path to write
    FaultyFolder::Fault fault; // taken back when the write is over
};

struct WriteFault {
    const char* what;
    int cause; // CFileException cause
    // Sets the fault up in the folder, which holds the existing file.
    std::function<ArrangedWrite(const FaultyFolder& folder, const std::string& existing)> arrange;
    // Root passes permission checks: the fault needs a file system of the
    // folder's own then.
    bool needsOwnFileSystemForRoot = false;

    bool PossibleIn(const FaultyFolder& folder) const {
        return !needsOwnFileSystemForRoot || folder.HasOwnFileSystem() || geteuid() != 0;
    }
};

inline FaultyFolder::Fault NoFault() {
    return FaultyFolder::Fault(nullptr);
}

// Another opener holds the file with the given flags while the fault lasts.
inline FaultyFolder::Fault HeldOpen(const std::string& path, UINT openFlags) {
    auto other = std::make_shared<CFile>();
    other->Open(path.c_str(), openFlags);
    return FaultyFolder::Fault([other] { other->Abort(); });
}

inline std::vector<WriteFault> WriteFaults() {
    return {
        {"disk full", CFileException::diskFull,
         [](const FaultyFolder& folder, const std::string& existing) {
             return ArrangedWrite{existing, folder.Fill()};
         }},
        {"read-only folder", CFileException::accessDenied,
         [](const FaultyFolder& folder, const std::string& existing) {
             return ArrangedWrite{existing, folder.MakeReadOnly()};
         },
         true},
        {"new file in a read-only folder", CFileException::accessDenied,
         [](const FaultyFolder& folder, const std::string&) {
             return ArrangedWrite{folder.Path("new-file"), folder.MakeReadOnly()};
         },
         true},
        {"file not writable", CFileException::accessDenied,
         [](const FaultyFolder&, const std::string& existing) {
             return ArrangedWrite{existing, FaultyFolder::DenyWriting(existing)};
         }},
        {"missing folder", CFileException::badPath,
         [](const FaultyFolder& folder, const std::string&) {
             return ArrangedWrite{folder.Path("missing/file"), NoFault()};
         }},
        {"file open elsewhere without sharing", CFileException::sharingViolation,
         [](const FaultyFolder&, const std::string& existing) {
             return ArrangedWrite{existing,
                                  HeldOpen(existing, CFile::modeRead | CFile::shareExclusive)};
         }},
        {"file being written elsewhere", CFileException::sharingViolation,
         [](const FaultyFolder&, const std::string& existing) {
             return ArrangedWrite{existing,
                                  HeldOpen(existing, CFile::modeReadWrite | CFile::shareDenyNone)};
         }},
    };
}

// The message a file exception of the cause about path shows (English).
inline std::string FileErrorMessage(int cause, const std::string& path) {
    switch (cause) {
    case CFileException::diskFull:
        return "Disk full while accessing " + path + ".";
    case CFileException::accessDenied:
        return "Access to " + path + " was denied.";
    case CFileException::badPath:
        return path + " contains an invalid path.";
    case CFileException::sharingViolation:
        return "A sharing violation occurred while accessing " + path + ".";
    default:
        return "An unknown error occurred while accessing " + path + ".";
    }
}
