// Standard input and output turned to /dev/null for a while, in a helper
// program that starts another one: the started program (and its watcher)
// then keep neither end of the test's pipes to the helper, so the test sees
// the helper's output end when the helper ends.
#pragma once

#include <fcntl.h>
#include <unistd.h>

class ScopedNullStreams {
public:
    ScopedNullStreams()
        : m_input(dup(STDIN_FILENO)), m_output(dup(STDOUT_FILENO)),
          m_null(open("/dev/null", O_RDWR | O_CLOEXEC)) {
        dup2(m_null, STDIN_FILENO);
        dup2(m_null, STDOUT_FILENO);
    }
    ~ScopedNullStreams() {
        dup2(m_input, STDIN_FILENO);
        dup2(m_output, STDOUT_FILENO);
        close(m_input);
        close(m_output);
        close(m_null);
    }
    ScopedNullStreams(const ScopedNullStreams&) = delete;
    ScopedNullStreams& operator=(const ScopedNullStreams&) = delete;

private:
    int m_input;
    int m_output;
    int m_null;
};
