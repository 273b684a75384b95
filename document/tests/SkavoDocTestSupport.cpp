/*
 * Implements the document test helpers: a folder made unique by mkdtemp and removed with its
 * contents on destruction, whole-file byte reading and writing, and reading a little-endian 32-bit
 * word.
 */
#include "document/tests/SkavoDocTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

CDocTestFolder::CDocTestFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "skavo-doc-XXXXXX").string();
    // If mkdtemp fails, m_path stays empty.
    if (mkdtemp(pattern.data()) != nullptr)
        m_path = pattern;
}

CDocTestFolder::~CDocTestFolder() {
    std::error_code ignored;
    // The error_code overload reports failures instead of throwing from the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

int32_t WordAt(const std::string& bytes, size_t offset) {
    uint32_t value = 0;
    // Walks from the highest byte down, shifting each in: bytes 01 00 00 00 give 1. bytes.at
    // throws std::out_of_range if fewer than four bytes follow offset.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<unsigned char>(bytes.at(offset + i));
    return static_cast<int32_t>(value);
}
