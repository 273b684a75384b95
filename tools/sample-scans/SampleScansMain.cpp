// sample-scans: makes the sample scans shipped in samples/ with the project's
// own code. The real family-VEK driver library (libVEKDrv.so beside this
// program) scans the simulated machines of tools/vek-sim over a
// pseudo-terminal; its callbacks reach a hidden window that hands every scan
// to the document as the program's main view does; the meshing library
// (libTessra.so) builds the polygon mesh; the document's own project writer
// saves the files:
//   plane-scan.vkj    a plane scan of the VEK-0 machine with a rescan of its
//                     middle, kept under it as its sub-scan
//   rotary-scan.vkj   a rotary scan of the VEK-0R machine (turntable axis)
//                     with a rescan of part of it, a scan of its own
//   meshed-scan.vkj   a plane scan with the polygon mesh built from it
// The areas are small so that each file stays at a few tens of KB.
//
//   build/<config>/bin/sample-scans <output folder>
#include "app/rescan/ScanAreaParamArray2D.h"
#include "app/shell/DriverCallbacks.h"
#include "document/DocumentHost.h"
#include "document/DrvIfScanDriver.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "document/testing/TestDocumentHost.h"
#include "drvclient/VEKDrvIf.h"
#include "model/files/PolyMeshHandOver.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/system/Module.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "tools/sample-scans/ScanSink.h"
#include "tools/vek-sim/VekSimulator.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr DWORD SCAN_TIMEOUT_MS = 300000;

// The document's services: default preferences and the driver of the scan
// running now.

// The first area of a mode, made a small box: columns x rows points at the
// given pitches from (x1, y1).
struct AreaChoice {
    int x1, y1;
    int pitchX, pitchY;
    int columns, rows;
};

bool ShrinkFirstArea(std::vector<char>& block, const AreaChoice& choice) {
    auto* param = reinterpret_cast<tagSCAN_PARAM*>(block.data());
    if (param->nAreas < 1 || block.size() < sizeof(tagSCAN_PARAM) + sizeof(tagSCAN_AREA))
        return false;
    auto* area = reinterpret_cast<tagSCAN_AREA*>(block.data() + sizeof(tagSCAN_PARAM));
    param->nAreas = 1;
    param->nSize = static_cast<int32_t>(sizeof(tagSCAN_PARAM)) + area->nSize;
    area->nPitchX = choice.pitchX;
    area->nPitchY = choice.pitchY;
    area->bDraft = 0;
    area->x1 = choice.x1;
    area->y1 = choice.y1;
    area->x2 = choice.x1 + (choice.columns - 1) * choice.pitchX;
    area->y2 = choice.y1 + (choice.rows - 1) * choice.pitchY;
    return true;
}

// A part of an object of the document to scan again, picked as the view
// picks it: a box in the mode's steps (the object's depth range and pitch);
// cut to the object and kept under it when it is a plane surface (the pick
// tool's boxes), as it is for the rotary kinds, which name no object.
struct RescanChoice {
    C3DObject* pObject;
    bool bUnderObject;
    int x1, y1, x2, y2;
};

// The driver's block of the mode made the area of the choice.
bool SetAreaChoice(CVEKDrvIf& drvIf, int mode, const AreaChoice& choice) {
    const int size = drvIf.GetScanParam(mode, nullptr, 0);
    std::vector<char> block(static_cast<size_t>(size > 0 ? size : 0));
    if (size <= 0 ||
        !drvIf.GetScanParam(mode, reinterpret_cast<tagSCAN_PARAM*>(block.data()),
                            static_cast<unsigned>(size)) ||
        !ShrinkFirstArea(block, choice)) {
        std::fprintf(stderr, "sample-scans: mode %d has no area\n", mode);
        return false;
    }
    drvIf.SetScanParam(mode, reinterpret_cast<const tagSCAN_PARAM*>(block.data()));
    return true;
}

// The driver's block of the mode made the picked box of a rescan, as the
// Scan command sends it: the document's areas are given back to the driver
// first, the box is merged with them into the mode's block, and the scan
// goes into the open document.
bool SetRescanChoice(CSkavoDoc& doc, CVEKDrvIf& drvIf, int mode, const RescanChoice& rescan,
                     CScanAreaParamArray2D& picked) {
    CDrvIfScanDriver driver(&drvIf);
    doc.SendScanAreasToDriver(&driver);
    picked.Rebuild(driver);
    const tagSCAN_AREA* own = rescan.pObject->GetAreaParam();
    const int corners[6] = {rescan.x1, rescan.y1, own->z1, rescan.x2, rescan.y2, own->z2};
    const int pitch[2] = {own->nPitchX, own->nPitchY};
    picked.AddArea(mode, corners, 2, 0, pitch, rescan.bUnderObject ? rescan.pObject : nullptr,
                   rescan.bUnderObject ? TRUE : FALSE);
    if (!picked.MergeAndSend(0, mode, driver)) {
        std::fprintf(stderr, "sample-scans: the rescan box lies outside its object\n");
        return false;
    }
    doc.m_bNewDocOnScan = FALSE;
    return true;
}

// One scan of the simulated machine into the document, of the area of the
// choice or, for a rescan, of the picked box; false (and why, on stderr)
// when it did not complete.
bool Scan(CSkavoDoc& doc, CTestDocumentHost& host, const char* firmware, int mode,
          const AreaChoice& choice, const RescanChoice* rescan = nullptr) {
    VekSimConfig config;
    config.firmware = firmware;
    CVekSimulator sim(config);
    if (!sim.Start()) {
        std::fprintf(stderr, "sample-scans: the simulator did not start\n");
        return false;
    }
    try {
        CVEKDrvIf drvIf(FolderOfPath(GetProgramFilePath()).c_str());
        drvIf.SelectIOPort(sim.SlavePath().c_str());
        drvIf.SetMeasureSI(1);
        const tagDRV_CALLBACKS callbacks = MakeDriverCallbacks();
        if (!drvIf.InitSkavo(&callbacks)) {
            std::fprintf(stderr, "sample-scans: the driver did not start on %s\n", firmware);
            return false;
        }
        CScanAreaParamArray2D picked;
        if (!(rescan != nullptr ? SetRescanChoice(doc, drvIf, mode, *rescan, picked)
                                : SetAreaChoice(drvIf, mode, choice))) {
            return false;
        }
        CScanSink sink(doc, drvIf);
        sink.m_onScanning = [&host](BOOL bScanning) { host.m_bScanning = bScanning; };
        sink.m_pAreas = picked.FindMode(mode);
        if (!sink.Create())
            return false;
        host.m_pDrvIf = &drvIf;
        SetDriverCallbackTarget(sink.m_hWnd);
        drvIf.DoScanning(mode, nullptr);
        const bool ended = PumpMessagesUntil([&sink] { return sink.m_bEnded; }, SCAN_TIMEOUT_MS);
        SetDriverCallbackTarget(nullptr);
        host.m_pDrvIf = nullptr;
        sink.DestroyWindow();
        CDrvIfScanDriver driver(&drvIf);
        picked.RestoreParam(driver);
        if (!ended || !sink.m_bSucceeded) {
            std::fprintf(stderr, "sample-scans: the scan on %s did not finish (%d lines)\n",
                         firmware, sink.m_nLines);
            return false;
        }
        std::printf("%s: %d lines\n", firmware, sink.m_nLines);
        return true;
    } catch (CQ3DIDrvIf::Q3DIDRVIF_INIT_ERROR) {
        std::fprintf(stderr, "sample-scans: libVEKDrv.so is not beside the program\n");
        return false;
    }
}

// A rescan of a box of the document's first object.
bool Rescan(CSkavoDoc& doc, CTestDocumentHost& host, const char* firmware, int mode,
            RescanChoice rescan) {
    if (doc.GetObjectCount() < 1)
        return false;
    rescan.pObject = doc.m_pObjects->GetAt(0);
    return Scan(doc, host, firmware, mode, AreaChoice{}, &rescan);
}

bool Save(CSkavoDoc& doc, const std::string& path) {
    if (!doc.OnSaveDocument(path.c_str())) {
        std::fprintf(stderr, "sample-scans: %s not written\n", path.c_str());
        return false;
    }
    std::printf("%s\n", path.c_str());
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sample-scans <output folder>\n");
        return 2;
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ui::EnsureQtApplication();
    const std::string folder = argv[1];
    CTestDocumentHost host;
    host.m_bAskDispData = FALSE;
    SetDocumentHost(&host);
    host.m_pref.m_nRescanAlloc = 1; // plane rescans go under their surface
    bool ok = true;
    {
        // A 24 x 24 grid on the plane machine, 1/25 inch apart, with the
        // middle part scanned again as its sub-scan.
        const AreaChoice plane{4000, 3000, 40, 40, 24, 24};
        CSkavoDoc doc;
        ok = Scan(doc, host, "V1.00 VEK-0", 0, plane) &&
             Rescan(doc, host, "V1.00 VEK-0", 0, {nullptr, true, 4200, 3200, 4600, 3600}) &&
             Save(doc, folder + "/plane-scan.vkj");
        CSkavoDoc meshed;
        if (ok && Scan(meshed, host, "V1.00 VEK-0", 0, plane)) {
            ok = meshed.CreatePolyMesh(&DEFAULT_PT2MESH_PARAM) &&
                 Save(meshed, folder + "/meshed-scan.vkj");
        } else {
            ok = false;
        }
    }
    if (ok) {
        // 20 columns along the axis and 36 turntable steps (10 degrees)
        // around it; then a quarter of a turn of the middle scanned again.
        const AreaChoice rotary{2000, 0, 60, 50, 20, 36};
        CSkavoDoc doc;
        ok = Scan(doc, host, "V1.00 VEK-0R", 0, rotary) &&
             Rescan(doc, host, "V1.00 VEK-0R", 0, {nullptr, false, 2300, 500, 2900, 950}) &&
             Save(doc, folder + "/rotary-scan.vkj");
    }
    SetDocumentHost(nullptr);
    return ok ? 0 : 1;
}
