// Writing point exchange files and reading mesh exchange files in tests,
// byte by byte in little-endian order.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Appends values as raw host-order bytes. Point writes 36 bytes: three doubles for x, y and z,
// then an int32 flag and a double weight.
class ByteWriter {
public:
    void Int32(std::int32_t v) { Raw(&v, 4); }
    void Double(double v) { Raw(&v, 8); }
    void Point(double x, double y, double z, std::int32_t bWeighted = 0, double dWeight = 0.0) {
        Double(x);
        Double(y);
        Double(z);
        Int32(bWeighted);
        Double(dWeight);
    }
    const std::vector<unsigned char>& Bytes() const { return m_bytes; }
    // Resizing keeps the first nSize bytes when shrinking and pads with zero bytes when growing.
    void Truncate(size_t nSize) { m_bytes.resize(nSize); }
    void Save(const std::filesystem::path& path) const {
        // The trunc flag replaces any file already at the path.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(m_bytes.data()),
                  static_cast<std::streamsize>(m_bytes.size()));
    }

private:
    void Raw(const void* p, size_t n) {
        // Test hosts are little-endian, like the file format.
        const auto* b = static_cast<const unsigned char*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    std::vector<unsigned char> m_bytes;
};

// A point exchange file of one block: nRings rings of nPerRing points on a
// sphere.
inline ByteWriter SpherePointFile(const double centre[3], double radius, int nRings, int nPerRing) {
    ByteWriter w;
    w.Int32(1);
    // The point count goes right after the leading 1. For example, 4 rings of 8 points give 32.
    w.Int32(nRings * nPerRing);
    for (int r = 0; r < nRings; ++r) {
        // The half-ring offset keeps rings off the poles. With 4 rings, theta is pi/8, 3pi/8,
        // 5pi/8 and 7pi/8.
        const double theta = M_PI * (r + 0.5) / nRings;
        for (int s = 0; s < nPerRing; ++s) {
            const double phi = 2.0 * M_PI * s / nPerRing;
            w.Point(centre[0] + radius * std::sin(theta) * std::cos(phi),
                    centre[1] + radius * std::sin(theta) * std::sin(phi),
                    centre[2] + radius * std::cos(theta));
        }
    }
    return w;
}

struct ReadMesh {
    std::vector<double> aCoords;          // 3 per vertex
    std::vector<std::vector<int>> aFaces; // corner indices
    bool bComplete = false;               // every byte used, nothing missing
};

// The format reads in this order: an int32 vertex count, 3 * nV doubles, an int32 face count, and
// for each face an int32 corner count followed by that many int32 indices. On a short read it
// returns what was parsed so far, with bComplete false.
inline ReadMesh ReadMeshExchange(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    ReadMesh mesh;
    size_t pos = 0;
    // Checks the remaining length before copying, so a cut-off file ends parsing instead of
    // reading past the buffer.
    auto take = [&](void* p, size_t n) {
        if (pos + n > bytes.size())
            return false;
        std::memcpy(p, bytes.data() + pos, n);
        pos += n;
        return true;
    };
    std::int32_t nV = 0, nF = 0;
    if (!take(&nV, 4))
        return mesh;
    for (std::int32_t i = 0; i < 3 * nV; ++i) {
        double d = 0;
        if (!take(&d, 8))
            return mesh;
        mesh.aCoords.push_back(d);
    }
    if (!take(&nF, 4))
        return mesh;
    for (std::int32_t f = 0; f < nF; ++f) {
        std::int32_t n = 0;
        if (!take(&n, 4))
            return mesh;
        std::vector<int> corners(static_cast<size_t>(n));
        for (int& c : corners) {
            std::int32_t v = 0;
            if (!take(&v, 4))
                return mesh;
            c = v;
        }
        mesh.aFaces.push_back(corners);
    }
    // Trailing bytes after the last face also leave bComplete false.
    mesh.bComplete = pos == bytes.size();
    return mesh;
}

// A fresh temporary folder for one test, removed afterwards.
class TempFolder {
public:
    // Retries with a new counter value until create_directory reports a newly made folder, so an
    // existing folder is never reused.
    TempFolder() {
        const auto base = std::filesystem::temp_directory_path();
        for (int i = 0;; ++i) {
            m_path = base / ("meshlib_test_" + std::to_string(std::random_device{}()) + "_" +
                             std::to_string(i));
            if (std::filesystem::create_directory(m_path))
                break;
        }
    }
    // Deletes the folder together with every file the test wrote into it.
    ~TempFolder() { std::filesystem::remove_all(m_path); }
    std::filesystem::path File(const char* name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};
