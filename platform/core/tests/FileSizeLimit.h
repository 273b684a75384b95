// Limits the size of every file this process writes, for one test: a write
// beyond the limit fails as on a full disk (EFBIG; the signal such a write
// raises is ignored meanwhile). The previous limit and signal handling come
// back afterwards.
#pragma once

#include <sys/resource.h>

#include <csignal>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes) {
        m_bSaved = getrlimit(RLIMIT_FSIZE, &m_saved) == 0;
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        m_bSet = m_bSaved && bytes <= m_saved.rlim_max && setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~ScopedFileSizeLimit() {
        if (m_bSet) {
            setrlimit(RLIMIT_FSIZE, &m_saved);
        }
        std::signal(SIGXFSZ, m_previousHandler);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // Whether the limit holds.
    bool IsSet() const { return m_bSet; }

private:
    rlimit m_saved{};
    bool m_bSaved = false;
    bool m_bSet = false;
    void (*m_previousHandler)(int) = SIG_DFL;
};
