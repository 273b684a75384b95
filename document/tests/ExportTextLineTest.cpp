#include "document/ExportTextLine.h"
#include "document/tests/MemoryStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Printf(const char* format, double value) {
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Values where rounding, sign, size or special cases matter, and random floats.
std::vector<float> Samples() {
    std::vector<float> values = {0.0f,
                                 -0.0f,
                                 1.0f,
                                 2.5f,
                                 -3.0f,
                                 0.0000005f,
                                 -0.0000005f,
                                 0.1f,
                                 123456.789f,
                                 1e-30f,
                                 FLT_MIN,
                                 FLT_MAX,
                                 -FLT_MAX,
                                 std::numeric_limits<float>::denorm_min(),
                                 std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity(),
                                 std::numeric_limits<float>::quiet_NaN()};
    std::mt19937 random(7);
    std::uniform_real_distribution<float> small(-1000.0f, 1000.0f);
    std::uniform_int_distribution<uint32_t> bits;
    for (int i = 0; i < 2000; ++i) {
        values.push_back(small(random));
        const float any = std::bit_cast<float>(bits(random));
        values.push_back(any);
    }
    return values;
}

TEST(ExportTextLine, NumbersMatchTheCFormats) {
    for (float value : Samples()) {
        MemoryWriter out;
        CExportTextLine line(*out.io().GetArchive());
        line.Fixed6(value).Text("|").Exponent6(value);
        line.Write();
        ASSERT_EQ(out.Bytes(), Printf("%.6f", value) + "|" + Printf("%e", value))
            << "bits " << std::bit_cast<uint32_t>(value);
    }
    for (int value : {0, 7, -1, 2147483647, -2147483647 - 1}) {
        MemoryWriter out;
        CExportTextLine line(*out.io().GetArchive());
        line.Int(value);
        line.Write();
        EXPECT_EQ(out.Bytes(), std::to_string(value));
    }
}

TEST(ExportTextLine, LongTextIsWrittenWholeAndInOrder) {
    MemoryWriter out;
    std::string expected;
    CExportTextLine line(*out.io().GetArchive());
    const std::string huge(5000, 'h');
    for (int i = 0; i < 300; ++i) {
        line.Text("v ").Fixed6(-FLT_MAX).Text(" ");
        expected += "v " + Printf("%.6f", -FLT_MAX) + " ";
        if (i % 100 == 0) {
            line.Text(huge);
            expected += huge;
        }
    }
    line.Write();
    EXPECT_EQ(out.Bytes(), expected);
}

} // namespace
