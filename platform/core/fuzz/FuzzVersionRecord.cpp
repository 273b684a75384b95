// Fuzz target of the version records: the input is read as a record, and as
// the file of a program or library in which a record is looked for.
#include "platform/core/fuzz/FuzzInputFile.h"
#include "platform/core/resources/VersionInfo.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CFileVersionInfo info;
    ParseVersionRecord(std::string_view(reinterpret_cast<const char*>(data), size), info);
    const std::string path = WriteFuzzFile("module", data, size);
    ReadFileVersionInfo(path.c_str(), info);
    return 0;
}
