/* Records exchanged between the program and a driver library through the
 * driver's exported functions and callbacks.
 *
 * They are a binary interface between separately built modules: every field is
 * a little-endian 32-bit integer unless stated otherwise, and sizes and offsets
 * are fixed (checked below). An int that carries an address is an intptr_t, so
 * records that hold function pointers take their native size.
 *
 * This header is plain C so that it compiles in C and C++ alike. */
#ifndef SKAVO_DRIVERS_FRAMEWORK_DRVRECORDS_H
#define SKAVO_DRIVERS_FRAMEWORK_DRVRECORDS_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
#define SKAVO_STATIC_ASSERT(cond, msg) static_assert(cond, msg)
extern "C" {
#else
#define SKAVO_STATIC_ASSERT(cond, msg) _Static_assert(cond, msg)
#endif

/* Callback of the scan events. The begin callback gets the scan mode index,
 * the end callback 1 (finished) or 0, the line callback the point count of the
 * line just queued, the memory-estimate callback the address of a
 * tagMEM_ESTIMATE; hence the argument is wide enough for an address. */
typedef int (*SCANNOTIFYPROC)(intptr_t nArg);

/* Callback of BeginGetFirmVersion: the firmware text or NULL, and the caller's
 * user value (an address in every caller). Called once, on a driver thread. */
typedef void (*FIRMVERSIONPROC)(const char* pszText, intptr_t nUser);

/* Scan mode kinds (tagSCANMODEINFO::ScanMode). */
enum { RECTSCAN = 0, LINESCAN = 1, POINTSCAN = 2 };

/* Axis coordinate systems (tagSCANMODEINFO::CoordSys). */
enum { RECTANGULAR = 0, ROTARY = 1, PLANAR = 2 };

/* Area forms (tagSCAN_AREA::nAreaForm): a single point or a box. */
enum { SCAN_AREA_POINT = 1, SCAN_AREA_BOX = 2 };

typedef struct tagDRV_CALLBACKS {
    int32_t nReserved; /* 0 */
    SCANNOTIFYPROC pfnScanBegin;
    SCANNOTIFYPROC pfnScanEnd;
    SCANNOTIFYPROC pfnScanLine;
    SCANNOTIFYPROC pfnEstimateMemory;
} tagDRV_CALLBACKS;

typedef struct tagMEM_ESTIMATE {
    int32_t nColumns; /* points per line */
    int32_t nLines;   /* lines */
    int32_t nKBytes;  /* out: memory the program needs for that raster, in KB */
} tagMEM_ESTIMATE;

/* Number of bytes of tagSCANMODEINFO that the program reads and copies. */
#define SCANMODEINFO_BASE_SIZE 80
/* Number of ints of the A/C-axis unit at the end of tagSCANMODEINFO. */
#define SCANMODEINFO_ACUNIT_INTS 18

typedef struct tagSCANMODEINFO {
    int32_t ScanMode;      /* RECTSCAN, LINESCAN, POINTSCAN */
    int32_t CoordSys[2];   /* axis x, axis y: RECTANGULAR, ROTARY, PLANAR */
    int32_t nReserved;     /* 0 */
    int32_t Resolution[3]; /* steps per inch (rotary axis: steps per turn) */
    int32_t HardClip[6];   /* machine limits x1, y1, z1, x2, y2, z2 (steps) */
    int32_t ScanDir;       /* bit set of allowed line directions */
    int32_t MinPitch[2];   /* smallest pitch in x and y (steps) */
    int32_t RotateAxis;
    int32_t AxisRotReso; /* turntable positions per full turn */
    int32_t RotMaxPitch;
    int32_t SensorToTargetPlaneLength;
    int32_t ACUnit[SCANMODEINFO_ACUNIT_INTS]; /* family QRN A/C-axis unit */
} tagSCANMODEINFO;

/* Size of a single-point area: it ends after z1. */
#define SCAN_AREA_POINT_SIZE 44

/* One scan area. The second-named member of each union is the name the
 * program's scan-area tools use for the same word. */
typedef struct tagSCAN_AREA {
    int32_t nSize; /* 56, or 44 for a single-point area */
    int32_t nPitchX;
    int32_t nPitchY;
    int32_t bDraft; /* 1 draft, 0 fine */
    union {
        int32_t nLineMode; /* line direction bits */
        int32_t nDirection;
    };
    union {
        int32_t nSurfaceIndex; /* turntable position of the surface */
        int32_t nSurfaceAngle;
    };
    int32_t nLines;
    union {
        int32_t nAreaForm; /* SCAN_AREA_POINT or SCAN_AREA_BOX */
        int32_t nKind;
    };
    int32_t x1, y1, z1;
    int32_t x2, y2, z2;
} tagSCAN_AREA;

/* Header of a scan-parameter block; nAreas tagSCAN_AREA items follow it back
 * to back, each nSize bytes long. */
typedef struct tagSCAN_PARAM {
    int32_t nSize;     /* bytes of the whole block */
    int32_t nScanKind; /* 0 surface, 1 line, 2 point */
    int32_t bZUpper;
    int32_t ptZUpperX;
    int32_t ptZUpperY;
    int32_t bAutoArea;
    int32_t bRescan;
    int32_t nAreas;
} tagSCAN_PARAM;

typedef struct tagSCAN_POINT {
    int32_t x, y, z;
    int32_t bValid;
} tagSCAN_POINT;

typedef struct tagPOINT3D {
    int32_t x, y, z;
} tagPOINT3D;

#define IOPORT_NAME_SIZE 260

typedef struct tagIOPORT_SETTINGS {
    int32_t nSize; /* 304 */
    char szPortName[IOPORT_NAME_SIZE];
    int32_t nReadTimeout;       /* ms */
    int32_t nWriteTimeoutConst; /* ms */
    int32_t nReserved[2];       /* stored and copied, read by nothing */
    int32_t nBaudRate;
    int32_t nDataBits; /* low byte used */
    int32_t nParity;   /* low byte used */
    int32_t nStopBits; /* low byte used */
    int32_t bXonXoff;
    int32_t bHardwareFlow;
} tagIOPORT_SETTINGS;

/* The area that starts nOffset bytes into a scan-parameter block whose nSize
 * the caller has checked against the bytes it holds; NULL when the area does
 * not fit in the block or its own size is impossible. A walk of many areas
 * goes on from one area's offset plus its size. */
static inline const tagSCAN_AREA* ScanParamAreaAtOffset(const tagSCAN_PARAM* pParam,
                                                        int32_t nOffset) {
    if (nOffset < (int32_t)sizeof(tagSCAN_PARAM) ||
        pParam->nSize - nOffset < SCAN_AREA_POINT_SIZE) {
        return NULL;
    }
    const tagSCAN_AREA* pArea = (const tagSCAN_AREA*)((const unsigned char*)pParam + nOffset);
    if (pArea->nSize < SCAN_AREA_POINT_SIZE || pArea->nSize % 4 != 0 ||
        pArea->nSize > pParam->nSize - nOffset) {
        return NULL;
    }
    return pArea;
}

/* Area number nIndex of a scan-parameter block of nBlockBytes bytes, found by
 * walking the items by their own sizes; NULL when the block, the index or any
 * size on the way is out of bounds. */
static inline const tagSCAN_AREA* ScanParamAreaAt(const tagSCAN_PARAM* pParam, int32_t nBlockBytes,
                                                  int32_t nIndex) {
    if (pParam == NULL || nBlockBytes < (int32_t)sizeof(tagSCAN_PARAM) ||
        pParam->nSize < (int32_t)sizeof(tagSCAN_PARAM) || pParam->nSize > nBlockBytes ||
        nIndex < 0 || nIndex >= pParam->nAreas) {
        return NULL;
    }
    int32_t nOffset = (int32_t)sizeof(tagSCAN_PARAM);
    for (int32_t i = 0;; ++i) {
        const tagSCAN_AREA* pArea = ScanParamAreaAtOffset(pParam, nOffset);
        if (pArea == NULL || i == nIndex) {
            return pArea;
        }
        nOffset += pArea->nSize;
    }
}

SKAVO_STATIC_ASSERT(sizeof(tagMEM_ESTIMATE) == 12, "tagMEM_ESTIMATE size");
SKAVO_STATIC_ASSERT(offsetof(tagMEM_ESTIMATE, nKBytes) == 8, "tagMEM_ESTIMATE layout");

SKAVO_STATIC_ASSERT(offsetof(tagDRV_CALLBACKS, pfnScanBegin) == sizeof(void*),
                    "tagDRV_CALLBACKS layout");
SKAVO_STATIC_ASSERT(offsetof(tagDRV_CALLBACKS, pfnEstimateMemory) == 4 * sizeof(void*),
                    "tagDRV_CALLBACKS layout");
SKAVO_STATIC_ASSERT(sizeof(tagDRV_CALLBACKS) == 5 * sizeof(void*), "tagDRV_CALLBACKS size");

SKAVO_STATIC_ASSERT(sizeof(tagSCANMODEINFO) == 152, "tagSCANMODEINFO size");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, CoordSys) == 4, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, Resolution) == 16, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, HardClip) == 28, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, ScanDir) == 52, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, MinPitch) == 56, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, RotateAxis) == 64, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, AxisRotReso) == 68, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, RotMaxPitch) == 72, "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, SensorToTargetPlaneLength) == 76,
                    "tagSCANMODEINFO layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCANMODEINFO, ACUnit) == SCANMODEINFO_BASE_SIZE,
                    "tagSCANMODEINFO layout");

SKAVO_STATIC_ASSERT(sizeof(tagSCAN_AREA) == 56, "tagSCAN_AREA size");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, nPitchX) == 4, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, nPitchY) == 8, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, bDraft) == 12, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, nLineMode) == 16, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, nSurfaceIndex) == 20, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, nLines) == 24, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, nAreaForm) == 28, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, x1) == 32, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, z1) == 40, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, x2) == SCAN_AREA_POINT_SIZE, "tagSCAN_AREA layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_AREA, z2) == 52, "tagSCAN_AREA layout");

SKAVO_STATIC_ASSERT(sizeof(tagSCAN_PARAM) == 32, "tagSCAN_PARAM size");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_PARAM, nScanKind) == 4, "tagSCAN_PARAM layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_PARAM, bZUpper) == 8, "tagSCAN_PARAM layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_PARAM, ptZUpperX) == 12, "tagSCAN_PARAM layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_PARAM, ptZUpperY) == 16, "tagSCAN_PARAM layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_PARAM, bAutoArea) == 20, "tagSCAN_PARAM layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_PARAM, bRescan) == 24, "tagSCAN_PARAM layout");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_PARAM, nAreas) == 28, "tagSCAN_PARAM layout");

SKAVO_STATIC_ASSERT(sizeof(tagSCAN_POINT) == 16, "tagSCAN_POINT size");
SKAVO_STATIC_ASSERT(offsetof(tagSCAN_POINT, bValid) == 12, "tagSCAN_POINT layout");
SKAVO_STATIC_ASSERT(sizeof(tagPOINT3D) == 12, "tagPOINT3D size");
SKAVO_STATIC_ASSERT(offsetof(tagPOINT3D, z) == 8, "tagPOINT3D layout");

SKAVO_STATIC_ASSERT(sizeof(tagIOPORT_SETTINGS) == 304, "tagIOPORT_SETTINGS size");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, szPortName) == 4, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, nReadTimeout) == 264, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, nWriteTimeoutConst) == 268,
                    "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, nReserved) == 272, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, nBaudRate) == 280, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, nDataBits) == 284, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, nParity) == 288, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, nStopBits) == 292, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, bXonXoff) == 296, "tagIOPORT_SETTINGS layout");
SKAVO_STATIC_ASSERT(offsetof(tagIOPORT_SETTINGS, bHardwareFlow) == 300,
                    "tagIOPORT_SETTINGS layout");

#ifdef __cplusplus
}
#endif

#endif
