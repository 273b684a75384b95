#include "meshlib/pipeline/TessraVersion.h"

namespace {

// The library's file version 1.0.0.0, most significant word (major, minor).
constexpr DWORD kFileVersionMS = MAKELONG(0, 1);

} // namespace

int VersionNumberOf(DWORD dwFileVersionMS) {
    return HIWORD(dwFileVersionMS) * 100 + LOWORD(dwFileVersionMS);
}

int GetTessraVersionNumber() {
    return VersionNumberOf(kFileVersionMS);
}
