/*
 * Answers joystick queries from the Linux joystick driver's js<n> devices in /dev/input, or in the
 * folder named by SKAVO_JOYSTICK_DIR. joyGetPos and joyGetDevCaps go through one process-wide
 * CJoystickTable. Under a mutex, it opens a slot's device on demand, reopens it when the path
 * changes, and drains pending events with Poll before the caller reads the state. Poll reads
 * without blocking and reassembles 8-byte event records across reads; TakeEvent folds each record
 * into axis values and a button bit mask. A device whose read fails or hits end of file is closed
 * and reported as unplugged.
 */
#include "platform/core/system/Joystick.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>

#include <fcntl.h>
#include <linux/joystick.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// The size of one driver event record; a read may split a record, so its leading bytes wait in
// m_partial until all eight have arrived.
constexpr int kEventBytes = 8;
// Axes and buttons a device may report; event numbers beyond are ignored.
constexpr int kMaxAxes = 64;
// Button numbers must stay below 32: m_buttons is a 32-bit mask built with 1 << number.
constexpr int kMaxButtons = 32;
constexpr UINT kPositionMax = 65535;
constexpr UINT kPeriodMinMs = 10;
constexpr UINT kPeriodMaxMs = 1000;

std::string JoystickFolder() {
    const char* folder = std::getenv("SKAVO_JOYSTICK_DIR");
    // An empty variable counts as unset and falls back to the default folder.
    return folder != nullptr && *folder != '\0' ? folder : "/dev/input";
}

std::string JoystickPath(UINT id) {
    return JoystickFolder() + "/js" + std::to_string(id);
}

// Number of a device name "js<digits>", or -1.
int JoystickNumber(const std::string& name) {
    // A length of 3 to 6 allows one to four digits, so the number stays at or below 9999 and
    // cannot overflow; "js" and "js12345" are rejected.
    if (name.size() < 3 || name.size() > 6 || name.compare(0, 2, "js") != 0) {
        return -1;
    }
    int number = 0;
    for (size_t i = 2; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') {
            return -1;
        }
        number = number * 10 + (name[i] - '0');
    }
    return number;
}

// -32767..32767 to 0..65535.
UINT ToPosition(int value) {
    // Shifts and clamps the value: -32767 gives 1, 0 gives 32768, 32767 gives 65535, and anything
    // outside the range is pinned to 0 or 65535.
    return static_cast<UINT>(std::clamp(value + 32768, 0, static_cast<int>(kPositionMax)));
}

// name into a field of size bytes with its terminator, cut at a character
// boundary of its UTF-8.
void CopyName(char* field, size_t size, const std::string& name) {
    size_t length = std::min(name.size(), size - 1);
    // Backs off while the byte at the cut is a UTF-8 continuation byte (10xxxxxx): with a 4-byte
    // field and "ab€", the cut at 3 moves to 2, giving "ab".
    while (length > 0 && length < name.size() && (name[length] & 0xC0) == 0x80) {
        --length;
    }
    std::memcpy(field, name.data(), length);
    field[length] = '\0';
}

// The devices opened so far, by joystick number.
class CJoystickTable {
public:
    template <class Work> MMRESULT WithDevice(UINT id, Work work) {
        // Ids beyond the table are rejected before the lock is taken.
        if (id >= JOYSTICK_SLOTS) {
            return JOYERR_PARMS;
        }
        std::lock_guard<std::mutex> lock(m_mutex);
        CJoystickDevice& device = m_devices[id];
        const std::string path = JoystickPath(id);
        // The path is rebuilt on every call from the environment, so a changed folder makes the
        // slot reopen at the new path.
        if (device.IsOpen() && device.GetPath() != path) {
            device.Close();
        }
        if (!device.IsOpen() && !device.Open(path)) {
            return JOYERR_UNPLUGGED;
        }
        // A failed Poll has already closed the device, so the next call tries to open it again.
        if (!device.Poll()) {
            return JOYERR_UNPLUGGED;
        }
        // work runs while the lock is held, so no other call changes the device state while it is
        // read.
        work(device);
        return JOYERR_NOERROR;
    }

    void CloseAll() {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (CJoystickDevice& device : m_devices) {
            device.Close();
        }
    }

private:
    std::mutex m_mutex;
    CJoystickDevice m_devices[JOYSTICK_SLOTS];
};

CJoystickTable& Joysticks() {
    static CJoystickTable table;
    return table;
}

} // namespace

CJoystickDevice::~CJoystickDevice() {
    Close();
}

bool CJoystickDevice::Open(const std::string& path) {
    Close();
    // Non-blocking, so Poll's read reports EAGAIN once the queue is empty instead of waiting for
    // the next event.
    m_fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        return false;
    }
    m_path = path;
    // A device of the joystick driver says what it has; anything else (a
    // pipe standing in for one) is taken by its events alone.
    char name[128] = {};
    // The length passed is one less than the zeroed buffer, so the name always keeps its
    // terminator.
    if (::ioctl(m_fd, JSIOCGNAME(sizeof name - 1), name) >= 0) {
        m_name = name;
    }
    // Counts are capped at kMaxAxes and kMaxButtons; when an ioctl fails, the count keeps the 0
    // that Close set.
    unsigned char count = 0;
    if (::ioctl(m_fd, JSIOCGAXES, &count) >= 0) {
        m_nAxes = std::min<int>(count, kMaxAxes);
    }
    if (::ioctl(m_fd, JSIOCGBUTTONS, &count) >= 0) {
        m_nButtons = std::min<int>(count, kMaxButtons);
    }
    return true;
}

void CJoystickDevice::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = -1;
    m_path.clear();
    m_name.clear();
    m_nAxes = 0;
    m_nButtons = 0;
    m_axes.clear();
    m_buttons = 0;
    m_nPartial = 0;
}

bool CJoystickDevice::Poll() {
    if (m_fd < 0) {
        return false;
    }
    // Up to 64 records per read.
    unsigned char buffer[64 * kEventBytes];
    for (;;) {
        const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // An empty queue means every pending event has been applied and the state is current.
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                return true;
            }
            Close(); // ENODEV: unplugged
            return false;
        }
        if (got == 0) {
            Close(); // the other end is gone
            return false;
        }
        for (ssize_t i = 0; i < got; ++i) {
            // m_nPartial survives between reads, so a record split across two reads is still
            // decoded whole.
            m_partial[m_nPartial++] = buffer[i];
            if (m_nPartial == kEventBytes) {
                TakeEvent(m_partial);
                m_nPartial = 0;
            }
        }
    }
}

// time (4 bytes), value (signed 16), kind (JS_EVENT_*, with JS_EVENT_INIT for
// the state reported at opening), number; little-endian.
void CJoystickDevice::TakeEvent(const unsigned char* record) {
    // The value is little-endian signed 16-bit: bytes 0x01 0x80 give 0x8001, which is -32767.
    const int value = static_cast<int16_t>(record[4] | (record[5] << 8));
    // The init flag is masked off, so the state reported at opening updates axes and buttons like
    // live events.
    const int kind = record[6] & ~JS_EVENT_INIT;
    const int number = record[7];
    if (kind == JS_EVENT_AXIS && number < kMaxAxes) {
        // The vector grows to the highest axis number seen; axes never reported read as 0 through
        // GetAxis.
        if (static_cast<int>(m_axes.size()) <= number) {
            m_axes.resize(static_cast<size_t>(number) + 1, 0);
        }
        m_axes[static_cast<size_t>(number)] = value;
    } else if (kind == JS_EVENT_BUTTON && number < kMaxButtons) {
        const uint32_t bit = uint32_t{1} << number;
        m_buttons = value != 0 ? (m_buttons | bit) : (m_buttons & ~bit);
    }
}

int CJoystickDevice::GetAxis(int axis) const {
    if (axis < 0 || axis >= static_cast<int>(m_axes.size())) {
        return 0;
    }
    return m_axes[static_cast<size_t>(axis)];
}

UINT joyGetNumDevs() {
    std::error_code error;
    int highest = -1;
    // With the error_code overload, a missing folder yields no entries and so 0 devices instead of
    // an exception.
    for (const auto& entry : std::filesystem::directory_iterator(JoystickFolder(), error)) {
        const int number = JoystickNumber(entry.path().filename().string());
        if (number >= 0 && number < static_cast<int>(JOYSTICK_SLOTS)) {
            highest = std::max(highest, number);
        }
    }
    // Returns the highest device number plus one, not how many devices exist: with js0 and js3
    // present, the result is 4.
    return static_cast<UINT>(highest + 1);
}

MMRESULT joyGetPos(UINT id, JOYINFO* info) {
    if (info == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    return Joysticks().WithDevice(id, [info](const CJoystickDevice& device) {
        info->wXpos = ToPosition(device.GetAxis(0));
        info->wYpos = ToPosition(device.GetAxis(1));
        info->wZpos = ToPosition(device.GetAxis(2));
        info->wButtons = device.GetButtons();
    });
}

MMRESULT joyGetDevCaps(UINT id, JOYCAPS* caps, UINT size) {
    // size must equal sizeof(JOYCAPS) exactly; any other size is rejected.
    if (caps == nullptr || size != sizeof(JOYCAPS)) {
        return MMSYSERR_INVALPARAM;
    }
    return Joysticks().WithDevice(id, [caps](const CJoystickDevice& device) {
        std::memset(caps, 0, sizeof *caps);
        // A device that gave no name, such as a pipe standing in for one, is reported as
        // "Joystick".
        const std::string& name = device.GetName().empty() ? "Joystick" : device.GetName();
        CopyName(caps->szPname, sizeof caps->szPname, name);
        caps->wXmax = caps->wYmax = caps->wZmax = kPositionMax;
        caps->wNumButtons = static_cast<UINT>(device.GetButtonCount());
        caps->wNumAxes = static_cast<UINT>(device.GetAxisCount());
        caps->wMaxButtons = kMaxButtons;
        caps->wMaxAxes = kMaxAxes;
        caps->wPeriodMin = kPeriodMinMs;
        caps->wPeriodMax = kPeriodMaxMs;
    });
}

void joyReleaseAll() {
    Joysticks().CloseAll();
}
