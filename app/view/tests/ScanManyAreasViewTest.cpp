// A scan of many areas, one object each, through the main view's scan
// messages into a document that holds an earlier scan: the plain live
// display follows every new area without building the whole display again
// and holds after the lines what a whole rebuild shows; the fast one fades
// the rows of every finished area and of all before it, never the running
// area's. With either display each area costs the same visits of buffers
// however many areas came before it. The scan ends with an object per area,
// shown, and an undo step.
#include "ViewTestSupport.h"

#include "app/shell/DriverCallbacks.h"
#include "model/tests/DisplayText.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/buffers/VertexBuffer.h"
#include "viewengine/buffers/VertexBufferCtrl.h"
#include "viewengine/engine/3DGLView.h"
#include "viewengine/engine/Device.h"
#include "viewengine/engine/IDevice.h"
#include "viewengine/engine/Records.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A buffer that counts how often it is visited: reads of its vertex array
// and of its material, writes of its material.
class CVisitCountingBuffer : public CGLViewVertexBuffer {
public:
    IGLViewVertexArray* GetVertexArray() override {
        ++s_nVisits;
        return CGLViewVertexBuffer::GetVertexArray();
    }
    void GetMaterial(tagGLVIEW_MATERIAL* out) override {
        ++s_nVisits;
        CGLViewVertexBuffer::GetMaterial(out);
    }
    void SetMaterial(const tagGLVIEW_MATERIAL* material) override {
        ++s_nVisits;
        CGLViewVertexBuffer::SetMaterial(material);
    }
    static long s_nVisits;
};

long CVisitCountingBuffer::s_nVisits = 0;

class CVisitCountingBufferCtrl : public CGLViewVertexBufferCtrl {
public:
    IGLViewVertexBuffer* CreateVertexBuffer() override { return new CVisitCountingBuffer(); }
};

class CVisitCountingDevice : public CGLViewDevice {
public:
    IGLViewVertexBufferCtrl* CreateVertexBufferCtrl() override {
        return new CVisitCountingBufferCtrl();
    }
};

// The main view with buffers that count their visits, counting the builds
// of its whole display.
class CCountingView : public CSkavoView {
public:
    static CView* Make() { return new CCountingView(); }
    IGLViewDevice* CreateDevice() override { return new CVisitCountingDevice(); }
    void BuildBuffers(IGLViewVertexBufferCtrl* buffers) override {
        ++s_nBuilds;
        CSkavoView::BuildBuffers(buffers);
    }
    static int s_nBuilds;
};

int CCountingView::s_nBuilds = 0;

constexpr int kEarlierAreas = 3;
constexpr int kAreas = 12;
constexpr int kAreaLines = 3;
constexpr int kPoints = 10;

class ScanManyAreasView : public ViewTest {
protected:
    void SetUp() override {
        ViewTest::SetUp();
        m_host.m_getDrvIf = [this](BOOL, BOOL) -> CSkavoBaseDrvIf* { return &m_drv; };
        m_newView = &CCountingView::Make;
        OpenProgram();
        // An earlier scan; the next one goes into the same document.
        m_drv.SetAreaLines(std::vector<int>(kEarlierAreas, kAreaLines), kPoints);
        ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
        Lines(kEarlierAreas * kAreaLines);
        ASSERT_EQ(Send(WM_SCANEND, 1), 0);
        Doc()->m_bNewDocOnScan = FALSE;
        m_drv.SetAreaLines(std::vector<int>(kAreas, kAreaLines), kPoints);
    }
    void Lines(int n) {
        for (int i = 0; i < n; ++i) {
            m_drv.QueueLine(kPoints);
            ASSERT_EQ(Send(WM_SCANLINE, kPoints), 0);
        }
    }
    IGLViewVertexBufferCtrl& Buffers() const { return *View()->GetDevice()->GetVertexBufferCtrl(); }
    void EndScan() {
        ASSERT_EQ(Send(WM_SCANEND, 1), 0);
        EXPECT_EQ(Doc()->GetObjectCount(), kEarlierAreas + kAreas);
        EXPECT_GE(Doc()->m_undo.GetCur(), 0) << "the scan can be undone";
        ExpectShowsExactlyTheDocument("after the scan");
    }

    CScriptedDrvIf m_drv;
};

TEST_F(ScanManyAreasView, PlainDisplayFollowsEveryAreaAsAWholeRebuildShowsIt) {
    m_host.m_pref.m_bDispDataFast = FALSE;
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    CCountingView::s_nBuilds = 0;
    Lines(kAreas * kAreaLines);
    EXPECT_EQ(CCountingView::s_nBuilds, 0) << "the whole display was built again";
    ASSERT_EQ(Doc()->GetObjectCount(), kEarlierAreas + kAreas);

    const std::string followed = DisplayText(Buffers());
    Doc()->UpdateAllViews(nullptr, GLVIEW_UPDATE_OBJECTS);
    ASSERT_EQ(CCountingView::s_nBuilds, 1);
    EXPECT_EQ(followed, DisplayText(Buffers()));
    // Every row of the finished objects as a polyline, the last object's
    // polygons.
    EXPECT_EQ(Buffers().GetCount(), (kEarlierAreas + kAreas - 1) * kAreaLines + 1);
    EndScan();
}

// The alpha of all five colours of the buffer's material, or -1 when they
// differ.
float MaterialAlpha(IGLViewVertexBuffer& buffer) {
    tagGLVIEW_MATERIAL material{};
    buffer.GetMaterial(&material);
    for (const float* rgba :
         {material.diffuse, material.specular, material.ambient, material.emission}) {
        if (rgba[3] != material.colour[3]) {
            return -1.0f;
        }
    }
    return material.colour[3];
}

TEST_F(ScanManyAreasView, FastDisplayFadesTheRowsOfEveryFinishedArea) {
    m_host.m_pref.m_bDispDataFast = TRUE;
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    CCountingView::s_nBuilds = 0;
    const int earlierRows = Buffers().GetCount();
    ASSERT_EQ(earlierRows, kEarlierAreas * kAreaLines);
    for (int a = 0; a < kAreas; ++a) {
        for (int r = 0; r < kAreaLines; ++r) {
            Lines(1);
            // A polyline a row; those of the finished areas faded, this one's
            // too after its last line, but for the row of that line while the
            // area stays current (the scan's last).
            const int rows = earlierRows + a * kAreaLines + r + 1;
            ASSERT_EQ(Buffers().GetCount(), rows) << "area " << a << " line " << r;
            const int running = r + 1 < kAreaLines ? r + 1 : a + 1 < kAreas ? 0 : 1;
            const int faded = rows - running;
            for (int b = 0; b < rows; ++b) {
                ASSERT_EQ(MaterialAlpha(*Buffers().Begin()[b]), b < faded ? 0.25f : 1.0f)
                    << "area " << a << " line " << r << " buffer " << b;
            }
        }
    }
    EXPECT_EQ(CCountingView::s_nBuilds, 0) << "the whole display was built again";
    EndScan();
}

class ScanManyAreasWork : public ScanManyAreasView, public ::testing::WithParamInterface<BOOL> {};

// The first area meets the earlier scan's buffers and the first fits of the
// view; every area after it (but the last, which no other follows) takes
// the same visits of buffers as the second.
TEST_P(ScanManyAreasWork, EachAreaVisitsAsManyBuffersHoweverManyCameBefore) {
    m_host.m_pref.m_bDispDataFast = GetParam();
    ASSERT_EQ(Send(WM_SCANBEGIN, 0), 0);
    std::vector<long> visits;
    for (int a = 0; a < kAreas; ++a) {
        const long before = CVisitCountingBuffer::s_nVisits;
        Lines(kAreaLines);
        visits.push_back(CVisitCountingBuffer::s_nVisits - before);
    }
    ASSERT_GT(visits[1], 0);
    for (int a = 2; a + 1 < kAreas; ++a) {
        EXPECT_EQ(visits[a], visits[1]) << "area " << a;
    }
    EndScan();
}

INSTANTIATE_TEST_SUITE_P(PlainAndFast, ScanManyAreasWork, ::testing::Values(FALSE, TRUE),
                         [](const ::testing::TestParamInfo<BOOL>& info) {
                             return info.param ? "Fast" : "Plain";
                         });

} // namespace
