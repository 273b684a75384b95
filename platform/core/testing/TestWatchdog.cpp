// A per-test watchdog for test programs whose tests wait on devices, threads
// and ports: with SKAVO_TEST_WATCHDOG_SECONDS set to a number of seconds
// above 0 (a program sets it with the ENVIRONMENT of skavo_folder_tests),
// a test that has not ended that long after it started ends the program
// with a message naming the test. A wait that never returns (a port read
// that ignores its time-out) then fails in seconds instead of when CTest
// gives up on the whole suite. 0 turns it off, e.g. for a debugger.
//
// Compiled into every test program; it is a GoogleTest listener, appended
// before main, whose watch is a thread of the test's own, started when the
// test starts and joined when it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

constexpr const char* kSecondsVariable = "SKAVO_TEST_WATCHDOG_SECONDS";

// The limit the environment sets; 0 when it sets none (or not a number).
long LimitSeconds() {
    const char* text = std::getenv(kSecondsVariable);
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    char* end = nullptr;
    const long seconds = std::strtol(text, &end, 10);
    if (*end != '\0' || seconds < 0) {
        std::fprintf(stderr, "%s=%s is not a number of seconds: no watchdog.\n", kSecondsVariable,
                     text);
        return 0;
    }
    return seconds;
}

class CTestWatchdog : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramStart(const ::testing::UnitTest&) override { m_nSeconds = LimitSeconds(); }

    void OnTestStart(const ::testing::TestInfo& test) override {
        if (m_nSeconds == 0) {
            return;
        }
        m_bEnded = false;
        const std::string name = std::string(test.test_suite_name()) + "." + test.name();
        m_watch = std::thread([this, name] { Watch(name); });
    }

    void OnTestEnd(const ::testing::TestInfo&) override {
        if (!m_watch.joinable()) {
            return;
        }
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_bEnded = true;
        }
        m_ended.notify_all();
        m_watch.join();
    }

private:
    void Watch(const std::string& name) {
        std::unique_lock<std::mutex> lock(m_mutex);
        if (m_ended.wait_for(lock, std::chrono::seconds(m_nSeconds), [this] { return m_bEnded; })) {
            return;
        }
        std::fprintf(stderr,
                     "\n[ WATCHDOG ] %s has not ended within %ld s: the program is ended.\n"
                     "             (%s sets the limit, 0 turns it off.)\n",
                     name.c_str(), m_nSeconds, kSecondsVariable);
        std::fflush(stderr);
        std::abort();
    }

    long m_nSeconds = 0;
    std::thread m_watch;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_bEnded = false;
};

[[maybe_unused]] const bool kWatchdogAppended = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new CTestWatchdog);
    return true;
}();

} // namespace
