// What a family-QRN machine and its scan areas add to the driver records: the
// bits of the machine's status word, the A/C-axis unit at the end of the scan
// mode record and the A and C angles after the corners of an A/C-axis area.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <cstdint>
#include <cstring>

// Bits of the status word the machine answers to ESC S.
enum : unsigned {
    QRN_STATUS_BUSY = 0x01,    // still working: ask again
    QRN_STATUS_END = 0x02,     // end of data (packet reader); an error for the ready wait
    QRN_STATUS_REFUSED = 0x04, // the command was refused
    QRN_STATUS_RESEND = 0x08,  // send the command (or the last packet answer) again
    QRN_STATUS_RESEND2 = 0x10, // as 0x08
    QRN_STATUS_READY = 0x20,   // ready: the command was taken
    QRN_STATUS_IGNORED = 0x40, // masked off everywhere
    QRN_STATUS_AC_UNIT = 0x80, // the machine has an A/C-axis unit
};

// Indexes into tagSCANMODEINFO::ACUnit.
enum {
    AC_A_STEPS_PER_TURN = 0,
    AC_A_HOME = 1, // A angle restored at the end of a scan; lowest A position
    AC_A_HIGHEST = 2,
    AC_A_CENTRE_DIVISOR = 3, // [3], [4], [5]: divisors of the A-axis centre
    AC_A_CENTRE = 6,         // [6], [7], [8]: numerators of the A-axis centre
    AC_C_STEPS_PER_TURN = 9,
    AC_C_HOME = 10, // C angle restored at the end of a scan; lowest C position
    AC_C_HIGHEST = 11,
    AC_C_CENTRE_DIVISOR = 12, // [12], [13], [14]
    AC_C_CENTRE = 15,         // [15], [16], [17]
};

// RotateAxis bits of a mode with the A/C-axis unit, and the value the
// machine information gives such modes.
constexpr int32_t ROTATE_AXIS_AC_BITS = 4 | 8;
constexpr int32_t ROTATE_AXIS_AC = 12;

inline bool HasACUnit(const tagSCANMODEINFO& mode) {
    return (mode.RotateAxis & ROTATE_AXIS_AC_BITS) == ROTATE_AXIS_AC_BITS;
}

// An area of an A/C-axis mode: the box, then nAAngle, a reserved 0 and
// nCAngle; nKind is 3.
constexpr int32_t SCAN_AREA_AC_SIZE = 68;
constexpr int32_t SCAN_AREA_AC_KIND = 3;
constexpr int SCAN_AREA_A_ANGLE_OFFSET = 56;
constexpr int SCAN_AREA_C_ANGLE_OFFSET = 64;

// The A and C angles of an area; 0 for an area that does not carry them.
inline void GetAreaACAngles(const tagSCAN_AREA* area, int32_t& a, int32_t& c) {
    a = c = 0;
    if (area == nullptr || area->nSize < SCAN_AREA_AC_SIZE)
        return;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(area);
    std::memcpy(&a, bytes + SCAN_AREA_A_ANGLE_OFFSET, sizeof a);
    std::memcpy(&c, bytes + SCAN_AREA_C_ANGLE_OFFSET, sizeof c);
}

inline void SetAreaACAngles(tagSCAN_AREA* area, int32_t a, int32_t c) {
    if (area == nullptr || area->nSize < SCAN_AREA_AC_SIZE)
        return;
    unsigned char* bytes = reinterpret_cast<unsigned char*>(area);
    const int32_t reserved = 0;
    std::memcpy(bytes + SCAN_AREA_A_ANGLE_OFFSET, &a, sizeof a);
    std::memcpy(bytes + SCAN_AREA_A_ANGLE_OFFSET + 4, &reserved, sizeof reserved);
    std::memcpy(bytes + SCAN_AREA_C_ANGLE_OFFSET, &c, sizeof c);
}

// Line directions of tagSCAN_AREA::nDirection (and of the packet header).
enum {
    DIR_ALONG_FIRST_UP = 0x01,
    DIR_ALONG_FIRST_DOWN = 0x02,
    DIR_HELICAL = 0x04,
    DIR_ALONG_SECOND_UP = 0x10,
    DIR_ALONG_SECOND_DOWN = 0x20,
    DIR_ALONG_FIRST = DIR_ALONG_FIRST_UP | DIR_ALONG_FIRST_DOWN,
    DIR_ALONG_SECOND = DIR_ALONG_SECOND_UP | DIR_ALONG_SECOND_DOWN,
};

// The byte that starts the machine's short commands (ESC C, ESC S, ...).
constexpr char QRN_ESC = 27;
