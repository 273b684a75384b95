// Fixtures of the rescan tests: plane surfaces with child scans, picked boxes
// as areas, and a driver with one plane mode whose block holds one area.
#pragma once

#include "document/ScanAreaCutting.h"
#include "app/rescan/ScanAreaParamArray2D.h"
#include "model/tests/ScanBlocks.h"

#include <memory>
#include <vector>

// A plane surface whose area spans the box (no grid: the rescan logic reads
// only the area and the child scans).
inline std::unique_ptr<C3DRectObject> SurfaceOver(int x1, int y1, int x2, int y2) {
    auto surface = NewSurface();
    SetArea(*surface, x1, y1, x2, y2, 10);
    return surface;
}

// Adds a child scan over the box to the surface (the surface owns it).
inline C3DRectObject* AddChildScan(C3DRectObject& parent, int x1, int y1, int x2, int y2) {
    C3DRectObject* child = SurfaceOver(x1, y1, x2, y2).release();
    child->m_pParent = &parent;
    parent.m_subScans.push_back(child);
    return child;
}

// The picked box as a two-corner area with z 0..100.
inline tagRESCAN_PARAM BoxParam(int x1, int y1, int x2, int y2, C3DObject* source = nullptr) {
    const tagSCAN_AREA area = BoxArea(x1, y1, x2, y2, 10, 1);
    tagRESCAN_PARAM param{CopyScanArea(area), source};
    param.pArea->z2 = 100;
    return param;
}

inline CRect BoxOf(const tagRESCAN_PARAM& param) {
    return AreaBox(*param.pArea);
}

inline std::vector<CRect> BoxesOf(const std::vector<tagRESCAN_PARAM>& params) {
    std::vector<CRect> boxes;
    for (const tagRESCAN_PARAM& p : params) {
        boxes.push_back(BoxOf(p));
    }
    return boxes;
}

// A driver with the given modes; each mode's block holds one template area
// (pitch 20, line mode 3, surface 7).
inline CFakeScanDriver DriverWithModes(const std::vector<tagSCANMODEINFO>& modes) {
    CFakeScanDriver driver;
    for (const tagSCANMODEINFO& mode : modes) {
        ScanBlock block(0, {BoxArea(0, 0, 6000, 4000, 20, 201, 7)});
        block.Param()->bAutoArea = 1;
        driver.AddMode(mode, block);
    }
    return driver;
}

// Two corners (x, y, z each) for AddArea.
struct Corners {
    int v[6];
};
