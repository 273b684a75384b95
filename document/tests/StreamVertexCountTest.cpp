// A vertex block's announced count only sizes the storage the vertices are
// read into: a count that is too small, too large or negative loads the same
// model as the true one, in both variants.
#include "document/tests/StreamTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Enough vertices that rows run past the first storage block when the count
// announces fewer, with a facet across every pair of neighbouring rows.
std::unique_ptr<C3DRectObject> LargePlane() {
    constexpr int SIDE = 70;
    auto plane = AddedPlane(SIDE, SIDE);
    for (int r = 0; r + 1 < SIDE; ++r) {
        CVertexArray& row = *plane->m_grid[r];
        CVertexArray& next = *plane->m_grid[r + 1];
        AddTestFacet(
            *plane, r,
            {&row.ElementAt(r), &row.ElementAt(r + 1), &next.ElementAt(r + 1), &next.ElementAt(r)});
    }
    return plane;
}

// The stream with the vertex count replaced.
std::string WithVertexCount(std::string bytes, BOOL binary, int32_t count) {
    if (binary) {
        const size_t at = bytes.find("{TRV") + 4; // the tag's bytes, low first
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>((static_cast<uint32_t>(count) >> (8 * i)) & 0xFF);
        return bytes;
    }
    const size_t start = bytes.find("Vertices{\r\n") + 11;
    const size_t end = bytes.find("\r\n", start);
    return bytes.replace(start, end - start, "\t\t" + std::to_string(count));
}

TEST(StreamVertexCount, WrongCountsLoadTheSameModel) {
    auto plane = LargePlane();
    const std::string expected = Describe(*plane);
    for (BOOL binary : {FALSE, TRUE}) {
        SaveOptions options;
        options.binary = binary;
        const std::string saved = SaveStream({plane.get()}, SampleSettings(), options);
        for (int32_t count : {0, 1, 4900, 2147483647, -5}) {
            ScanObjectList loaded;
            ScanStreamSettings settings;
            ASSERT_TRUE(LoadStream(WithVertexCount(saved, binary, count), loaded, settings).result)
                << "binary " << binary << " count " << count;
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(Describe(*loaded[0]), expected) << "binary " << binary << " count " << count;
        }
    }
}

} // namespace
