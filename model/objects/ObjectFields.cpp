#include "model/objects/ObjectFields.h"

#include "model/files/ArchiveIO.h"

#include <cstring>

std::array<float, MATERIAL_FLOATS> MaterialFloats(const tagGLVIEW_MATERIAL& m) {
    std::array<float, MATERIAL_FLOATS> out{};
    static_assert(sizeof(tagGLVIEW_MATERIAL) == sizeof(out));
    std::memcpy(out.data(), &m, sizeof(out));
    return out;
}

tagGLVIEW_MATERIAL MaterialFromFloats(const std::array<float, MATERIAL_FLOATS>& floats) {
    tagGLVIEW_MATERIAL m;
    std::memcpy(&m, floats.data(), sizeof(m));
    return m;
}

namespace {

// The longest prefix of at most limit bytes that does not end inside a UTF-8 character.
size_t CutAtCharacter(const char* text, size_t length, size_t limit) {
    if (length <= limit) {
        return length;
    }
    size_t cut = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return cut;
}

} // namespace

void CopyObjectName(char (&field)[32], const char* name) {
    const size_t length = name != nullptr ? std::strlen(name) : 0;
    const size_t n = CutAtCharacter(name, length, sizeof(field) - 1);
    if (n > 0) {
        std::memcpy(field, name, n);
    }
    std::memset(field + n, 0, sizeof(field) - n);
}

void WriteObjectName(CArchive& ar, const char (&field)[32]) {
    const size_t n = strnlen(field, sizeof(field) - 1);
    for (size_t i = 0; i < n; ++i) {
        ArchiveWriteByte(ar, static_cast<BYTE>(field[i]));
    }
    ArchiveWriteByte(ar, 0);
}

void ReadObjectName(CArchive& ar, char (&field)[32]) {
    char read[sizeof(field) + 1] = {}; // the bytes kept and the first one dropped
    size_t n = 0;
    bool cut = false;
    for (BYTE b = ArchiveReadByte(ar); b != 0; b = ArchiveReadByte(ar)) {
        if (n < sizeof(field) - 1) {
            read[n++] = static_cast<char>(b);
        } else if (!cut) {
            read[n] = static_cast<char>(b);
            cut = true;
        }
    }
    const size_t keep = cut ? CutAtCharacter(read, n + 1, n) : n;
    std::memset(field, 0, sizeof(field));
    std::memcpy(field, read, keep);
}
