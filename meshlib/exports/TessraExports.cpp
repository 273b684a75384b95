// The four exports of the meshing library. Each runs its body inside the
// library's exception boundary: whatever goes wrong is reported and gives 0.
// Each definition matches its prototype in contracts/meshlib/MeshLibExports.h.
#include "contracts/meshlib/MeshLibExports.h"
#include "contracts/meshlib/Pt2MeshParam.h"
#include "meshlib/gui/TessraApp.h"
#include "meshlib/pipeline/ExceptionReport.h"
#include "meshlib/pipeline/TessraVersion.h"

#define TESSRA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// The application object and its engine exist from the library's load to its
// unload.
[[maybe_unused]] const CTessraApp& g_theApp = AfxGetTessraApp();

} // namespace

TESSRA_EXPORT int GetDLLVersion() {
    return RunExportBody([] { return GetTessraVersionNumber(); });
}

TESSRA_EXPORT int Load(const char* pszPath) {
    return RunExportBody([pszPath] { return AfxGetTessraApp().Engine().Load(pszPath); });
}

TESSRA_EXPORT int GetPolyMesh(const char* pszPath, const tagPT2MESH_PARAM* pParam) {
    return RunExportBody([pszPath, pParam] {
        return pParam == nullptr ? 0 : AfxGetTessraApp().Engine().GetPolyMesh(pszPath, *pParam);
    });
}

TESSRA_EXPORT int Test(int nFlag, const char* pszPath) {
    return RunExportBody(
        [nFlag, pszPath] { return AfxGetTessraApp().Engine().Test(nFlag, pszPath); });
}
