// A private folder for one test in which writing can be made to fail for the
// reasons the system gives real programs: no space left, a read-only file
// system, a file the process may not write. Where the process may mount file
// systems (as root, in a mount namespace of its own so that nothing reaches
// the machine's), the folder is a small file system of its own and the
// faults are the real ones; elsewhere each fault is made another way that
// the system reports with an error of the same kind.
#pragma once

#include "platform/core/tests/FileSizeLimit.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include <fcntl.h>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

class FaultyFolder {
public:
    // A fault of the folder, taken back when the object goes.
    class Fault {
    public:
        explicit Fault(std::function<void()> undo) : m_undo(std::move(undo)) {}
        Fault(Fault&& other) noexcept : m_undo(std::exchange(other.m_undo, nullptr)) {}
        Fault(const Fault&) = delete;
        Fault& operator=(const Fault&) = delete;
        Fault& operator=(Fault&&) = delete;
        ~Fault() {
            if (m_undo)
                m_undo();
        }

    private:
        std::function<void()> m_undo;
    };

    FaultyFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "skavo-faulty-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            m_path = pattern;
        m_ownFileSystem = PrivateMountsAllowed() &&
                          mount("tmpfs", m_path.c_str(), "tmpfs", 0, "size=64k,mode=0700") == 0;
    }
    ~FaultyFolder() {
        if (m_ownFileSystem)
            umount2(m_path.c_str(), MNT_DETACH);
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    FaultyFolder(const FaultyFolder&) = delete;
    FaultyFolder& operator=(const FaultyFolder&) = delete;

    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    std::string Root() const { return m_path.string(); }
    // True when the faults are those of a file system of the folder's own.
    bool HasOwnFileSystem() const { return m_ownFileSystem; }

    // No room for more data: the folder's file system filled up (ENOSPC), or
    // else a file-size limit of 0 for the process (EFBIG).
    [[nodiscard]] Fault Fill() const {
        if (m_ownFileSystem) {
            const std::string filler = Path(".filler");
            const int fd = open(filler.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
            static const char page[4096] = {};
            while (fd >= 0 && write(fd, page, sizeof page) > 0) {
            }
            if (fd >= 0)
                close(fd);
            return Fault([filler] { unlink(filler.c_str()); });
        }
        auto limit = std::make_shared<ScopedFileSizeLimit>(0);
        return Fault([limit]() mutable { limit.reset(); });
    }

    // Nothing in the folder may be made or changed: its file system
    // remounted read-only (EROFS), or else its write permission taken away
    // (EACCES; this one does not hold against root).
    [[nodiscard]] Fault MakeReadOnly() const {
        const std::string root = Root();
        if (m_ownFileSystem) {
            mount(nullptr, root.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr);
            return Fault([root] { mount(nullptr, root.c_str(), nullptr, MS_REMOUNT, nullptr); });
        }
        chmod(root.c_str(), 0500);
        return Fault([root] { chmod(root.c_str(), 0700); });
    }

    // The file may be neither written nor replaced: marked immutable, which
    // holds against root too (EPERM), or else made read-only for everyone
    // (EACCES).
    [[nodiscard]] static Fault DenyWriting(const std::string& file) {
        if (SetImmutable(file, true))
            return Fault([file] { SetImmutable(file, false); });
        struct stat info {};
        stat(file.c_str(), &info);
        chmod(file.c_str(), 0444);
        const mode_t mode = info.st_mode & 07777;
        return Fault([file, mode] { chmod(file.c_str(), mode); });
    }

    // The calling thread gets a mount namespace of its own whose mounts stay
    // private: once per process, true when that worked.
    static bool PrivateMountsAllowed() {
        static const bool allowed = unshare(CLONE_NEWNS) == 0 &&
                                    mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
        return allowed;
    }

private:
    static bool SetImmutable(const std::string& file, bool immutable) {
        const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        close(fd);
        return done;
    }

    std::filesystem::path m_path;
    bool m_ownFileSystem = false;
};
