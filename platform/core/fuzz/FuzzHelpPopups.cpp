// Fuzz target of the pop-up help's topic files: the input's first four bytes
// are a topic number (little-endian), the rest is read as a topic file in
// which that topic's text is looked for.
#include "platform/core/resources/HelpPopups.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4)
        return 0;
    const DWORD topic = static_cast<DWORD>(data[0]) | static_cast<DWORD>(data[1]) << 8 |
                        static_cast<DWORD>(data[2]) << 16 | static_cast<DWORD>(data[3]) << 24;
    std::string text;
    FindPopupTopicText(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4), topic,
                       text);
    return 0;
}
