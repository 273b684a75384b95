#include "meshlib/pipeline/MeshEngine.h"

#include "meshlib/files/MeshExchangeFile.h"
#include "meshlib/files/PointExchangeReader.h"
#include "meshlib/pipeline/ExceptionReport.h"
#include "meshlib/pipeline/TestMeshes.h"

#include <algorithm>
#include <utility>

namespace {

// True when the points span a box of non-zero extent along at least two
// axes. A box flat along one axis is a flat scan, which gives a sheet; points
// on one line or at one place enclose no surface.
bool SpansASurface(const std::vector<tagMESH_POINT>& aPoints) {
    VECTORF vMin(aPoints[0].x, aPoints[0].y, aPoints[0].z);
    VECTORF vMax = vMin;
    for (const tagMESH_POINT& p : aPoints) {
        vMin = {std::min(vMin.x, p.x), std::min(vMin.y, p.y), std::min(vMin.z, p.z)};
        vMax = {std::max(vMax.x, p.x), std::max(vMax.y, p.y), std::max(vMax.z, p.z)};
    }
    const VECTORF extent = vMax - vMin;
    return !TolIsZero(extent.x) + !TolIsZero(extent.y) + !TolIsZero(extent.z) >= 2;
}

// Runs an action when the scope ends, on every way out.
template <typename Action> class ScopeExit {
public:
    explicit ScopeExit(Action action) : m_action(std::move(action)) {}
    ~ScopeExit() { m_action(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    Action m_action;
};

} // namespace

CMeshEngine::CMeshEngine(std::unique_ptr<IMeshStages> pStages, ProgressFactory makeProgress)
    : m_pStages(std::move(pStages)), m_makeProgress(std::move(makeProgress)) {}

CMeshEngine::~CMeshEngine() = default;

int CMeshEngine::Load(LPCTSTR pszPath) {
    try {
        ReadPointExchangeFile(pszPath, m_aPoints);
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
    return m_aPoints.empty() ? 0 : 1;
}

int CMeshEngine::GetPolyMesh(LPCTSTR pszPath, const tagPT2MESH_PARAM& param) {
    // The pipeline consumes the points (voxelizing moves them) and builds a
    // new mesh: nothing of this command is left for a next one.
    ScopeExit consumePoints([this] { m_aPoints.clear(); });
    if (m_aPoints.empty() || m_pStages == nullptr || !SpansASurface(m_aPoints))
        return 0;
    m_mesh.Clear();
    m_pProgress = m_makeProgress();
    m_pProgress->Create();
    // Taking the window down enables the caller's main window again.
    ScopeExit destroyWindow([this] { m_pProgress->DestroyWindow(); });
    try {
        RunPipeline(pszPath, param);
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
    return 1;
}

void CMeshEngine::RunPipeline(LPCTSTR pszPath, const tagPT2MESH_PARAM& param) {
    IMeshProgress& progress = *m_pProgress;
    const VECTORF origin =
        m_pStages->Voxelize(m_aPoints, param.nGapSize, param.nOpenSides, progress);
    {
        ScopeExit freeLattice([this] { m_pStages->FreeLattice(); });
        m_pStages->BuildLattice();
        m_pStages->BuildSurface(m_mesh, param.bMakeSolid, progress);
    }
    m_pStages->Refine(m_mesh, param.nDetail, progress);
    m_pStages->FreeGrid();
    m_mesh.Translate(origin);
    WriteMeshExchangeFile(pszPath, m_mesh);
}

int CMeshEngine::Test(int nFlag, LPCTSTR pszPath) {
    if (nFlag != 0)
        return 0;
    MergeTestMeshes(m_mesh);
    WriteMeshExchangeFile(pszPath, m_mesh);
    return 1;
}
