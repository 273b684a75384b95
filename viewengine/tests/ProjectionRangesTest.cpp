// The projection of large buffers, which runs in ranges on the worker pool:
// every vertex of every visible buffer gets the NDC and pixel the transform
// gives it one by one, bit for bit (a scan-like grid, a random cloud with
// vertices behind the eye and NaN and infinite positions), after camera,
// viewport and projection changes and after growth; hidden buffers are left
// alone; and a buffer hears of changed pixels exactly when one changed.
#include "platform/core/threads/ParallelRanges.h"
#include "platform/geometry/3DTransform.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/screen/IScreen.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Large enough to be split into ranges when the pool has workers.
constexpr int GRID_SIDE = 400;
constexpr int CLOUD_SIZE = 150000;

// A buffer that counts the calls telling it that pixels changed.
class CCountingBuffer : public CGLViewVertexBuffer {
public:
    void PixelsChanged() override {
        ++pixelsChanged;
        CGLViewVertexBuffer::PixelsChanged();
    }
    int pixelsChanged = 0;
};

CCountingBuffer* AddBuffer(CGLViewVertexBufferCtrl& ctrl, const std::vector<float>& points) {
    auto* b = new CCountingBuffer;
    const int n = static_cast<int>(points.size() / 3);
    b->Create(GLVIEW_PRIM_POINTS, n, 0);
    for (int i = 0; i < n; ++i) {
        b->SetVertex(i, &points[3 * static_cast<size_t>(i)], nullptr);
    }
    ctrl.Insert(b, nullptr);
    return b;
}

// A plane scan's rows: side x side points on a gently waving surface.
std::vector<float> ScanGrid(int side, int firstRow, int rows) {
    std::vector<float> points;
    for (int j = firstRow; j < firstRow + rows; ++j) {
        for (int i = 0; i < side; ++i) {
            points.insert(points.end(),
                          {i * 0.1f, j * 0.1f, 2.0f * std::sin(i * 0.01f) * std::cos(j * 0.01f)});
        }
    }
    return points;
}

// Points all around the scene, many behind the eye, some far away, and a
// few NaN and infinite coordinates.
std::vector<float> RandomCloud(int count) {
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> near(-200.0f, 200.0f);
    std::uniform_real_distribution<float> far(-1e7f, 1e7f);
    const float odd[] = {std::numeric_limits<float>::quiet_NaN(),
                         std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity(), 0.0f};
    std::vector<float> points;
    for (int i = 0; i < count; ++i) {
        for (int c = 0; c < 3; ++c) {
            float v = i % 7 == 0 ? far(random) : near(random);
            if (i % 997 == c) {
                v = odd[(i / 997) % 4];
            }
            points.push_back(v);
        }
    }
    return points;
}

bool SameFloat(float a, float b) {
    return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Every vertex's caches are what the transform gives it one by one.
void ExpectProjectedOneByOne(CGLViewVertexBuffer* b, C3DTransform* t) {
    int wrong = 0;
    for (int i = 0; i < b->GetVertexCount() && wrong < 5; ++i) {
        CGLViewVertex* v = b->VertexAt(i);
        float ndc[3];
        t->WorldToNDC(v->GetTransformed(), ndc, nullptr);
        POINT pixel{};
        t->NDCToPixel(ndc, &pixel);
        const float* cached = v->GetNDC(0);
        const POINT& cachedPixel = v->Pixel();
        if (!SameFloat(cached[0], ndc[0]) || !SameFloat(cached[1], ndc[1]) ||
            !SameFloat(cached[2], ndc[2]) || cachedPixel.x != pixel.x || cachedPixel.y != pixel.y) {
            ADD_FAILURE() << "vertex " << i << " of " << b->GetVertexCount() << ": ndc "
                          << cached[0] << " " << cached[1] << " " << cached[2] << " (expected "
                          << ndc[0] << " " << ndc[1] << " " << ndc[2] << "), pixel "
                          << cachedPixel.x << "," << cachedPixel.y << " (expected " << pixel.x
                          << "," << pixel.y << ")";
            ++wrong;
        }
    }
}

// The NDC and pixel caches of a buffer, to see whether they were touched.
struct Caches {
    std::vector<float> ndc;
    std::vector<POINT> pixels;

    explicit Caches(CGLViewVertexBuffer* b) {
        for (int i = 0; i < b->GetVertexCount(); ++i) {
            const float* n = b->VertexAt(i)->GetNDC(0);
            ndc.insert(ndc.end(), n, n + 3);
            pixels.push_back(b->VertexAt(i)->Pixel());
        }
    }
    bool operator==(const Caches& o) const {
        if (pixels.size() != o.pixels.size() || ndc.size() != o.ndc.size()) {
            return false;
        }
        for (size_t i = 0; i < pixels.size(); ++i) {
            if (pixels[i].x != o.pixels[i].x || pixels[i].y != o.pixels[i].y) {
                return false;
            }
        }
        for (size_t i = 0; i < ndc.size(); ++i) {
            if (!SameFloat(ndc[i], o.ndc[i])) {
                return false;
            }
        }
        return true;
    }
};

// One screen of 1280 x 960 whose camera is fitted to the buffer.
C3DTransform* FitScreen(CGLViewScreenCtrl& screens, CGLViewVertexBuffer* b) {
    screens.Initialize(nullptr, GLVIEW_ENGINE_SOFT, nullptr);
    const RECT rect{0, 0, 1279, 959};
    screens.SetViewport(&rect);
    float min[3], max[3];
    b->GetTransformedBounds(min, max, TRUE);
    screens.FitCamera(&rect, min, max);
    return screens.GetScreen(0)->GetTransform();
}

// A scan grid, a random cloud, a small buffer (projected inline) and a
// hidden one, in a screen of 1280 x 960 fitted to the grid.
struct ProjectionScene {
    CGLViewVertexBufferCtrl buffers;
    CGLViewScreenCtrl screens;
    CCountingBuffer* grid = nullptr;
    CCountingBuffer* cloud = nullptr;
    CCountingBuffer* small = nullptr;
    CCountingBuffer* hidden = nullptr;
    C3DTransform* t = nullptr;

    ProjectionScene() {
        grid = AddBuffer(buffers, ScanGrid(GRID_SIDE, 0, GRID_SIDE));
        cloud = AddBuffer(buffers, RandomCloud(CLOUD_SIZE));
        small = AddBuffer(buffers, ScanGrid(30, 0, 30));
        hidden = AddBuffer(buffers, ScanGrid(GRID_SIDE, 0, GRID_SIDE / 2));
        t = FitScreen(screens, grid);
        Project(FALSE);
        hidden->SetVisible(FALSE);
    }

    void Project(BOOL force) {
        buffers.ApplyModelMatrices();
        screens.ProjectBuffers(&buffers, force);
    }
    void Turn(float angleY) {
        const float angles[3] = {30.0f, angleY, 10.0f};
        t->SetAngles(angles);
        t->UpdateFromAngles();
    }
    void ExpectAllVisibleProjected() {
        for (CCountingBuffer* b : {grid, cloud, small}) {
            ExpectProjectedOneByOne(b, t);
        }
    }
    void ResetCounts() {
        for (CCountingBuffer* b : {grid, cloud, small, hidden}) {
            b->pixelsChanged = 0;
        }
    }
};

TEST(ProjectionRanges, LargeBuffersAreSplitWhenThePoolHasWorkers) {
    const CParallelRanges& pool = CParallelRanges::Shared();
    if (pool.GetWorkerCount() == 0) {
        GTEST_SKIP() << "one processor: every projection runs inline";
    }
    EXPECT_GT(pool.RangeCount(GRID_SIDE * GRID_SIDE, size_t{1} << 15), 1);
}

TEST(ProjectionRanges, EveryVisibleVertexAsProjectedOneByOne) {
    ProjectionScene s;
    s.ExpectAllVisibleProjected();
    // The camera turned (a projection change), orthographic and perspective.
    for (int projection : {0, 1}) {
        s.t->GetCamera()->projection = projection;
        s.Turn(projection == 0 ? 15.0f : -25.0f);
        const Caches hiddenBefore(s.hidden);
        s.Project(FALSE);
        s.ExpectAllVisibleProjected();
        EXPECT_TRUE(Caches(s.hidden) == hiddenBefore) << "a hidden buffer is not projected";
    }
}

TEST(ProjectionRanges, ViewportChangeMovesThePixelsOnly) {
    ProjectionScene s;
    const Caches before(s.grid);
    RECT& viewport = s.t->GetCamera()->viewport;
    viewport.left += 37;
    viewport.right += 37;
    viewport.top -= 11;
    viewport.bottom -= 11;
    s.t->SetViewportChanged(TRUE);
    s.Project(FALSE);
    s.ExpectAllVisibleProjected();
    const Caches after(s.grid);
    EXPECT_EQ(after.ndc, before.ndc);
    EXPECT_EQ(after.pixels[0].x, before.pixels[0].x + 37);
    EXPECT_EQ(after.pixels[0].y, before.pixels[0].y - 11);
}

TEST(ProjectionRanges, GrownVerticesAreProjectedAndTheOthersKept) {
    ProjectionScene s;
    const int before = s.grid->GetVertexCount();
    const std::vector<float> rows = ScanGrid(GRID_SIDE, GRID_SIDE, 200);
    const int added = static_cast<int>(rows.size() / 3);
    s.grid->Grow(before + added, 0);
    for (int i = 0; i < added; ++i) {
        s.grid->SetVertex(before + i, &rows[3 * static_cast<size_t>(i)], nullptr);
    }
    s.Project(FALSE);
    ExpectProjectedOneByOne(s.grid, s.t);
}

TEST(ProjectionRanges, OwnersHearOfChangedPixelsOnceAndOnlyThen) {
    ProjectionScene s;
    // The same camera again: no pixel changes, so no buffer hears of any.
    s.ResetCounts();
    s.Project(TRUE);
    for (CCountingBuffer* b : {s.grid, s.cloud, s.small, s.hidden}) {
        EXPECT_EQ(b->pixelsChanged, 0);
    }
    // A turn changes pixels in every visible buffer: each hears it once.
    s.Turn(20.0f);
    s.Project(FALSE);
    for (CCountingBuffer* b : {s.grid, s.cloud, s.small}) {
        EXPECT_EQ(b->pixelsChanged, 1);
    }
    EXPECT_EQ(s.hidden->pixelsChanged, 0);
}

TEST(ProjectionRanges, VerticesOfAnotherOwnerTellTheirOwn) {
    CGLViewVertexBufferCtrl buffers;
    CCountingBuffer* b = AddBuffer(buffers, ScanGrid(GRID_SIDE, 0, GRID_SIDE));
    CCountingBuffer other;
    const int n = b->GetVertexCount();
    // The vertices of one range and a scattered few belong to another owner.
    for (int i = n - 1000; i < n; ++i) {
        b->VertexAt(i)->SetOwner(&other);
    }
    for (int i = 5; i < n; i += 10007) {
        b->VertexAt(i)->SetOwner(&other);
    }
    CGLViewScreenCtrl screens;
    FitScreen(screens, b);
    buffers.ApplyModelMatrices();
    screens.ProjectBuffers(&buffers, TRUE);
    EXPECT_EQ(b->pixelsChanged, 1);
    EXPECT_EQ(other.pixelsChanged, 1);
}

} // namespace
