// Fuzz target of the settings file reader: the input is read as a settings
// file, written out again and re-read. The rewrite must keep every value, so
// that a program saving one setting never loses the others: a second rewrite
// that differs from the first is a finding.
#include "platform/core/files/IniFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const CIniFile file =
        CIniFile::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = file.Format();
    const std::string rewritten = CIniFile::Parse(written).Format();
    if (rewritten != written) {
        std::fprintf(stderr, "A rewrite changed the settings:\n%s\n--- became ---\n%s\n",
                     written.c_str(), rewritten.c_str());
        std::abort();
    }
    return 0;
}
