// The records and number forms of the USB scanning head's vendor requests:
// every number travels big-endian.
#pragma once

#include "platform/core/Types.h"

#include <cstdint>

// One contact segment reported by a sweep (device units).
struct _tagKB90LINE {
    int32_t startX, startY, startZ;
    int32_t endX, endY, endZ;
};

// One point (device or logical units).
struct _tagKB90POINT {
    int32_t x, y, z;
};

inline int32_t ReadBE32(const BYTE* p) {
    return static_cast<int32_t>((static_cast<uint32_t>(p[0]) << 24) |
                                (static_cast<uint32_t>(p[1]) << 16) |
                                (static_cast<uint32_t>(p[2]) << 8) | static_cast<uint32_t>(p[3]));
}

inline int16_t ReadBE16(const BYTE* p) {
    return static_cast<int16_t>((static_cast<uint16_t>(p[0]) << 8) | p[1]);
}

inline void WriteBE32(BYTE* p, int32_t value) {
    auto v = static_cast<uint32_t>(value);
    p[0] = static_cast<BYTE>(v >> 24);
    p[1] = static_cast<BYTE>(v >> 16);
    p[2] = static_cast<BYTE>(v >> 8);
    p[3] = static_cast<BYTE>(v);
}

inline void WriteBE16(BYTE* p, int16_t value) {
    auto v = static_cast<uint16_t>(value);
    p[0] = static_cast<BYTE>(v >> 8);
    p[1] = static_cast<BYTE>(v);
}

// A point as three big-endian words x, y, z (12 bytes).
inline _tagKB90POINT ReadPoint(const BYTE* p) {
    return {ReadBE32(p), ReadBE32(p + 4), ReadBE32(p + 8)};
}

inline void WritePoint(BYTE* p, const _tagKB90POINT& point) {
    WriteBE32(p, point.x);
    WriteBE32(p + 4, point.y);
    WriteBE32(p + 8, point.z);
}

// Largest magnitude of a coordinate the head may report (device units): far
// beyond any head's travel, and small enough that the driver's sums,
// differences and scalings of coordinates stay within an int. A reply that
// holds a coordinate beyond it cannot be read.
constexpr int32_t KB90_MAX_COORDINATE = 1 << 28;

inline bool IsReadableCoordinate(int32_t value) {
    return value >= -KB90_MAX_COORDINATE && value <= KB90_MAX_COORDINATE;
}

inline bool IsReadablePoint(const _tagKB90POINT& p) {
    return IsReadableCoordinate(p.x) && IsReadableCoordinate(p.y) && IsReadableCoordinate(p.z);
}

inline bool SamePoint(const _tagKB90POINT& a, const _tagKB90POINT& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Vendor request numbers of the head.
enum Kb90Request : BYTE {
    KB90_RESET_STATUS = 1,
    KB90_COMMAND_STATUS = 2,
    KB90_MACHINE_STATE = 17,
    KB90_CONTROL = 18,
    KB90_POSITION = 23,
    KB90_DEVICE_INFO = 24,
    KB90_PITCH = 25,
    KB90_LINE = 26,
    KB90_SCAN_WINDOW = 27,
    KB90_MOVE = 146,
    KB90_SWEEP = 147,
};

// Motion requests (bit 7 set) are the only ones a cancel can abandon.
inline bool IsMotionRequest(BYTE request) {
    return (request & 0x80) != 0;
}

// Machine states (first word of the state request).
constexpr int KB90_STATE_FINISHED = 2;
constexpr int KB90_STATE_MOVING = 3;
constexpr int KB90_STATE_FAILED = 4;

// A state whose low byte has bit 7 set: the machine is held by its VIEW key.
inline bool IsViewKeyState(int state) {
    return (state & 0x80) != 0;
}
