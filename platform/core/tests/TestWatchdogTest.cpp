// The per-test watchdog every test program has (platform/core/testing): this
// program is run once more as a child with one test selected, a subject that
// waits until its standard input ends, and with a limit set or not. The
// subject runs only in such a child; elsewhere it is skipped.
#include "ChildProcess.h"
#include "ScopedEnv.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

constexpr char kSubjectVariable[] = "SKAVO_WATCHDOG_SUBJECT";
constexpr char kSubjectName[] = "WatchdogSubject.WaitsUntilItsInputEnds";

// Tells "waiting" and reads its standard input until it ends; the watchdog's
// message goes to standard output with the rest, for the test to read.
TEST(WatchdogSubject, WaitsUntilItsInputEnds) {
    if (std::getenv(kSubjectVariable) == nullptr) {
        GTEST_SKIP() << "run as a child by the watchdog's tests only";
    }
    dup2(STDOUT_FILENO, STDERR_FILENO);
    std::printf("waiting\n");
    std::fflush(stdout);
    for (;;) {
        char byte;
        const ssize_t got = read(STDIN_FILENO, &byte, 1);
        if (got == 0 || (got < 0 && errno != EINTR)) {
            break;
        }
    }
}

// How a child running the subject ended (exit code, minus the signal that
// ended it; none when it did not end within the child's wait limit) and what
// it wrote.
struct SubjectRun {
    std::optional<int> end;
    std::string output;
};

// Runs the subject in a child with the watchdog limit (null: none set). With
// release, its input ends once it waits; else the input stays open, so that
// only the watchdog ends the child.
SubjectRun RunSubject(const char* limit, bool release) {
    ScopedEnv env({{"SKAVO_TEST_WATCHDOG_SECONDS", limit},
                   {kSubjectVariable, "1"},
                   {"GTEST_OUTPUT", nullptr}});
    ChildProcess child("/proc/self/exe", {std::string("--gtest_filter=") + kSubjectName});
    SubjectRun run;
    while (const auto line = child.ReadLine()) {
        run.output += *line + "\n";
        if (release && *line == "waiting") {
            break;
        }
    }
    run.end = child.Wait();
    return run;
}

TEST(TestWatchdog, EndsAProgramWhoseTestRunsTooLongNamingTheTest) {
    const SubjectRun run = RunSubject("1", false);
    EXPECT_EQ(run.end, -SIGABRT) << run.output;
    EXPECT_NE(run.output.find("waiting"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find(std::string("[ WATCHDOG ] ") + kSubjectName), std::string::npos)
        << run.output;
}

TEST(TestWatchdog, LeavesTestsThatEndInTimeOrHaveNoLimit) {
    const char* const limits[] = {"600", "0", nullptr};
    for (const char* limit : limits) {
        const std::string shown = limit != nullptr ? limit : "none";
        const SubjectRun run = RunSubject(limit, true);
        EXPECT_EQ(run.end, 0) << shown << "\n" << run.output;
        EXPECT_NE(run.output.find("waiting"), std::string::npos) << shown << "\n" << run.output;
        EXPECT_EQ(run.output.find("WATCHDOG"), std::string::npos) << shown << "\n" << run.output;
    }
}

} // namespace
