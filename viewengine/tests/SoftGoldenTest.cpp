// Render modes 0 to 4 of one small scene against golden images made by this
// project (viewengine/tests/data/soft_mode<N>.bmp). Run with
// SKAVO_UPDATE_GOLDEN=1 to write the images again after a deliberate change.
#include "SoftSceneFixture.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads the directory from SKAVO_TEST_DATA_DIR and falls back to the current directory, so mode 2
// with the variable unset gives "./soft_mode2.bmp".
std::string GoldenPath(int mode) {
    const char* dir = std::getenv("SKAVO_TEST_DATA_DIR");
    return std::string(dir != nullptr ? dir : ".") + "/soft_mode" + std::to_string(mode) + ".bmp";
}

// Reads the whole file as raw bytes; a missing file yields an empty vector, so the comparison
// fails instead of throwing.
std::vector<BYTE> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<BYTE>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SoftGoldenTest : public SoftEngineTest {
protected:
    // Overlapping front faces, one face turned away, a half transparent face,
    // a closed polyline, segments and points.
    void BuildScene() {
        AddSquare(-15, 5, 20, 0, kRed);
        AddBuffer(GLVIEW_PRIM_POLYGONS, {{-10, -30, 20}, {30, -30, 20}, {10, 20, 20}}, kBlue,
                  {{0, 1, 2}});
        AddSquare(30, 30, 12, 30, kGreen, true);
        // AddBuffer has just set alpha to 1, so lowering it afterwards makes only this square half
        // transparent.
        AddSquare(-25, -25, 15, 40, RGB(255, 255, 0))->GetMaterialPtr()->diffuse[3] = 0.5f;
        AddBuffer(GLVIEW_PRIM_POLYLINES, {At(5, 5), At(94, 5), At(94, 94)}, RGB(0, 128, 0),
                  {{0, 1, 2}}, TRUE);
        AddBuffer(GLVIEW_PRIM_SEGMENTS, {At(60, 70), At(90, 90), At(60, 90), At(90, 70)},
                  RGB(128, 0, 128));
        AddBuffer(GLVIEW_PRIM_POINTS, {At(10, 50), At(20, 50), At(30, 50)}, RGB(0, 0, 128))
            ->SetLineWidthAndPointSize(1, 4);
    }

    std::vector<BYTE> Image() {
        CVirtualDC window;
        const RECT rect{0, 0, 99, 99};
        window.Create(&reference, &rect);
        Engine()->Present(&window, nullptr, nullptr, nullptr, nullptr, nullptr);
        void* block = nullptr;
        // Snapshot hands back a byte block and its size; the bytes are copied out before the block
        // is released with delete[].
        const int size = Engine()->Snapshot(&reference, &block);
        std::vector<BYTE> bytes(static_cast<BYTE*>(block), static_cast<BYTE*>(block) + size);
        delete[] static_cast<BYTE*>(block);
        return bytes;
    }
};

TEST_F(SoftGoldenTest, RenderModesMatchTheirGoldenImages) {
    BuildScene();
    const bool update = std::getenv("SKAVO_UPDATE_GOLDEN") != nullptr;
    // Covers each render mode from points to shaded with culling, which is modes 0 to 4.
    for (int mode = GLVIEW_RENDER_POINTS; mode <= GLVIEW_RENDER_SHADED_CULL; ++mode) {
        // Transparency is on and quick drawing off, over a light to darker grey background.
        ASSERT_EQ(Render(mode, TRUE, FALSE, RGB(224, 224, 224), RGB(160, 160, 160)), 0);
        const std::vector<BYTE> image = Image();
        // Expects a 54-byte header plus 99 rows of 300 bytes: 99 pixels at 3 bytes is 297, padded
        // to a multiple of 4.
        ASSERT_EQ(image.size(), 54u + 300u * 99u) << mode;
        if (update) {
            // In update mode the image is written and not compared.
            std::ofstream(GoldenPath(mode), std::ios::binary)
                .write(reinterpret_cast<const char*>(image.data()),
                       static_cast<std::streamsize>(image.size()));
            continue;
        }
        const std::vector<BYTE> golden = ReadFile(GoldenPath(mode));
        // Compares byte for byte, so any single pixel change fails the mode.
        EXPECT_TRUE(golden == image)
            << "render mode " << mode << " differs from " << GoldenPath(mode);
    }
}

} // namespace
