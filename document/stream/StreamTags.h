// Four-character tags of the binary scan-data stream. A tag is the int32 whose
// value is its characters read as a big-endian number; written little-endian,
// its bytes stand in the file in reverse order.
#pragma once

#include <cstdint>

// Packs the four characters from the most significant byte down. Each one is cast to unsigned char
// first, so a character above 127 is not sign-extended, and the shifts run on uint32_t, so the top
// byte cannot overflow a signed int. Example: "VERS" gives 0x56<<24 | 0x45<<16 | 0x52<<8 | 0x53 =
// 0x56455253. The char[5] parameter takes only a four-character literal with its terminator.
constexpr int32_t StreamTag(const char (&text)[5]) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
                                (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
                                static_cast<uint32_t>(static_cast<unsigned char>(text[3])));
}

namespace stream_tag {
// Every tag is a compile-time constant, so each can serve as a case label when a reader switches
// on the word it has read.
constexpr int32_t MARK = StreamTag("IIII");
constexpr int32_t VERS = StreamTag("VERS");
constexpr int32_t HDR_OPEN = StreamTag("HDR{");
constexpr int32_t RCLR = StreamTag("RCLR");
constexpr int32_t FCLR = StreamTag("FCLR");
constexpr int32_t BCLR = StreamTag("BCLR");
constexpr int32_t BCL1 = StreamTag("BCL1");
constexpr int32_t CCLR = StreamTag("CCLR");
constexpr int32_t EROT = StreamTag("EROT");
constexpr int32_t OROT = StreamTag("OROT");
constexpr int32_t MACH = StreamTag("MACH");
constexpr int32_t FIVR = StreamTag("FIVR");
constexpr int32_t TRMS = StreamTag("TRMS");
constexpr int32_t HDR_CLOSE = StreamTag("}HDR");
constexpr int32_t RSC_OPEN = StreamTag("RSC{");
constexpr int32_t LSC_OPEN = StreamTag("LSC{");
constexpr int32_t PSC_OPEN = StreamTag("PSC{");
constexpr int32_t CDSS = StreamTag("CDSS");
constexpr int32_t RESO = StreamTag("RESO");
constexpr int32_t HDCP = StreamTag("HDCP");
constexpr int32_t RTAX = StreamTag("RTAX");
constexpr int32_t RANG = StreamTag("RANG");
constexpr int32_t STTL = StreamTag("STTL");
constexpr int32_t SCDR = StreamTag("SCDR");
constexpr int32_t SMSC = StreamTag("SMSC");
constexpr int32_t SZUP = StreamTag("SZUP");
constexpr int32_t ZUPP = StreamTag("ZUPP");
constexpr int32_t PICH = StreamTag("PICH");
constexpr int32_t AREA = StreamTag("AREA");
constexpr int32_t TIME = StreamTag("TIME");
constexpr int32_t KIND = StreamTag("KIND");
constexpr int32_t VRT_OPEN = StreamTag("VRT{");
constexpr int32_t VRT_CLOSE = StreamTag("}VRT");
constexpr int32_t FCE_OPEN = StreamTag("FCE{");
constexpr int32_t COLR = StreamTag("COLR");
constexpr int32_t FCE_CLOSE = StreamTag("}FCE");
constexpr int32_t RSC_CLOSE = StreamTag("}RSC");
constexpr int32_t LSC_CLOSE = StreamTag("}LSC");
constexpr int32_t PSC_CLOSE = StreamTag("}PSC");
constexpr int32_t NAME = StreamTag("NAME");
constexpr int32_t BEND = StreamTag("BEND");

// Words inside a vertex block.
constexpr int32_t ROW_MARKER = 83;     // 'S'
// Unlike the tags, these vertex-block words are single small values, one character code each, not
// four packed characters.
constexpr int32_t VALID_VERTEX = 86;   // 'V'
constexpr int32_t INVALID_VERTEX = 73; // 'I'
} // namespace stream_tag

// These pin the packing order. If the first character were packed into the low byte, the build
// would stop here instead of writing files with reversed tags.
static_assert(stream_tag::VERS == 0x56455253);
static_assert(stream_tag::HDR_OPEN == 0x4844527B);
static_assert(stream_tag::BEND == 0x42454E44);
