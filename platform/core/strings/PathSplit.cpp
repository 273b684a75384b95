/*
 * Cuts a path at its last '/' and the name at its last '.': "/a/b.tar.gz" gives folder "/a/", name
 * "b.tar" and extension ".gz", while ".profile" gives an empty name.
 */
#include "platform/core/strings/PathSplit.h"

#include <cstring>
#include <string_view>

namespace {

void CopyPart(std::string_view part, char* out, std::size_t size) {
    if (out == nullptr) {
        return;
    }
    // A longer part is cut to size - 1 bytes so the terminator fits: with size 3, "abc" is stored
    // as "ab".
    const std::size_t length = part.size() < size ? part.size() : size - 1;
    if (length > 0) {
        std::memcpy(out, part.data(), length);
    }
    out[length] = '\0';
}

} // namespace

void _splitpath(const char* path, char* drive, char* dir, char* fname, char* ext) {
    const std::string_view full = path != nullptr ? path : "";
    const std::size_t slash = full.find_last_of('/');
    const std::size_t nameStart = slash == std::string_view::npos ? 0 : slash + 1;
    const std::string_view name = full.substr(nameStart);
    const std::size_t dot = name.find_last_of('.');
    const std::size_t extStart = dot == std::string_view::npos ? name.size() : dot;
    CopyPart({}, drive, _MAX_DRIVE);
    CopyPart(full.substr(0, nameStart), dir, _MAX_DIR);
    CopyPart(name.substr(0, extStart), fname, _MAX_FNAME);
    CopyPart(name.substr(extStart), ext, _MAX_EXT);
}
