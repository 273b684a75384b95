// Scan intake of the container: objects made from the driver's records at
// scan start, scan lines routed to the current object, the scan's end, and
// the machine defaults by model name.
#include "model/objects/ObjComplex.h"

#include "model/objects/ObjectNames.h"
#include "model/objects/RectObject.h"
#include "model/objects/ScanObjectFactory.h"
#include "model/scan/ScanLogIf.h"
#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// What a scan's objects are made of: their class and naming.
struct ScanObjectPlan {
    ScanObjectClass cls;
    const char* namePrefix;
    const char* groupPrefix; // null: no group
    bool nameByArea;         // numbered by area index, else by a running counter
};

// The class and names for the block's scan kind and the mode's coordinate
// systems and table axis; false when no class takes them.
bool PlanScanObjects(const tagSCANMODEINFO& mode, const tagSCAN_PARAM& param,
                     ScanObjectPlan* pPlan) {
    const int a = mode.CoordSys[0], b = mode.CoordSys[1];
    switch (param.nScanKind) {
    case 0:
        if (b == RECTANGULAR && (a == RECTANGULAR || a == PLANAR)) {
            if (mode.RotateAxis != 0) {
                *pPlan = {ScanObjectClass::Plane, NAME_SURFACE, GROUP_PLANE, true};
            } else {
                *pPlan = {ScanObjectClass::Plane, NAME_SURFACE, nullptr, false};
            }
            return true;
        }
        if ((a == ROTARY && b == RECTANGULAR) || (a == RECTANGULAR && b == ROTARY)) {
            *pPlan = {ScanObjectClass::Rotary, NAME_ROTARY, nullptr, false};
            return true;
        }
        return false;
    case 1:
        *pPlan = {ScanObjectClass::Line, NAME_LINE, GROUP_LINES, true};
        return true;
    case 2:
        *pPlan = {ScanObjectClass::Point, NAME_POINT, GROUP_POINTS, true};
        return true;
    default:
        return false;
    }
}

// The running counter and the group counter of a plan.
NameCounter& RunningCounter(ScanNameCounters& counters, ScanObjectClass cls) {
    return cls == ScanObjectClass::Rotary ? counters.rotary : counters.surface;
}

NameCounter& GroupCounter(ScanNameCounters& counters, ScanObjectClass cls) {
    switch (cls) {
    case ScanObjectClass::Line:
        return counters.lines;
    case ScanObjectClass::Point:
        return counters.points;
    default:
        return counters.plane;
    }
}

// An object keeps at most a box area: longer driver areas (with extra axis
// words after the corners) are cut to their box.
tagSCAN_AREA StoredArea(const tagSCAN_AREA& area) {
    tagSCAN_AREA stored{};
    const int32_t size = std::min<int32_t>(area.nSize, sizeof(tagSCAN_AREA));
    std::memcpy(&stored, &area, static_cast<size_t>(size));
    stored.nSize = size;
    return stored;
}

// Whether the first object of a scan into an empty document turns the view:
// a plane on a table turning about Y, or a rotary scan around axis A.
bool TurnsFirstScan(const tagSCANMODEINFO& mode, ScanObjectClass cls) {
    return (cls == ScanObjectClass::Plane && mode.RotateAxis == 2) ||
           (cls == ScanObjectClass::Rotary && mode.CoordSys[0] == ROTARY);
}

struct MachineDefaults {
    const char* name;
    int32_t hardClip[6];
};

constexpr int32_t MACHINE_RESOLUTION = 1016;
constexpr MachineDefaults MACHINES[] = {
    {"VEK-7", {0, 0, 400, 6069, 4069, 2000}},    {"VEK-8", {0, 0, 400, 6069, 4069, 2800}},
    {"VEK-70", {0, 0, 2800, 12192, 8128, 5200}}, {"TWM-55", {0, 0, 0, 6069, 4069, 2400}},
    {"TWM-60", {0, 0, 0, 8128, 6069, 2400}},     {"", {0, 0, 400, 6069, 4069, 2000}},
};

} // namespace

BOOL C3DObjComplex::CreateScanObjects(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam) {
    if (pParam == nullptr) {
        return FALSE;
    }
    return CreateScanObjects(pMode, pParam, pParam->nSize);
}

BOOL C3DObjComplex::CreateScanObjects(const tagSCANMODEINFO* pMode, const tagSCAN_PARAM* pParam,
                                      int nBlockBytes) {
    if (pMode == nullptr || pParam == nullptr) {
        return FALSE;
    }
    // A scan whose objects cannot all be made starts with none: objects left
    // waiting would be taken by the next scan.
    BOOL made = FALSE;
    try {
        made = MakeScanObjects(*pMode, *pParam, nBlockBytes);
    } catch (CException* e) {
        e->ReportError();
        e->Delete();
    }
    if (!made || m_pending.IsEmpty()) {
        DropPending();
        return FALSE;
    }
    StartFirstPending();
    return TRUE;
}

BOOL C3DObjComplex::MakeScanObjects(const tagSCANMODEINFO& mode, const tagSCAN_PARAM& param,
                                    int nBlockBytes) {
    ScanObjectPlan plan;
    if (!PlanScanObjects(mode, param, &plan)) {
        return FALSE;
    }
    const int32_t kind = IsEmpty() ? OBJECT_KIND_BASE : OBJECT_KIND_ADDED;
    // One group number for the whole scan; running names go on from the
    // highest in use.
    ScanNameCounters counters;
    counters.TakeHighestInUse(*this);
    const int group = plan.groupPrefix != nullptr
                          ? counters.Next(GroupCounter(counters, plan.cls), plan.groupPrefix)
                          : 0;
    // The areas are walked inside the bytes both the caller and the block's
    // own size word vouch for.
    const int bytes = std::min(nBlockBytes, param.nSize);
    if (bytes < static_cast<int>(sizeof(tagSCAN_PARAM))) {
        return FALSE;
    }
    std::vector<int32_t> words(static_cast<size_t>(bytes) / 4);
    std::memcpy(words.data(), &param, words.size() * 4);
    auto* bounded = reinterpret_cast<tagSCAN_PARAM*>(words.data());
    bounded->nSize = static_cast<int32_t>(words.size() * 4);

    // The objects in area order; they wait after those already waiting. The
    // areas are walked once, each from the end of the one before.
    std::vector<std::unique_ptr<C3DObject>> made;
    int32_t offset = static_cast<int32_t>(sizeof(tagSCAN_PARAM));
    for (int32_t i = 0; i < param.nAreas; ++i) {
        const tagSCAN_AREA* area = ScanParamAreaAtOffset(bounded, offset);
        if (area == nullptr) {
            break; // the block ends before the counted areas do
        }
        offset += area->nSize;
        std::unique_ptr<C3DObject> object(NewScanObject(plan.cls));
        if (object == nullptr) {
            return FALSE;
        }
        object->Reset();
        object->m_nKind = kind;
        char text[OBJECT_NAME_SIZE];
        FormatObjectName(text, plan.namePrefix,
                         plan.nameByArea
                             ? i + 1
                             : counters.Next(RunningCounter(counters, plan.cls), plan.namePrefix));
        object->SetName(text);
        if (plan.groupPrefix != nullptr) {
            FormatObjectName(text, plan.groupPrefix, group);
            object->SetGroupName(text);
        }
        object->SetScanInfo(&mode, &param);
        const tagSCAN_AREA stored = StoredArea(*area);
        object->SetAreaParam(&stored);
        if (IsEmpty() && m_pending.IsEmpty() && made.empty() && TurnsFirstScan(mode, plan.cls)) {
            m_objRot[0] += 90.0f;
        }
        made.push_back(std::move(object));
    }
    // The pending array holds the next object last.
    C3DObjArray waiting;
    for (auto it = made.rbegin(); it != made.rend(); ++it) {
        waiting.Add(it->get());
    }
    m_pending.InsertAt(0, &waiting);
    for (std::unique_ptr<C3DObject>& object : made) {
        object.release();
    }
    return TRUE;
}

C3DObject* C3DObjComplex::NextPending() const {
    return m_pending.IsEmpty() ? nullptr : m_pending[m_pending.GetSize() - 1];
}

void C3DObjComplex::StartFirstPending() {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        GetAt(i)->SetActive(FALSE, TRUE);
    }
    m_pScanShown = nullptr;
    StartNextPending(nullptr);
}

void C3DObjComplex::StartNextPending(C3DObject* pDone) {
    // Only the object that was current can be active among the top-level
    // objects: the others were made inactive at the scan's start or when
    // their successor started.
    if (pDone != nullptr) {
        pDone->SetActive(FALSE, FALSE);
    }
    m_pCurrent = NextPending();
    if (m_pCurrent != nullptr) {
        m_pCurrent->SetActive(TRUE, FALSE);
    }
    m_nRowsReceived = 0;
    m_startTime = std::time(nullptr);
}

C3DObject* C3DObjComplex::AddScanData(const tagSCAN_POINT* pPoints, int nBytes, BOOL* pObjectDone,
                                      BOOL bDropOff, IScanLog* pLog) {
    if (pObjectDone != nullptr) {
        *pObjectDone = FALSE;
    }
    C3DObject* object = m_pCurrent;
    if (object == nullptr || IsCurrentComplete()) {
        // No scan runs, or its last object has all its lines: it stays
        // current until the scan ends, and a further line has nowhere to go.
        return nullptr;
    }
    if (pPoints == nullptr || nBytes < 0) {
        nBytes = 0;
    }
    if (++m_nRowsReceived == 1) {
        Add(object);
        m_pending.RemoveAt(m_pending.GetSize() - 1);
        if (pLog != nullptr) {
            pLog->BeginObject(object);
        }
    }
    if (!object->AddScanData(pPoints, nBytes, bDropOff, pLog)) {
        // The object refused its line: it goes, and the scan goes on with
        // the next waiting object.
        DeleteObject(object);
        if (!m_pending.IsEmpty()) {
            StartNextPending(nullptr);
        }
        return nullptr;
    }
    if (!IsCurrentComplete()) {
        return object;
    }
    if (pObjectDone != nullptr) {
        *pObjectDone = TRUE;
    }
    object->m_nScanTime = static_cast<int32_t>(std::time(nullptr) - m_startTime);
    if (pLog != nullptr) {
        pLog->EndObject(object);
    }
    if (!m_pending.IsEmpty()) {
        StartNextPending(object);
    }
    return object;
}

BOOL C3DObjComplex::IsCurrentComplete() const {
    const tagSCAN_AREA* area = m_pCurrent != nullptr ? m_pCurrent->GetAreaParam() : nullptr;
    return area != nullptr && m_nRowsReceived > 0 && m_nRowsReceived == area->nLines;
}

int C3DObjComplex::EndScan(IScanLog* pLog) {
    if (m_pCurrent != nullptr) {
        // The current object may be complete (the scan's last one) or cut
        // short; only the latter still needs its end in the log.
        C3DObject* object = m_pCurrent;
        if (m_nRowsReceived > 0 && !IsCurrentComplete()) {
            object->m_nScanTime = static_cast<int32_t>(std::time(nullptr) - m_startTime);
            if (pLog != nullptr) {
                pLog->EndObject(object);
            }
        }
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            if (GetAt(i) == object && object->m_grid.IsEmpty()) {
                RemoveAt(i);
                delete object;
                break;
            }
        }
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        GetAt(i)->SetActive(TRUE, TRUE);
    }
    DropPending();
    return 1;
}

void C3DObjComplex::ApplyMachineDefaults() {
    if (m_pCurrent == nullptr) {
        return;
    }
    for (const MachineDefaults& machine : MACHINES) {
        if (std::strcmp(m_strMachineName, machine.name) != 0) {
            continue;
        }
        tagSCAN_HEADER& header = m_pCurrent->m_header;
        std::fill(std::begin(header.Resolution), std::end(header.Resolution), MACHINE_RESOLUTION);
        std::copy(std::begin(machine.hardClip), std::end(machine.hardClip), header.HardClip);
        return;
    }
}
