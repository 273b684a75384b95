// The eye, NDC and pixel bounds of vertex buffers, found through their box
// trees, against a pass over every vertex in buffer order (the reference
// below): the same values bit for bit and the same extreme vertices, for
// scan-like grids, clouds around and behind the eye, ties, several buffers,
// appended and moved vertices and changed model matrices, under random
// cameras; and zoom to fit yields the camera the reference passes yield.
#include "FakeEngine.h"

#include "platform/geometry/3DTransform.h"
#include "platform/geometry/Matrix4.h"
#include "platform/geometry/ZeroTest.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/Constants.h"
#include "viewengine/screen/ScreenCtrl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

// Extend over every vertex in order: strictly better values replace, the
// first vertex seeds the values when reset.
template <class T, class ValueOf, class OnExtreme>
void FullPass(CGLViewVertexBuffer* b, int axes, T* min, T* max, BOOL reset, ValueOf valueOf,
              OnExtreme onExtreme) {
    T v[3];
    int first = 0;
    // With reset, the first vertex seeds both min and max on every axis and is reported as each
    // extreme. Without reset, the caller's values are extended.
    if (reset) {
        valueOf(b->VertexAt(0), v);
        for (int a = 0; a < axes; ++a) {
            min[a] = max[a] = v[a];
            onExtreme(0, a, false);
            onExtreme(0, a, true);
        }
        first = 1;
    }
    for (int i = first; i < b->GetVertexCount(); ++i) {
        valueOf(b->VertexAt(i), v);
        for (int a = 0; a < axes; ++a) {
            // Strict comparisons keep the first of equal vertices as the extreme. A NaN fails both
            // tests, so it stays only when it seeded the values.
            if (v[a] < min[a]) {
                min[a] = v[a];
                onExtreme(i, a, false);
            }
            if (v[a] > max[a]) {
                max[a] = v[a];
                onExtreme(i, a, true);
            }
        }
    }
}

// A buffer counts only when it is visible, pickable, and has at least one vertex.
bool Answers(IGLViewVertexBuffer* b) {
    return b->IsVisible() && b->IsPickable() && b->GetVertexArray() != nullptr &&
           b->GetVertexArray()->GetCount() > 0;
}

// A buffer control whose eye, NDC and pixel bounds are reference passes over
// the buffers of another control (which keeps owning them).
class CFullPassCtrl : public CGLViewVertexBufferCtrl {
public:
    explicit CFullPassCtrl(CGLViewVertexBufferCtrl& owner) {
        for (IGLViewVertexBuffer** b = owner.Begin(); b != owner.End(); ++b) {
            GetList()->Add(*b);
        }
    }
    // Empties the list, so the shared buffers are left to the owning control.
    ~CFullPassCtrl() override { GetList()->RemoveAll(); }

    // Pending model matrices are applied before any transformed position is read. The first buffer
    // that answers gets reset TRUE and later ones FALSE, so the result chains over buffers in list
    // order. The return value says whether any buffer answered.
    template <class Query> BOOL Each(Query query) {
        BOOL any = FALSE;
        for (IGLViewVertexBuffer** b = Begin(); b != End(); ++b) {
            if (Answers(*b)) {
                (*b)->ApplyModelMatrixIfDirty();
                query(static_cast<CGLViewVertexBuffer*>(*b), any ? FALSE : TRUE);
                any = TRUE;
            }
        }
        return any;
    }

    BOOL GetEyeBounds(C3DTransform* t, float min[3], float max[3]) override {
        return Each([&](CGLViewVertexBuffer* b, BOOL reset) {
            FullPass<float>(
                b, 3, min, max, reset,
                [&](CGLViewVertex* v, float out[3]) {
                    // Eye coordinates are the view matrix applied to the position after the
                    // buffer's model matrix.
                    TransformPoint(t->GetViewMatrix(), v->GetTransformed(), out);
                },
                [](int, int, bool) {});
        });
    }
    BOOL GetNDCBounds(C3DTransform* t, int, float min[3], float max[3], float atMinX[3],
                      float atMaxX[3], float atMinY[3], float atMaxY[3]) override {
        // Row 0 holds the x extremes and row 1 the y extremes. z has no extreme points, hence the
        // axis < 2 test below, and null outputs are skipped.
        float* extremes[2][2] = {{atMinX, atMaxX}, {atMinY, atMaxY}};
        return Each([&](CGLViewVertexBuffer* b, BOOL reset) {
            FullPass<float>(
                b, 3, min, max, reset,
                [&](CGLViewVertex* v, float out[3]) {
                    t->WorldToNDC(v->GetTransformed(), out, nullptr);
                },
                [&](int i, int axis, bool isMax) {
                    if (axis < 2 && extremes[axis][isMax] != nullptr) {
                        // The extreme point copied is the vertex's transformed position, not its
                        // NDC.
                        Copy3(extremes[axis][isMax], b->VertexAt(i)->GetTransformed());
                    }
                });
        });
    }
    BOOL GetPixelBounds(C3DTransform* t, int, POINT* min, POINT* max) override {
        // The pass works on LONG pairs. For each buffer after the first, they are loaded from the
        // previous answer, so the bounds chain across buffers.
        LONG lo[2], hi[2];
        const BOOL any = Each([&](CGLViewVertexBuffer* b, BOOL reset) {
            if (!reset) {
                lo[0] = min->x, lo[1] = min->y, hi[0] = max->x, hi[1] = max->y;
            }
            FullPass<LONG>(
                b, 2, lo, hi, reset,
                [&](CGLViewVertex* v, LONG out[2]) {
                    float ndc[3];
                    t->WorldToNDC(v->GetTransformed(), ndc, nullptr);
                    POINT p;
                    t->NDCToPixel(ndc, &p);
                    out[0] = p.x, out[1] = p.y;
                },
                [](int, int, bool) {});
            *min = POINT{lo[0], lo[1]};
            *max = POINT{hi[0], hi[1]};
        });
        return any;
    }
};

// Compares raw bits, so 0 and -0 count as different, and NaNs with equal bits count as equal,
// unlike ==.
bool SameBits(const float* a, const float* b, int n) {
    return std::memcmp(a, b, sizeof(float) * static_cast<size_t>(n)) == 0;
}

struct BoundsScene {
    CFakeEngine engine;
    CGLViewScreenCtrl screens;
    CGLViewVertexBufferCtrl buffers;
    // The fixed seed makes every run build the same scenes and cameras.
    std::mt19937 rng{12345};

    BoundsScene() { screens.Initialize(nullptr, GLVIEW_ENGINE_SOFT, &engine); }

    float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // Answers a number from 0 to n - 1.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    CGLViewVertexBuffer* NewBuffer() {
        auto* b = static_cast<CGLViewVertexBuffer*>(buffers.CreateBuffer(GLVIEW_PRIM_POINTS, 0, 0));
        buffers.Insert(b, nullptr);
        return b;
    }

    // Appends points as a running scan does: Grow, then SetVertex.
    static void Append(CGLViewVertexBuffer* b, const std::vector<float>& xyz) {
        const int first = b->GetVertexCount();
        const int n = static_cast<int>(xyz.size() / 3);
        b->Grow(first + n, 0);
        for (int i = 0; i < n; ++i) {
            b->SetVertex(first + i, &xyz[3 * static_cast<size_t>(i)], nullptr);
        }
    }

    // Rows of a scan: x along the row, y the row, z a few levels (many ties).
    std::vector<float> ScanRows(int firstRow, int rows, int perRow) {
        std::vector<float> xyz;
        for (int r = firstRow; r < firstRow + rows; ++r) {
            for (int i = 0; i < perRow; ++i) {
                // For example, row 2, i = 3 gives (30, 20, 405), since z = 400 + (3 + 2) % 7.
                xyz.insert(xyz.end(), {10.0f * static_cast<float>(i), 10.0f * static_cast<float>(r),
                                       400.0f + static_cast<float>((i + r) % 7)});
            }
        }
        return xyz;
    }

    std::vector<float> Cloud(int n, float reach) {
        std::vector<float> xyz;
        for (int i = 0; i < 3 * n; ++i) {
            xyz.push_back(Uniform(-reach, reach));
        }
        return xyz;
    }

    // Points from a few values per axis, signed zeros among them: ties everywhere.
    std::vector<float> Ties(int n) {
        // -0 and 0 pass neither < nor > against each other but differ in bits, so keeping the
        // wrong vertex shows up in SameBits.
        const float values[] = {-1.0f, -0.0f, 0.0f, 1.0f, 2.0f};
        std::vector<float> xyz;
        for (int i = 0; i < 3 * n; ++i) {
            xyz.push_back(values[Pick(5)]);
        }
        return xyz;
    }

    // A random camera framing the box [-reach, reach]^3, sometimes from inside it.
    C3DTransform* RandomCamera(float reach) {
        // Widths run from 1 to 1200 and heights from 1 to 900.
        const RECT rect{0, 0, 1 + Pick(1200), 1 + Pick(900)};
        screens.SetViewport(&rect);
        const float min[3] = {-reach, -reach, -reach}, max[3] = {reach, reach, reach};
        // The camera is fitted first. Random angles, projection and a zoom from 0.3 to 4 then move
        // it, so the box may lie off screen, behind the eye or around it.
        screens.FitCamera(&rect, min, max);
        C3DTransform* t = screens.GetScreen(0)->GetTransform();
        const float angles[3] = {Uniform(-180, 180), Uniform(-180, 180), Uniform(-180, 180)};
        t->SetAngles(angles);
        // Projection is 0 or 1, one of two modes.
        t->GetCamera()->projection = Pick(2);
        t->UpdateFromAngles();
        t->Zoom(Uniform(0.3f, 4.0f));
        return t;
    }

    void RandomModelMatrix(CGLViewVertexBuffer* b) {
        float m[16];
        MakeRotationY(m, Uniform(-3, 3));
        float r[16];
        MakeRotationX(r, Uniform(-3, 3));
        MultiplyMatrix(m, r);
        // Elements 12 to 14 take a random offset of up to 50 on each axis.
        m[12] = Uniform(-50, 50), m[13] = Uniform(-50, 50), m[14] = Uniform(-50, 50);
        b->SetModelMatrix(m);
    }

    // Under random cameras the fast bounds equal the reference passes; odd
    // trials frame `nearReach`, even ones `farReach`.
    void ExpectUnderRandomCameras(int trials, float nearReach, float farReach) {
        for (int trial = 0; trial < trials; ++trial) {
            // Odd trials use nearReach; even ones, including trial 0, use farReach.
            ExpectBoundsAsFullPass(RandomCamera(trial % 2 ? nearReach : farReach));
        }
    }

    // The fast bounds of the control equal the reference passes exactly.
    void ExpectBoundsAsFullPass(C3DTransform* t) {
        CFullPassCtrl reference(buffers);
        float a[6], b[6];
        float fast[4][3], full[4][3];
        // Both arrays start with the same bytes, so an extreme point that neither query writes
        // still compares equal, and one written by only one query differs.
        std::memset(fast, 0x7f, sizeof(fast));
        std::memset(full, 0x7f, sizeof(full));
        const BOOL f1 = buffers.GetNDCBounds(t, 0, a, a + 3, fast[0], fast[1], fast[2], fast[3]);
        const BOOL r1 = reference.GetNDCBounds(t, 0, b, b + 3, full[0], full[1], full[2], full[3]);
        // Both must agree on whether any buffer answered. With none, nothing else is compared.
        ASSERT_EQ(f1, r1);
        if (!f1) {
            return;
        }
        EXPECT_TRUE(SameBits(a, b, 6)) << "NDC bounds";
        EXPECT_TRUE(SameBits(&fast[0][0], &full[0][0], 12)) << "NDC extreme points";
        float ndc[6];
        // Keeps the reference NDC bounds, because b is reused for the eye bounds.
        std::memcpy(ndc, b, sizeof(ndc));
        ASSERT_TRUE(buffers.GetEyeBounds(t, a, a + 3));
        ASSERT_TRUE(reference.GetEyeBounds(t, b, b + 3));
        EXPECT_TRUE(SameBits(a, b, 6)) << "eye bounds";
        POINT pa[2], pb[2];
        ASSERT_TRUE(buffers.GetPixelBounds(t, 0, &pa[0], &pa[1]));
        ASSERT_TRUE(reference.GetPixelBounds(t, 0, &pb[0], &pb[1]));
        // The two pixel corners are compared byte for byte.
        EXPECT_EQ(std::memcmp(pa, pb, sizeof(pa)), 0) << "pixel bounds";
        ExpectBufferByBufferAsFullPass(t, reference, ndc, full);
    }

    // The buffers' own queries chained in order (the first with reset) equal
    // the reference too; full holds the reference's NDC extreme points.
    void ExpectBufferByBufferAsFullPass(C3DTransform* t, CFullPassCtrl& reference, const float* ndc,
                                        float full[4][3]) {
        float a[6], e[6], eye[6];
        float got[4][3];
        std::memset(got, 0x7f, sizeof(got));
        POINT p[2], q[2];
        ASSERT_TRUE(reference.GetEyeBounds(t, eye, eye + 3));
        ASSERT_TRUE(reference.GetPixelBounds(t, 0, &q[0], &q[1]));
        BOOL reset = TRUE;
        for (IGLViewVertexBuffer** it = buffers.Begin(); it != buffers.End(); ++it) {
            // Each buffer extends the outputs of the buffers before it. reset stays TRUE until the
            // first buffer that answers, so buffers before it do not seed the values.
            const BOOL answered =
                (*it)->GetNDCBounds(t, 0, a, a + 3, got[0], got[1], got[2], got[3], reset);
            ASSERT_EQ((*it)->GetEyeBounds(t, e, e + 3, reset), answered);
            ASSERT_EQ((*it)->GetPixelBounds(t, 0, &p[0], &p[1], reset), answered);
            reset = reset && !answered;
        }
        // After the loop, a, e, p and got hold the result chained over every buffer.
        EXPECT_TRUE(SameBits(a, ndc, 6)) << "NDC bounds, buffer by buffer";
        EXPECT_TRUE(SameBits(&got[0][0], &full[0][0], 12)) << "NDC extremes, buffer by buffer";
        EXPECT_TRUE(SameBits(e, eye, 6)) << "eye bounds, buffer by buffer";
        EXPECT_EQ(std::memcmp(p, q, sizeof(p)), 0) << "pixel bounds, buffer by buffer";
    }

    // Zoom to fit through the fast bounds and through the reference passes
    // yields the same transform state, bit for bit.
    void ExpectSameFit(const int margins[2]) {
        IGLViewScreen* screen = screens.GetScreen(0);
        C3DTransform* t = screen->GetTransform();
        // The transform state is saved as raw bytes, four per DWORD.
        unsigned char start[4 * C3DTRANSFORM_STATE_DWORDS];
        t->SaveState(start);
        CFullPassCtrl reference(buffers);
        screen->ZoomToFit(&reference, margins);
        unsigned char expected[4 * C3DTRANSFORM_STATE_DWORDS];
        t->SaveState(expected);
        float view[16], proj[16];
        std::memcpy(view, t->GetViewMatrix(), sizeof(view));
        std::memcpy(proj, t->GetProjectionMatrix(), sizeof(proj));
        // Restores the start state, so both fits begin from the same camera.
        t->RestoreState(start);
        screen->ZoomToFit(&buffers, margins);
        unsigned char got[4 * C3DTRANSFORM_STATE_DWORDS];
        t->SaveState(got);
        EXPECT_EQ(std::memcmp(got, expected, sizeof(got)), 0) << "camera state";
        EXPECT_TRUE(SameBits(t->GetViewMatrix(), view, 16));
        EXPECT_TRUE(SameBits(t->GetProjectionMatrix(), proj, 16));
    }
};

TEST(BoundsSearch, ScanGridGrowingLineByLine) {
    BoundsScene s;
    CGLViewVertexBuffer* b = s.NewBuffer();
    for (int row = 0; row < 120; row += 3) {
        // Adds 3 rows of 300 points per step, 40 steps in all, and checks after each growth under
        // a new camera.
        BoundsScene::Append(b, s.ScanRows(row, 3, 300));
        s.ExpectBoundsAsFullPass(s.RandomCamera(1500.0f));
    }
}

TEST(BoundsSearch, CloudsAroundAndBehindTheEye) {
    BoundsScene s;
    CGLViewVertexBuffer* b = s.NewBuffer();
    BoundsScene::Append(b, s.Cloud(20000, 100.0f));
    s.ExpectUnderRandomCameras(60, 20.0f, 150.0f); // the small reach puts the eye inside
}

TEST(BoundsSearch, TiesAndSignedZerosKeepTheFirstVertex) {
    BoundsScene s;
    CGLViewVertexBuffer* b = s.NewBuffer();
    BoundsScene::Append(b, s.Ties(5000));
    s.ExpectUnderRandomCameras(40, 3.0f, 3.0f);
}

// Views along the axes: whole columns of vertices share one NDC value, and the
// first of them in buffer order must be the extreme point.
TEST(BoundsSearch, AxisAlignedViewsKeepTheFirstOfEqualVertices) {
    BoundsScene s;
    CGLViewVertexBuffer* grid = s.NewBuffer();
    BoundsScene::Append(grid, s.ScanRows(0, 40, 200));
    // A second buffer of ties, so the chaining across buffers is exercised.
    BoundsScene::Append(s.NewBuffer(), s.Ties(3000));
    for (int trial = 0; trial < 48; ++trial) {
        // Two of every three trials frame a reach of 2500; the third frames 2.
        C3DTransform* t = s.RandomCamera(trial % 3 ? 2500.0f : 2.0f);
        // x and y angles step through multiples of 90 degrees and z takes 0 or 180, giving 16 x
        // and y pairs.
        const float angles[3] = {90.0f * static_cast<float>(trial % 4),
                                 90.0f * static_cast<float>(trial / 4 % 4),
                                 trial % 2 ? 0.0f : 180.0f};
        t->SetAngles(angles);
        t->UpdateFromAngles();
        s.ExpectBoundsAsFullPass(t);
    }
}

TEST(BoundsSearch, SeveralBuffersHiddenOnesLeftOut) {
    BoundsScene s;
    for (int k = 0; k < 4; ++k) {
        BoundsScene::Append(s.NewBuffer(), k % 2 ? s.Cloud(3000, 50.0f) : s.Ties(2000));
    }
    CGLViewVertexBuffer* hidden = s.NewBuffer();
    BoundsScene::Append(hidden, s.Cloud(100, 1000.0f));
    // The hidden buffer lies far outside the others, so counting it would change every bound.
    hidden->SetVisible(FALSE);
    s.ExpectUnderRandomCameras(30, 60.0f, 60.0f);
}

TEST(BoundsSearch, MovedVerticesAndModelMatrices) {
    BoundsScene s;
    CGLViewVertexBuffer* b = s.NewBuffer();
    BoundsScene::Append(b, s.Cloud(8000, 50.0f));
    for (int trial = 0; trial < 40; ++trial) {
        C3DTransform* t = s.RandomCamera(120.0f);
        s.ExpectBoundsAsFullPass(t);
        // Each trial changes the buffer in one of four ways and checks again, so the fast bounds
        // must follow the change.
        switch (trial % 4) {
        case 0: { // one vertex far out, through the buffer's matrix
            const float far[3] = {s.Uniform(-500, 500), s.Uniform(-500, 500), 300.0f};
            b->VertexAt(s.Pick(b->GetVertexCount()))->SetWorldPosition(far);
            break;
        }
        case 1: {
            // Moves one vertex by up to 400 along y.
            const float delta[3] = {0.0f, s.Uniform(-400, 400), 0.0f};
            b->VertexAt(s.Pick(b->GetVertexCount()))->MoveBy(delta);
            break;
        }
        case 2:
            s.RandomModelMatrix(b);
            break;
        default:
            // Appends 700 more points over a wider reach.
            BoundsScene::Append(b, s.Cloud(700, 80.0f));
            break;
        }
        s.ExpectBoundsAsFullPass(t);
    }
}

TEST(BoundsSearch, NonFiniteVerticesAnswerAsThePass) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (int where : {0, 1, 777}) {
        BoundsScene s;
        CGLViewVertexBuffer* b = s.NewBuffer();
        std::vector<float> xyz = s.Cloud(2000, 30.0f);
        // Puts a NaN in the x of vertex 0, 1 or 777. Vertex 0 is the one that seeds the values
        // under reset.
        xyz[3 * static_cast<size_t>(where)] = nan;
        // An infinite y at vertex 1500 and a negative infinite z at vertex 1600.
        xyz[3 * 1500 + 1] = inf;
        xyz[3 * 1600 + 2] = -inf;
        BoundsScene::Append(b, xyz);
        s.ExpectUnderRandomCameras(10, 40.0f, 40.0f);
    }
}

TEST(BoundsSearch, ZoomToFitYieldsTheCameraOfTheFullPasses) {
    BoundsScene s;
    CGLViewVertexBuffer* grid = s.NewBuffer();
    CGLViewVertexBuffer* cloud = s.NewBuffer();
    BoundsScene::Append(cloud, s.Cloud(500, 300.0f));
    const int margins[2] = {12, 8};
    for (int row = 0; row < 60; row += 2) {
        BoundsScene::Append(grid, s.ScanRows(row, 2, 250));
        s.RandomCamera(800.0f);
        // Rows 2, 6, 10 and so on use the margins; rows 0, 4, 8 and so on pass null.
        s.ExpectSameFit(row % 4 ? margins : nullptr);
        // Rows 0, 10, 20 and so on give the cloud a new model matrix before the next fit.
        if (row % 10 == 0) {
            s.RandomModelMatrix(cloud);
        }
    }
}

} // namespace
