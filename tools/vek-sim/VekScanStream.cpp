/*
 * Builds the token list of a scan area and frames each token into a fixed-size packet that ends
 * with a byte-sum check.
 */
#include "tools/vek-sim/VekScanStream.h"

#include <algorithm>

int VekSimSurfaceHeight(int x, int y) {
    // (3x + 7y) mod 251, which lies from 0 to 250 for non-negative coordinates; (10, 20) gives
    // 170.
    return (x * 3 + y * 7) % 251;
}

std::vector<std::string> VekSimScanTokens(const VekSimArea& area, bool serpentine,
                                          const VekSimSurface& surface, int extraRows) {
    const int pitchX = std::max(area.pitchX, 1);
    const int pitchY = std::max(area.pitchY, 1);
    std::vector<int> xs;
    // Columns stop at the last pitch step inside the range: x 0 to 10 at pitch 4 gives 0, 4 and 8.
    for (int x = std::min(area.x1, area.x2); x <= std::max(area.x1, area.x2); x += pitchX)
        xs.push_back(x);
    // Lines a pitch apart from the first corner; when the area's depth is no
    // whole number of pitches, a last line on its far edge. Extra lines
    // follow that one, a pitch apart.
    const int lowY = std::min(area.y1, area.y2);
    const int highY = std::max(area.y1, area.y2);
    std::vector<int> ys;
    // long long keeps y + pitchY from overflowing near the top of int; y 0 to 10 at pitch 4 gives
    // 0, 4, 8 and then 10, which is (10 + 3) / 4 + 1 = 4 lines.
    for (long long y = lowY; y < highY; y += pitchY)
        ys.push_back(static_cast<int>(y));
    ys.push_back(highY);
    for (int k = 1; k <= extraRows; ++k)
        ys.push_back(highY + k * pitchY);
    std::vector<std::string> tokens = {"L", "0"};
    int line = 0;
    for (int y : ys) {
        bool backwards = serpentine && line % 2 == 1;
        for (size_t i = 0; i < xs.size(); ++i) {
            int x = backwards ? xs[xs.size() - 1 - i] : xs[i];
            tokens.push_back("D " + std::to_string(x) + "," + std::to_string(y) + "," +
                             std::to_string(surface(x, y)));
        }
        ++line;
    }
    tokens.push_back("E");
    return tokens;
}

std::vector<uint8_t> VekSimPacket(const std::string& token, int size) {
    if (size < 3 || static_cast<int>(token.size()) > size - 3)
        return {};
    std::vector<uint8_t> packet(static_cast<size_t>(size), 0);
    packet[0] = 0x01;
    std::copy(token.begin(), token.end(), packet.begin() + 1);
    uint8_t sum = 0;
    for (int i = 0; i < size - 1; ++i)
        sum = static_cast<uint8_t>(sum + packet[static_cast<size_t>(i)]);
    // Token "E" in 4 bytes: 0x01 + 0x45 + 0 = 0x46, so the last byte is 0xB9 and the sum wraps to
    // 0xFF.
    packet[static_cast<size_t>(size - 1)] = static_cast<uint8_t>(0xFF - sum);
    return packet;
}
