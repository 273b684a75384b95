// A fake joystick device for tests: a named pipe jsN in a test's folder, held
// open for writing, into which the test writes the device's 8-byte event
// records (time, value, kind, number).
#pragma once

#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

inline constexpr unsigned char JS_BUTTON = 0x01;
inline constexpr unsigned char JS_AXIS = 0x02;
inline constexpr unsigned char JS_INIT = 0x80;

inline std::vector<unsigned char> JoystickEvent(unsigned char kind, unsigned char number,
                                                int16_t value) {
    const uint16_t v = static_cast<uint16_t>(value);
    return {0x10,
            0x20,
            0x30,
            0x40,
            static_cast<unsigned char>(v & 0xFF),
            static_cast<unsigned char>(v >> 8),
            kind,
            number};
}

// A fake joystick jsN: a named pipe held open for writing.
class FakeJoystick {
public:
    FakeJoystick(const TempFolder& folder, int number)
        : m_path(folder.Path("js" + std::to_string(number))) {
        EXPECT_EQ(mkfifo(m_path.c_str(), 0600), 0);
        Plug();
    }
    ~FakeJoystick() { Unplug(); }

    void Plug() { m_fd = open(m_path.c_str(), O_RDWR | O_NONBLOCK); }
    void Unplug() {
        if (m_fd >= 0)
            close(m_fd);
        m_fd = -1;
    }
    void Write(const std::vector<unsigned char>& bytes) {
        ASSERT_EQ(write(m_fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    }
    void Send(unsigned char kind, unsigned char number, int16_t value) {
        Write(JoystickEvent(kind, number, value));
    }

private:
    std::string m_path;
    int m_fd = -1;
};
