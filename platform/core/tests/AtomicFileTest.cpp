// The safe writing of files: a commit replaces the target whole (through
// symbolic links, keeping modes), and every failure, at open, write, flush or
// close, leaves the old file as it was and no temporary file.
#include "platform/core/files/AtomicFile.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/core/tests/WriteFaults.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// The names of a folder's entries.
std::set<std::string> EntriesOf(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Writes contents through a CAtomicFile; the cause of the failure, or none.
std::optional<int> ReplaceWith(const std::string& path, const std::string& contents,
                               CString* failedName = nullptr) {
    CAtomicFile file;
    CFileException error;
    // Open reports its failure through the CFileException given to it, so nothing is thrown there;
    // a failing Write or Close instead throws a CFileException pointer, caught below, and each
    // path gives back the cause and file name.
    if (!file.Open(path.c_str(), CFile::modeWrite, &error)) {
        if (failedName)
            *failedName = error.m_strFileName;
        return error.m_cause;
    }
    try {
        file.Write(contents.data(), static_cast<UINT>(contents.size()));
        // Close is the commit: before it the data sits in a separate file beside the target, as
        // the test of uncommitted files counts two entries while writing.
        file.Close();
    } catch (CFileException* e) {
        // The cause is copied before Delete frees the exception, since e must not be used
        // afterwards.
        const int cause = e->m_cause;
        if (failedName)
            *failedName = e->m_strFileName;
        e->Delete();
        return cause;
    }
    return std::nullopt;
}

mode_t ModeOf(const std::string& path) {
    // fs::status follows symbolic links, so a link reports the mode of the file it leads to; the
    // mask 07777 keeps the permission, set-id and sticky bits and drops the file type.
    return static_cast<mode_t>(fs::status(path).permissions()) & 07777;
}

mode_t CurrentUmask() {
    // A umask can only be read by setting one, so it is set to 0 and the old mask put back at
    // once.
    const mode_t mask = umask(0);
    umask(mask);
    return mask;
}

TEST(AtomicFile, CommitReplacesTheContentsKeepingAnExistingFilesModeAndNewFilesFollowTheMask) {
    TempFolder folder;
    const std::string existing = folder.Path("existing.bin");
    ASSERT_TRUE(WriteFileAtomically(existing, "old contents"));
    // 0640 is set after the first write, so ModeOf afterwards shows whether the replacement kept
    // the old file's bits.
    fs::permissions(existing, static_cast<fs::perms>(0640));
    EXPECT_EQ(ReplaceWith(existing, "new"), std::nullopt);
    EXPECT_EQ(ReadWholeFile(existing), "new");
    EXPECT_EQ(ModeOf(existing), 0640u);

    // Megabytes, so that parts of the data go to the disk while it is written.
    std::string large(9 << 20, '\0');
    // 251 is prime and divides no power of two, so the pattern never lines up with a block
    // boundary, and a block written in the wrong place or twice changes what ReadWholeFile
    // returns.
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i % 251);
    const std::string fresh = folder.Path("fresh.bin");
    EXPECT_EQ(ReplaceWith(fresh, large), std::nullopt);
    EXPECT_EQ(ReadWholeFile(fresh), large);
    // A new file gets NEW_FILE_MODE with the mask's bits cleared: under a mask of 022 the group's
    // and others' write bits go.
    EXPECT_EQ(ModeOf(fresh), CAtomicFile::NEW_FILE_MODE & ~CurrentUmask());
    // Only the two targets remain, so neither commit left its temporary file behind.
    EXPECT_EQ(EntriesOf(folder.Root()), (std::set<std::string>{"existing.bin", "fresh.bin"}));
}

TEST(AtomicFile, AFileGivenUpOrDestroyedUncommittedLeavesTheTargetAndNoTemporaryFile) {
    TempFolder folder;
    const std::string path = folder.Path("keep.txt");
    ASSERT_TRUE(WriteFileAtomically(path, "kept"));
    // The first ending gives the file up with Abort; the second does nothing, so the file is
    // destroyed at the end of the loop's body while still open.
    const std::function<void(CAtomicFile&)> endings[] = {
        [](CAtomicFile& file) { file.Abort(); }, [](CAtomicFile&) {}, // destroyed open
    };
    for (const auto& end : endings) {
        CAtomicFile file;
        ASSERT_TRUE(file.Open(path.c_str()));
        // The file written is known by the target's name.
        EXPECT_EQ(file.GetFilePath(), path.c_str());
        file.Write("replacement", 11);
        // Two entries, the target and the file being written, show that the data does not go into
        // the target before the commit.
        EXPECT_EQ(EntriesOf(folder.Root()).size(), 2u);
        end(file);
    }
    EXPECT_EQ(ReadWholeFile(path), "kept");
    EXPECT_EQ(EntriesOf(folder.Root()), std::set<std::string>{"keep.txt"});
}

TEST(AtomicFile, WritingThroughSymbolicLinksReplacesTheFileTheyNameAndKeepsTheLinks) {
    TempFolder folder;
    fs::create_directory(folder.Path("data"));
    struct Case {
        const char* what;
        std::string link;
        std::string linkTo; // as stored in the link
        std::string file;   // the file it leads to
        bool fileExists;
    };
    // The order matters: the link to a link stores "relative.vkj", which the first case creates in
    // the loop below, and the link to a missing file lets the commit create data/new.vkj.
    const Case cases[] = {
        {"relative link", folder.Path("relative.vkj"), "data/a.vkj", folder.Path("data/a.vkj"),
         true},
        {"absolute link", folder.Path("absolute.vkj"), folder.Path("data/b.vkj"),
         folder.Path("data/b.vkj"), true},
        {"link to a link", folder.Path("chain.vkj"), "relative.vkj", folder.Path("data/a.vkj"),
         true},
        {"link to a missing file", folder.Path("dangling.vkj"), "data/new.vkj",
         folder.Path("data/new.vkj"), false},
    };
    for (const Case& c : cases) {
        // fs::exists follows links, and a.vkj is written only once although two cases lead to it.
        if (c.fileExists && !fs::exists(c.file)) {
            ASSERT_TRUE(WriteFileAtomically(c.file, "old"));
        }
        // The stored target is kept as written; a relative one is resolved from the link's own
        // folder.
        fs::create_symlink(c.linkTo, c.link);
    }
    for (const Case& c : cases) {
        const std::string contents = std::string("written through the ") + c.what;
        EXPECT_EQ(ReplaceWith(c.link, contents), std::nullopt) << c.what;
        EXPECT_TRUE(fs::is_symlink(c.link)) << c.what;
        // The link is still a link with the same stored target, so the commit replaced the file it
        // leads to, not the link.
        EXPECT_EQ(fs::read_symlink(c.link).string(), c.linkTo) << c.what;
        EXPECT_EQ(ReadWholeFile(c.file), contents) << c.what;
    }
    // new.vkj was created through the dangling link, and no other entry is left beside the files
    // the links lead to.
    EXPECT_EQ(EntriesOf(folder.Path("data")), (std::set<std::string>{"a.vkj", "b.vkj", "new.vkj"}));
}

TEST(AtomicFile, ALoopOfLinksIsABadPath) {
    TempFolder folder;
    fs::create_symlink("b", folder.Path("a"));
    fs::create_symlink("a", folder.Path("b"));
    // Resolving a and b never ends, which must fail at Open as badPath and create nothing.
    EXPECT_EQ(ReplaceWith(folder.Path("a"), "x"), CFileException::badPath);
    EXPECT_EQ(EntriesOf(folder.Root()), (std::set<std::string>{"a", "b"}));
}

TEST(AtomicFile, AFailedWriteNamesItsCauseKeepsTheOldFileAndLeavesNoTemporaryFile) {
    for (const WriteFault& fault : WriteFaults()) {
        SCOPED_TRACE(fault.what);
        FaultyFolder folder;
        // A fault that cannot be arranged in this folder is skipped, so a run may check fewer
        // faults than WriteFaults lists.
        if (!fault.PossibleIn(folder))
            continue;
        const std::string old = folder.Path("old.txt");
        const std::string before(5000, 'o');
        ASSERT_TRUE(WriteFileAtomically(old, before));
        {
            const ArrangedWrite write = fault.arrange(folder, old);
            CString failedName;
            EXPECT_EQ(ReplaceWith(write.path, std::string(200000, 'n'), &failedName), fault.cause);
            // The failure names the path the caller asked for, not a temporary file's.
            EXPECT_EQ(failedName, write.path.c_str());
        }
        EXPECT_EQ(ReadWholeFile(old), before);
        EXPECT_EQ(EntriesOf(folder.Root()), std::set<std::string>{"old.txt"});
    }
}

// A file whose flush to the disk or whose close fails after the data was
// written, as a disk that fills up or fails late makes them fail.
class CLateFailingFile : public CAtomicFile {
public:
    // Zero means no injected error: the step then runs as in CAtomicFile.
    CLateFailingFile(int syncError, int closeError)
        : m_syncError(syncError), m_closeError(closeError) {}

protected:
    int SyncToDisk(int fd) override {
        // An injected error is returned instead of syncing at all.
        return m_syncError != 0 ? m_syncError : CAtomicFile::SyncToDisk(fd);
    }
    int CloseDescriptor(int fd) override {
        // The descriptor is really closed first, so an injected close error leaves no descriptor
        // open.
        const int error = CAtomicFile::CloseDescriptor(fd);
        return m_closeError != 0 ? m_closeError : error;
    }

private:
    int m_syncError;
    int m_closeError;
};

TEST(AtomicFile, AFailedFlushOrCloseKeepsTheOldFileAndLeavesNoTemporaryFile) {
    // ENOSPC and EDQUOT both map to diskFull, and EIO to hardIO, whether at the flush or at the
    // close.
    const struct {
        const char* what;
        int syncError;
        int closeError;
        int cause;
    } cases[] = {
        {"flush: disk full", ENOSPC, 0, CFileException::diskFull},
        {"flush: device error", EIO, 0, CFileException::hardIO},
        {"close: quota exceeded", 0, EDQUOT, CFileException::diskFull},
        {"close: device error", 0, EIO, CFileException::hardIO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        const std::string path = folder.Path("project.vkj");
        ASSERT_TRUE(WriteFileAtomically(path, "old contents"));
        CLateFailingFile file(c.syncError, c.closeError);
        ASSERT_TRUE(file.Open(path.c_str()));
        file.Write("new contents", 12);
        std::optional<int> cause;
        try {
            file.Close();
        } catch (CFileException* e) {
            cause = e->m_cause;
            // The exception names the target's path, not the temporary file's.
            EXPECT_EQ(e->m_strFileName, path.c_str());
            e->Delete();
        }
        EXPECT_EQ(cause, c.cause);
        EXPECT_EQ(ReadWholeFile(path), "old contents");
        EXPECT_EQ(EntriesOf(folder.Root()), std::set<std::string>{"project.vkj"});
        // The failed commit left nothing open to commit again.
        EXPECT_NO_THROW(file.Close());
        EXPECT_EQ(ReadWholeFile(path), "old contents");
    }
}

TEST(AtomicFile, ADirectoryCannotBeReplaced) {
    TempFolder folder;
    fs::create_directory(folder.Path("target"));
    // A directory at the target's path fails as accessDenied and stays a directory.
    EXPECT_EQ(ReplaceWith(folder.Path("target"), "x"), CFileException::accessDenied);
    EXPECT_TRUE(fs::is_directory(folder.Path("target")));
    EXPECT_EQ(EntriesOf(folder.Root()), std::set<std::string>{"target"});
}

} // namespace
