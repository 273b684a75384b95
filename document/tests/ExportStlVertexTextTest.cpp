#include "document/export/ExportStlVertexText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

std::string Printf(const VECTORF& p) {
    char text[200];
    std::snprintf(text, sizeof text, "%e %e %e", p.x, p.y, p.z);
    return text;
}

// Positions met again and again, far more than the remembered ones, so that
// they push one another out; some differ from another only in one
// coordinate, or only in the sign of zero.
TEST(ExportStlVertexText, GivesEachPositionsOwnTextWhateverCameBefore) {
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-500.0f, 500.0f);
    std::vector<VECTORF> pool;
    for (int i = 0; i < 20000; ++i) {
        const VECTORF p(coordinate(random), coordinate(random), coordinate(random));
        pool.push_back(p);
        pool.push_back(VECTORF(p.x, p.y, -p.z));
    }
    pool.push_back(VECTORF(0.0f, 0.0f, 0.0f));
    pool.push_back(VECTORF(0.0f, -0.0f, 0.0f));
    std::uniform_int_distribution<size_t> pick(0, pool.size() - 1);
    CExportStlVertexText text;
    for (int i = 0; i < 200000; ++i) {
        const VECTORF& p = pool[i % 3 == 0 ? pool.size() - 1 - i % 2 : pick(random)];
        ASSERT_EQ(std::string(text.Of(p)), Printf(p)) << "lookup " << i;
    }
}

} // namespace
