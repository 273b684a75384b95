// Driver records for the container tests: scan-mode records, scan-parameter
// blocks built from areas, a recording driver, and a maker of display-less
// scan objects for the container to create.
#pragma once

#include "SurfaceFixtures.h"
#include "model/objects/LineObject.h"
#include "model/objects/PointObject.h"
#include "model/objects/ScanObjectFactory.h"
#include "model/scan/ScanDriverIf.h"

#include <cstring>
#include <map>
#include <vector>

// Builds a mode record with two coordinate systems, every resolution at 1016, a fixed six-value
// hard clip and optional rotation fields; a rotary first axis gets resolution 1800 instead.
inline tagSCANMODEINFO ModeRecord(int coordA, int coordB, int rotateAxis = 0, int axisRotReso = 0) {
    tagSCANMODEINFO mode{};
    mode.CoordSys[0] = coordA;
    mode.CoordSys[1] = coordB;
    for (int& r : mode.Resolution) {
        r = 1016;
    }
    const int clip[6] = {0, 0, 0, 6069, 4069, 2000};
    // HardClip must hold at least six ints for this copy.
    std::memcpy(mode.HardClip, clip, sizeof(clip));
    mode.RotateAxis = rotateAxis;
    mode.AxisRotReso = axisRotReso;
    if (coordA == ROTARY) {
        mode.Resolution[0] = 1800;
    }
    return mode;
}

// Builds a full-size box area with one pitch on both axes; nSize is the record's sizeof, so Append
// copies all of it.
inline tagSCAN_AREA BoxArea(int x1, int y1, int x2, int y2, int pitch, int lines, int surface = 0) {
    tagSCAN_AREA area{};
    area.nSize = sizeof(tagSCAN_AREA);
    area.nPitchX = pitch;
    area.nPitchY = pitch;
    area.nLineMode = 3;
    area.nSurfaceIndex = surface;
    area.nLines = lines;
    area.nAreaForm = SCAN_AREA_BOX;
    area.x1 = x1;
    area.y1 = y1;
    area.x2 = x2;
    area.y2 = y2;
    return area;
}

inline tagSCAN_AREA PointArea(int x, int y, int z) {
    tagSCAN_AREA area{};
    // A point area uses its own size constant, which decides how many bytes Append copies; only
    // x1, y1 and z1 are set.
    area.nSize = SCAN_AREA_POINT_SIZE;
    area.nPitchX = area.nPitchY = 40;
    area.nLineMode = 3;
    area.nLines = 1;
    area.nAreaForm = SCAN_AREA_POINT;
    area.x1 = x;
    area.y1 = y;
    area.z1 = z;
    return area;
}

// A scan-parameter block in int32 words: header, then the areas' own bytes.
class ScanBlock {
public:
    // Eight zeroed header words, with word 1 holding scanKind; Param() reads the same words as a
    // tagSCAN_PARAM.
    explicit ScanBlock(int scanKind, const std::vector<tagSCAN_AREA>& areas = {}) {
        m_words.resize(8, 0);
        m_words[1] = scanKind;
        for (const tagSCAN_AREA& area : areas) {
            Append(area);
        }
    }
    void Append(const tagSCAN_AREA& area) {
        const size_t at = m_words.size();
        // Grows by nSize / 4 words, so area sizes are taken as multiples of 4; a 56-byte area adds
        // 14 words.
        m_words.resize(at + static_cast<size_t>(area.nSize) / 4);
        std::memcpy(&m_words[at], &area, static_cast<size_t>(area.nSize));
        // Param() is fetched after the resize because growing the vector can move its data. One
        // 56-byte area after the header gives 22 words and nSize 88.
        ++Param()->nAreas;
        Param()->nSize = Bytes();
    }
    // The pointer stays valid only until the next Append.
    tagSCAN_PARAM* Param() { return reinterpret_cast<tagSCAN_PARAM*>(m_words.data()); }
    int Bytes() const { return static_cast<int>(m_words.size() * 4); }
    std::vector<int32_t>& Words() { return m_words; }

private:
    std::vector<int32_t> m_words;
};

// A driver whose modes hold the given records and blocks; SetScanParam
// replaces a mode's block.
class CFakeScanDriver : public IScanDriverIf {
public:
    struct Mode {
        tagSCANMODEINFO info;
        std::vector<int32_t> block;
    };
    std::vector<Mode> modes;
    // Blocks passed to SetScanParam, keyed by mode; modes keeps the blocks it was given, so
    // GetScanParam still returns those.
    std::map<int, std::vector<int32_t>> sent;

    void AddMode(const tagSCANMODEINFO& info, ScanBlock block) {
        modes.push_back({info, block.Words()});
    }
    int GetNumberOfScanModes() override { return static_cast<int>(modes.size()); }
    BOOL GetScanModeInfo(int mode, tagSCANMODEINFO* pInfo, int length) override {
        std::memcpy(pInfo, &modes[mode].info, static_cast<size_t>(length));
        return TRUE;
    }
    // Returns the block's full size in bytes even when length is smaller or pParam is null, so a
    // caller can ask for the size first.
    int GetScanParam(int mode, tagSCAN_PARAM* pParam, int length) override {
        const int size = static_cast<int>(modes[mode].block.size() * 4);
        if (pParam != nullptr) {
            std::memcpy(pParam, modes[mode].block.data(),
                        static_cast<size_t>(std::min(size, length)));
        }
        return size;
    }
    void SetScanParam(int mode, const tagSCAN_PARAM* pParam) override {
        // Copies pParam->nSize bytes into whole words, replacing any earlier block sent for that
        // mode.
        std::vector<int32_t> words(static_cast<size_t>(pParam->nSize) / 4);
        std::memcpy(words.data(), pParam, static_cast<size_t>(pParam->nSize));
        sent[mode] = words;
    }
    int GetFirmVersion(char*, int, int) override { return 0; }
    BOOL IsFamilyQRN() const override { return FALSE; }
};

class CScanTestMesh : public C3DPolyMeshObject {
public:
    // Reports success without building any display.
    BOOL BuildDisplay(IGLViewVertexBufferCtrl*, BOOL, BOOL) override { return TRUE; }
};

// Picks one test object per class; a value not listed returns nullptr.
inline C3DObject* MakeTestScanObject(ScanObjectClass cls) {
    switch (cls) {
    case ScanObjectClass::Plane:
        return new CTestRect;
    case ScanObjectClass::Rotary:
        return new CTestRotary;
    case ScanObjectClass::Line:
        return new C3DLineObject;
    case ScanObjectClass::Point:
        return new C3DPointObject;
    case ScanObjectClass::PolyMesh:
        return new CScanTestMesh;
    }
    return nullptr;
}

// Installs the test maker for the lifetime of the object.
class ScopedTestObjectMaker {
public:
    // Keeps the maker that SetScanObjectMaker returns as the one it replaced and puts it back on
    // destruction, so nested instances unwind in reverse order.
    ScopedTestObjectMaker() : m_before(SetScanObjectMaker(MakeTestScanObject)) {}
    ~ScopedTestObjectMaker() { SetScanObjectMaker(m_before); }

private:
    ScanObjectMaker m_before;
};

// One scan line of points along x at y.
inline std::vector<tagSCAN_POINT> LineAt(int x1, int x2, int pitch, int y, int z = 100) {
    // x runs from x1 to x2 inclusive; LineAt(0, 25, 10, y) gives x = 0, 10, 20.
    std::vector<tagSCAN_POINT> line;
    for (int x = x1; x <= x2; x += pitch) {
        line.push_back(Pt(x, y, z));
    }
    return line;
}
