#include "document/export/ExportTextLine.h"
#include "document/tests/MemoryStream.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/MemFile.h"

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
    // Exact halfway cases: k/128 ends in 5 at the seventh decimal, and odd
    // multiples of five from 10^7 up end in 5 at the eighth digit.
    for (int k = 1; k < 1000; k += 2) {
        values.push_back(static_cast<float>(k) / 128.0f);
        values.push_back(static_cast<float>(10000000 + 10 * k + 5));
    }
    // Every binary exponent with its smallest, middle, largest and a random
    // mantissa: subnormals, each decimal exponent, the end of the range.
    for (uint32_t field = 0; field < 255; ++field) {
        for (uint32_t mantissa : {0u, 1u, 0x400000u, 0x7FFFFFu, bits(random) & 0x7FFFFFu})
            values.push_back(std::bit_cast<float>(field << 23 | mantissa));
    }
    // Powers of ten and their neighbours, where the exponent changes or the
    // rounding carries into a new digit (9.9999995 -> 1.000000e+01).
    for (int exponent = -45; exponent <= 38; ++exponent) {
        const float power = std::pow(10.0f, static_cast<float>(exponent));
        for (float value : {power, std::nextafter(power, 0.0f), std::nextafter(power, FLT_MAX)})
            values.insert(values.end(), {value, -value});
    }
    // Either side of 2^43, where fixed notation changes its arithmetic.
    const float fixedLimit = 8796093022208.0f;
    values.insert(values.end(), {fixedLimit, std::nextafter(fixedLimit, 0.0f), 16777215.0f});
    return values;
}

TEST(ExportTextLine, NumbersMatchTheCFormats) {
    for (float value : Samples()) {
        MemoryWriter out;
        CExportTextLine line(*out.io().GetArchive());
        line.Fixed6(value).Text("|").Exponent6(value);
        ASSERT_EQ(out.Bytes(), Printf("%.6f", value) + "|" + Printf("%e", value))
            << "bits " << std::bit_cast<uint32_t>(value);
    }
    for (int value : {0, 7, -1, 2147483647, -2147483647 - 1}) {
        MemoryWriter out;
        CExportTextLine line(*out.io().GetArchive());
        line.Int(value);
        EXPECT_EQ(out.Bytes(), std::to_string(value));
    }
}

// Numbers and text go whole and in order through an archive whose buffer is
// smaller than some of them leave room for.
TEST(ExportTextLine, SmallArchiveBufferKeepsEverything) {
    CMemFile file;
    std::string expected;
    {
        CArchive archive(&file, CArchive::store, 128);
        CExportTextLine line(archive);
        for (float value : Samples()) {
            line.Fixed6(value).Text(",").Exponent6(value).Text(";");
            expected += Printf("%.6f", value) + "," + Printf("%e", value) + ";";
        }
        archive.Close();
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()),
                          static_cast<size_t>(file.GetLength())),
              expected);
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
    EXPECT_EQ(out.Bytes(), expected);
}

} // namespace
