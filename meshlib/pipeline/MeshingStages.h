// The library's full set of meshing stages: the surface stages followed by
// refinement (smoothing onto the points and detail adaptation).
#pragma once

#include "meshlib/pipeline/SurfaceStages.h"

class CMeshingStages : public CSurfaceStages {
public:
    using CSurfaceStages::CSurfaceStages;
    void Refine(CPolyMesh& mesh, int nDetail, IMeshProgress& progress) override;
};
