/*
 * Tests the file and memory-file classes: open failures and their causes, share modes between
 * openers, reading, writing, seeking and length, and removing and renaming. The fixture's
 * OpenCause turns an open attempt into a cause code: none on success, otherwise the error's cause
 * after checking that the error names the path. Cases that depend on root either adjust their
 * expectation or skip. One test removes CAP_FOWNER from the calling thread for a scope. Thrown
 * exceptions are caught by pointer and released with Delete.
 */
#include "platform/core/files/File.h"
#include "platform/core/files/MemFile.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

namespace {

class FileTest : public ::testing::Test {
protected:
    void WriteFile(const std::string& name, const std::string& content) {
        std::ofstream(m_folder.Path(name), std::ios::binary) << content;
    }
    std::string ReadFile(const std::string& name) {
        std::ifstream in(m_folder.Path(name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Passing an exception object makes Open report failure by returning false instead of
    // throwing.
    int OpenCause(const std::string& path, UINT flags) {
        CFile file;
        CFileException error;
        if (file.Open(path.c_str(), flags, &error))
            return CFileException::none;
        EXPECT_EQ(error.m_strFileName, path.c_str());
        return error.m_cause;
    }
    TempFolder m_folder;
};

// locked.bin has mode 0, so reading it is denied except to root.
TEST_F(FileTest, OpenFailuresGiveTheirCauses) {
    WriteFile("locked.bin", "x");
    ::chmod(m_folder.Path("locked.bin").c_str(), 0);
    const bool root = ::geteuid() == 0; // root reads any file
    struct Case {
        std::string path;
        UINT flags;
        int cause;
    } cases[] = {
        {m_folder.Path("missing.vek"), CFile::modeRead | CFile::shareDenyRead,
         CFileException::fileNotFound},
        {m_folder.Path("no/folder.vek"), CFile::modeCreate | CFile::modeWrite,
         CFileException::badPath},
        {m_folder.Path(""), CFile::modeRead, CFileException::accessDenied}, // a folder
        {m_folder.Path("locked.bin"), CFile::modeRead,
         root ? CFileException::none : CFileException::accessDenied},
        {"", CFile::modeRead, CFileException::fileNotFound},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpenCause(c.path, c.flags), c.cause) << c.path;

    // The constructor has no error object, so it throws. m_lOsError carries the system error
    // number, here ENOENT.
    try {
        CFile file(m_folder.Path("missing.vek").c_str(), CFile::modeRead);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ENOENT);
        e->Delete();
    }
}

// The calling thread without root's right to change the mode of files it
// does not own (CAP_FOWNER) while the object lives; other threads keep it.
class ThreadWithoutOwnerOverride {
public:
    // Only root holds CAP_FOWNER. For others, or when capget fails, m_bDropped stays false and
    // nothing changes. Version 3 capability data comes as two 32-bit words. CAP_TO_INDEX picks the
    // word and CAP_TO_MASK the bit, and only the effective set loses it.
    ThreadWithoutOwnerOverride() {
        if (geteuid() != 0 || syscall(SYS_capget, &m_header, m_saved) != 0) {
            return;
        }
        __user_cap_data_struct dropped[2] = {m_saved[0], m_saved[1]};
        dropped[CAP_TO_INDEX(CAP_FOWNER)].effective &= ~CAP_TO_MASK(CAP_FOWNER);
        m_bDropped = syscall(SYS_capset, &m_header, dropped) == 0;
    }
    // Puts back the saved sets only if the drop succeeded.
    ~ThreadWithoutOwnerOverride() {
        if (m_bDropped) {
            syscall(SYS_capset, &m_header, m_saved);
        }
    }
    ThreadWithoutOwnerOverride(const ThreadWithoutOwnerOverride&) = delete;
    ThreadWithoutOwnerOverride& operator=(const ThreadWithoutOwnerOverride&) = delete;

    bool IsInForce() const { return m_bDropped; }

private:
    // A pid of 0 in the header applies capget and capset to the calling thread.
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[2] = {};
    bool m_bDropped = false;
};

// A private create over an existing file that this process may write but not
// make private (another user's) fails before it touches the data: an old
// scan log stays whole.
TEST_F(FileTest, PrivateCreateLeavesAFileItCannotMakePrivateAsItWas) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "needs a writable file of another user's, which root can make";
    }
    WriteFile("scan.vkl", "old log");
    const std::string path = m_folder.Path("scan.vkl");
    // The file now belongs to another user id and is writable by everyone, so a plain write open
    // would succeed. The private create must fail because the thread cannot change the mode of a
    // file it does not own.
    ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(path.c_str(), 0666), 0);
    {
        const ThreadWithoutOwnerOverride notOwner;
        ASSERT_TRUE(notOwner.IsInForce());
        EXPECT_EQ(OpenCause(path, CFile::modeCreate | CFile::modeWrite | CFile::modePrivate),
                  CFileException::accessDenied);
    }
    // The content is unchanged, so the failed create truncated nothing.
    EXPECT_EQ(ReadFile("scan.vkl"), "old log");
}

TEST_F(FileTest, ShareModesRefuseConflictingOpeners) {
    WriteFile("doc.vkj", "data");
    const std::string path = m_folder.Path("doc.vkj");
    {
        // This reader denies writing to others, so the write open below is refused while read-only
        // opens are allowed.
        CFile reader(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
        EXPECT_EQ(OpenCause(path, CFile::modeWrite | CFile::shareDenyNone),
                  CFileException::sharingViolation);
        EXPECT_EQ(OpenCause(path, CFile::modeRead | CFile::shareDenyNone), CFileException::none);
        // Denying reading to others while someone reads is refused too.
        EXPECT_EQ(OpenCause(path, CFile::modeRead | CFile::shareDenyRead),
                  CFileException::sharingViolation);
        // A failed create leaves the data alone.
        EXPECT_EQ(OpenCause(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyRead),
                  CFileException::sharingViolation);
        EXPECT_EQ(ReadFile("doc.vkj"), "data");
    }
    // Once the reader is closed, the same kind of open succeeds.
    EXPECT_EQ(OpenCause(path, CFile::modeWrite | CFile::shareDenyRead), CFileException::none);
    {
        CFile exclusive(path.c_str(), CFile::modeRead); // no share flag: exclusive
        EXPECT_EQ(OpenCause(path, CFile::modeRead | CFile::shareDenyNone),
                  CFileException::sharingViolation);
    }
}

// Create truncates the old contents. After 10 bytes are written, seeking -4 from the end gives 6.
// Reading 8 bytes returns only the 4 that remain.
TEST_F(FileTest, ReadWriteSeekAndLength) {
    const std::string path = m_folder.Path("data.bin");
    WriteFile("data.bin", "old content that is long");
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::shareDenyRead);
    EXPECT_EQ(file.GetLength(), 0u); // truncated
    file.Write("0123456789", 10);
    EXPECT_EQ(file.GetPosition(), 10u);
    EXPECT_EQ(file.Seek(-4, CFile::end), 6u);
    char buffer[8] = {};
    EXPECT_EQ(file.Read(buffer, 8), 4u); // fewer at the end
    EXPECT_STREQ(buffer, "6789");
    EXPECT_EQ(file.SeekToBegin(), 0u);
    // The position starts at 0 after SeekToBegin, so a relative seek of 3 gives 3.
    EXPECT_EQ(file.Seek(3, CFile::current), 3u);
    EXPECT_EQ(file.SeekToEnd(), 10u);
    file.SetLength(4);
    EXPECT_EQ(file.GetLength(), 4u);
    EXPECT_EQ(file.GetFilePath(), path.c_str());
    EXPECT_EQ(file.GetFileName(), "data.bin");
    try {
        // Seeking before the start throws badSeek and leaves the file open for Close.
        file.Seek(-1, CFile::begin);
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::badSeek);
        e->Delete();
    }
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(ReadFile("data.bin"), "0123");

    // modeNoTruncate keeps "0123", so appending "45" gives "012345". The data already written
    // remains after Abort.
    CFile keep(path.c_str(), CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    keep.SeekToEnd();
    keep.Write("45", 2);
    keep.Abort();
    EXPECT_EQ(ReadFile("data.bin"), "012345");
}

TEST_F(FileTest, RemoveAndRename) {
    WriteFile("a", "A");
    WriteFile("b", "B");
    try {
        // Renaming onto an existing name is refused as access denied, and the target keeps its
        // content.
        CFile::Rename(m_folder.Path("a").c_str(), m_folder.Path("b").c_str());
        FAIL() << "renamed onto an existing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
    EXPECT_EQ(ReadFile("b"), "B");
    CFile::Rename(m_folder.Path("a").c_str(), m_folder.Path("c").c_str());
    EXPECT_EQ(ReadFile("c"), "A");
    CFile::Remove(m_folder.Path("c").c_str());
    try {
        // c was removed just above, so a second removal throws fileNotFound.
        CFile::Remove(m_folder.Path("c").c_str());
        FAIL() << "removed a missing file";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        e->Delete();
    }
}

TEST(MemFile, GrowsAndReadsBack) {
    // A growth step of 4 still lets a 5-byte write succeed. The buffer grows past it.
    CMemFile file(4);
    file.Write("hello", 5);
    // Seeking 3 bytes past the end and writing extends the length to 9.
    file.Seek(8, CFile::begin);
    file.Write("!", 1); // the gap reads as zeros
    EXPECT_EQ(file.GetLength(), 9u);
    file.SeekToBegin();
    char buffer[16] = {};
    EXPECT_EQ(file.Read(buffer, sizeof buffer), 9u);
    EXPECT_EQ(std::string(buffer, 9), std::string("hello\0\0\0!", 9));
    // At the end a read returns 0 rather than throwing.
    EXPECT_EQ(file.Read(buffer, 1), 0u);
}

TEST(MemFile, CallersBuffersFixedOrReadOnly) {
    BYTE fixed[4] = {1, 2, 3, 4};
    // Wrapping a caller's buffer makes its size the length and writes go straight into it.
    CMemFile inPlace(fixed, sizeof fixed);
    EXPECT_EQ(inPlace.GetLength(), 4u);
    inPlace.Write("\x09", 1);
    EXPECT_EQ(fixed[0], 9); // written in place
    inPlace.SeekToEnd();
    try {
        // A wrapped buffer cannot grow, so writing at its end throws diskFull.
        inPlace.Write("x", 1); // no room to grow
        FAIL() << "no exception";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::diskFull);
        e->Delete();
    }

    static const BYTE data[] = {'a', 'b', 'c'};
    // Built on const data, the file can be read but not written; a write throws accessDenied.
    CMemFile builtIn(data, sizeof data);
    char buffer[4] = {};
    EXPECT_EQ(builtIn.Read(buffer, 4), 3u);
    EXPECT_STREQ(buffer, "abc");
    try {
        builtIn.Write("x", 1);
        FAIL() << "wrote into read-only data";
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::accessDenied);
        e->Delete();
    }
}

} // namespace
