// Builds binary scan-data streams word by word for the tests, independent of
// the stream writer: tags from their four characters, little-endian words,
// doubles and floats.
#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

class BinaryBuilder {
public:
    // The identification and variant lines and the zero byte.
    static BinaryBuilder WithPrefix() {
        BinaryBuilder b;
        b.m_bytes = std::string("Mestiv VZ Corporation Skavo Document\r\nBINARY\r\n") + '\0';
        return b;
    }
    // A tag of four characters.
    BinaryBuilder& Tag(const char* text) {
        for (int i = 3; i >= 0; --i)
            m_bytes += text[i];
        return *this;
    }
    BinaryBuilder& Words(std::initializer_list<int32_t> values) {
        for (int32_t v : values) {
            for (int i = 0; i < 4; ++i)
                m_bytes += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
        }
        return *this;
    }
    BinaryBuilder& Doubles(std::initializer_list<double> values) {
        for (double v : values)
            Raw(&v, 8);
        return *this;
    }
    BinaryBuilder& Floats(std::initializer_list<float> values) {
        for (float v : values)
            Raw(&v, 4);
        return *this;
    }
    BinaryBuilder& Bytes(const std::string& bytes) {
        m_bytes += bytes;
        return *this;
    }
    // The mark, version and a header with only the given colour.
    BinaryBuilder& StartOfVersion(int32_t version) {
        return Bytes("IIII").Tag("VERS").Words({version});
    }
    const std::string& Get() const { return m_bytes; }

private:
    void Raw(const void* p, size_t n) { m_bytes.append(static_cast<const char*>(p), n); }
    std::string m_bytes;
};
