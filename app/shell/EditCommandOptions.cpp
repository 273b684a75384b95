// The program-lifetime options of the abnormal-face and mesh commands.
#include "app/shell/EditCommandOptions.h"

#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "model/scan/ScanHeader.h"

namespace {

constexpr int COORD_SYS_CIRCUMFERENTIAL = 1;

} // namespace

tagDEL_ABNORMAL_OPT& AbnormalFacesOptions() {
    static tagDEL_ABNORMAL_OPT options = {1, 65, 1, 6, 1};
    return options;
}

tagPT2MESH_PARAM& PolyMeshOptions() {
    static tagPT2MESH_PARAM options = DEFAULT_PT2MESH_PARAM;
    return options;
}

BOOL CanExcludeEmptyData(C3DObjComplex* pObjects) {
    if (pObjects == nullptr || pObjects->GetSize() == 0)
        return FALSE;
    auto* plane = dynamic_cast<C3DRectObject*>(pObjects->GetAt(0));
    if (plane == nullptr)
        return FALSE;
    tagSCAN_HEADER& header = plane->m_header;
    RefreshWorkCoordSys(header);
    return header.nWorkCoordSys[0] != COORD_SYS_CIRCUMFERENTIAL &&
           header.nWorkCoordSys[1] != COORD_SYS_CIRCUMFERENTIAL && header.nAxisRotReso == 0;
}
