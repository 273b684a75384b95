// The meshing library's engine: keeps the loaded points between Load and
// GetPolyMesh, runs the meshing pipeline and writes the mesh exchange file.
// Every operation may throw the framework's exceptions; the exports catch
// them.
#pragma once

#include "contracts/meshlib/Pt2MeshParam.h"
#include "meshlib/files/MeshPoint.h"
#include "meshlib/pipeline/MeshProgressDialog.h"
#include "meshlib/pipeline/MeshStages.h"
#include "meshlib/polymesh/PolyMesh.h"
#include "platform/core/Types.h"

#include <functional>
#include <memory>
#include <vector>

class CMeshEngine {
public:
    using ProgressFactory = std::function<std::unique_ptr<IMeshProgressDialog>()>;

    // pStages may be null when the library is built without meshing stages;
    // GetPolyMesh then makes no mesh.
    CMeshEngine(std::unique_ptr<IMeshStages> pStages, ProgressFactory makeProgress);
    virtual ~CMeshEngine();
    CMeshEngine(const CMeshEngine&) = delete;
    CMeshEngine& operator=(const CMeshEngine&) = delete;

    // Appends the points of a point exchange file to the store. File errors
    // are reported here; 1 when the store holds a point afterwards.
    int Load(LPCTSTR pszPath);
    // Runs the pipeline on the loaded points and writes the mesh exchange
    // file: 1 when written; 0 without points, after a cancel, or after a
    // reported error. The points are used up either way.
    int GetPolyMesh(LPCTSTR pszPath, const tagPT2MESH_PARAM& param);
    // Writes the built-in test meshes when nFlag is 0 (then 1); else 0.
    int Test(int nFlag, LPCTSTR pszPath);

    std::vector<tagMESH_POINT> m_aPoints;
    std::unique_ptr<IMeshStages> m_pStages; // holds the voxel grid
    CPolyMesh m_mesh;
    std::unique_ptr<IMeshProgressDialog> m_pProgress;

private:
    void RunPipeline(LPCTSTR pszPath, const tagPT2MESH_PARAM& param);

    ProgressFactory m_makeProgress;
};
