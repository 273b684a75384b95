// A small program for the tests of starting programs: runs a program as on a
// kernel without close_range (before Linux 5.9), with a file of its own open
// that is not closed on exec, as a library may leave one open:
//   skavo_test_without_close_range <file> <program> [argument...]
// opens (creating) the file, makes close_range fail with ENOSYS for itself
// and every process started after (a seccomp filter, inherited), and runs the
// program with the arguments in its place. Ends with 2 to 5 when it cannot.
#include <fcntl.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace {

#if defined(__x86_64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kArchitecture = AUDIT_ARCH_AARCH64;
#else
#error "the architecture of the seccomp filter is not set for this machine"
#endif

// close_range fails with ENOSYS, every other call goes on.
bool RefuseCloseRange() {
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArchitecture, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_close_range, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | ENOSYS),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    const sock_fprog program{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
    return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return 2;
    }
    if (open(argv[1], O_CREAT | O_RDWR, 0600) < 0) {
        return 3;
    }
    if (!RefuseCloseRange() || syscall(SYS_close_range, ~0U, ~0U, 0U) == 0 || errno != ENOSYS) {
        return 4;
    }
    execv(argv[2], argv + 2);
    return 5;
}
