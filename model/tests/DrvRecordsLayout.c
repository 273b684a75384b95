/* Compiles the driver record header as C and checks every size and offset
 * that the program and the driver libraries rely on. */
#include "contracts/driver/DrvRecords.h"

#include <stdio.h>

/* Counts every mismatch. Each check keeps going after a failure, so one run reports every wrong
   size and offset, and main turns a nonzero count into exit status 1. */
static int g_nFailures = 0;

/* Reports a mismatch on stderr with both numbers and counts it. It never stops the run. */
static void Expect(const char* pszWhat, size_t nActual, size_t nExpected) {
    if (nActual != nExpected) {
        fprintf(stderr, "%s: %zu, expected %zu\n", pszWhat, nActual, nExpected);
        ++g_nFailures;
    }
}

/* The # operator turns the arguments into the label, so a failure prints, for example, "sizeof
   tagSCAN_PARAM: 36, expected 32" or "tagSCAN_PARAM.nAreas: …". */
#define EXPECT_SIZE(type, n) Expect("sizeof " #type, sizeof(type), (n))
#define EXPECT_OFFSET(type, field, n) Expect(#type "." #field, offsetof(type, field), (n))

static void CheckCallbacks(void) {
    /* The callback record is five pointer-sized slots, with nReserved in the first. Its expected
       size follows the pointer width: 20 bytes with 4-byte pointers, 40 with 8-byte ones. */
    const size_t p = sizeof(void*);
    EXPECT_SIZE(tagDRV_CALLBACKS, 5 * p);
    EXPECT_OFFSET(tagDRV_CALLBACKS, nReserved, 0);
    EXPECT_OFFSET(tagDRV_CALLBACKS, pfnScanBegin, p);
    EXPECT_OFFSET(tagDRV_CALLBACKS, pfnScanEnd, 2 * p);
    EXPECT_OFFSET(tagDRV_CALLBACKS, pfnScanLine, 3 * p);
    EXPECT_OFFSET(tagDRV_CALLBACKS, pfnEstimateMemory, 4 * p);

    /* Three 4-byte fields with no padding give 0, 4 and 8, so 12 bytes in all. */
    EXPECT_SIZE(tagMEM_ESTIMATE, 12);
    EXPECT_OFFSET(tagMEM_ESTIMATE, nColumns, 0);
    EXPECT_OFFSET(tagMEM_ESTIMATE, nLines, 4);
    EXPECT_OFFSET(tagMEM_ESTIMATE, nKBytes, 8);
}

static void CheckScanModeInfo(void) {
    /* The gaps between offsets give the field widths: CoordSys 8 bytes (4 to 12), Resolution 12
       (16 to 28), HardClip 24 (28 to 52) and MinPitch 8 (56 to 64). ACUnit at 80 in a 152-byte
       record leaves it and anything after it 72 bytes. */
    EXPECT_SIZE(tagSCANMODEINFO, 152);
    EXPECT_OFFSET(tagSCANMODEINFO, ScanMode, 0);
    EXPECT_OFFSET(tagSCANMODEINFO, CoordSys, 4);
    EXPECT_OFFSET(tagSCANMODEINFO, nReserved, 12);
    EXPECT_OFFSET(tagSCANMODEINFO, Resolution, 16);
    EXPECT_OFFSET(tagSCANMODEINFO, HardClip, 28);
    EXPECT_OFFSET(tagSCANMODEINFO, ScanDir, 52);
    EXPECT_OFFSET(tagSCANMODEINFO, MinPitch, 56);
    EXPECT_OFFSET(tagSCANMODEINFO, RotateAxis, 64);
    EXPECT_OFFSET(tagSCANMODEINFO, AxisRotReso, 68);
    EXPECT_OFFSET(tagSCANMODEINFO, RotMaxPitch, 72);
    EXPECT_OFFSET(tagSCANMODEINFO, SensorToTargetPlaneLength, 76);
    EXPECT_OFFSET(tagSCANMODEINFO, ACUnit, 80);
    /* The base size equals ACUnit's offset, so it covers exactly the fields before ACUnit. */
    Expect("SCANMODEINFO_BASE_SIZE", SCANMODEINFO_BASE_SIZE, 80);
}

static void CheckScanParam(void) {
    /* Eight 4-byte fields, with nSize first and nAreas last at 28. */
    EXPECT_SIZE(tagSCAN_PARAM, 32);
    EXPECT_OFFSET(tagSCAN_PARAM, nSize, 0);
    EXPECT_OFFSET(tagSCAN_PARAM, nScanKind, 4);
    EXPECT_OFFSET(tagSCAN_PARAM, bZUpper, 8);
    EXPECT_OFFSET(tagSCAN_PARAM, ptZUpperX, 12);
    EXPECT_OFFSET(tagSCAN_PARAM, ptZUpperY, 16);
    EXPECT_OFFSET(tagSCAN_PARAM, bAutoArea, 20);
    EXPECT_OFFSET(tagSCAN_PARAM, bRescan, 24);
    EXPECT_OFFSET(tagSCAN_PARAM, nAreas, 28);

    EXPECT_SIZE(tagSCAN_AREA, 56);
    EXPECT_OFFSET(tagSCAN_AREA, nSize, 0);
    EXPECT_OFFSET(tagSCAN_AREA, nPitchX, 4);
    EXPECT_OFFSET(tagSCAN_AREA, nPitchY, 8);
    EXPECT_OFFSET(tagSCAN_AREA, bDraft, 12);
    EXPECT_OFFSET(tagSCAN_AREA, nLineMode, 16);
    /* Names checked at one offset (nLineMode and nDirection at 16, and likewise at 20 and 28) must
       share the same 4 bytes. */
    EXPECT_OFFSET(tagSCAN_AREA, nDirection, 16);
    EXPECT_OFFSET(tagSCAN_AREA, nSurfaceIndex, 20);
    EXPECT_OFFSET(tagSCAN_AREA, nSurfaceAngle, 20);
    EXPECT_OFFSET(tagSCAN_AREA, nLines, 24);
    EXPECT_OFFSET(tagSCAN_AREA, nAreaForm, 28);
    EXPECT_OFFSET(tagSCAN_AREA, nKind, 28);
    EXPECT_OFFSET(tagSCAN_AREA, x1, 32);
    EXPECT_OFFSET(tagSCAN_AREA, y1, 36);
    EXPECT_OFFSET(tagSCAN_AREA, z1, 40);
    EXPECT_OFFSET(tagSCAN_AREA, x2, 44);
    EXPECT_OFFSET(tagSCAN_AREA, y2, 48);
    EXPECT_OFFSET(tagSCAN_AREA, z2, 52);
    /* 44 is x2's offset, so a record of this size ends just after z1 (32 + 12). */
    Expect("SCAN_AREA_POINT_SIZE", SCAN_AREA_POINT_SIZE, 44);
}

static void CheckPoints(void) {
    /* The same x, y, z layout as tagPOINT3D, followed by a 4-byte bValid: 12 + 4 = 16. */
    EXPECT_SIZE(tagSCAN_POINT, 16);
    EXPECT_OFFSET(tagSCAN_POINT, x, 0);
    EXPECT_OFFSET(tagSCAN_POINT, y, 4);
    EXPECT_OFFSET(tagSCAN_POINT, z, 8);
    EXPECT_OFFSET(tagSCAN_POINT, bValid, 12);

    EXPECT_SIZE(tagPOINT3D, 12);
    EXPECT_OFFSET(tagPOINT3D, x, 0);
    EXPECT_OFFSET(tagPOINT3D, y, 4);
    EXPECT_OFFSET(tagPOINT3D, z, 8);
}

static void CheckPortSettings(void) {
    /* szPortName runs from 4 to 264 (260 bytes), and nReserved takes 8 bytes (272 to 280). */
    EXPECT_SIZE(tagIOPORT_SETTINGS, 304);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nSize, 0);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, szPortName, 4);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nReadTimeout, 264);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nWriteTimeoutConst, 268);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nReserved, 272);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nBaudRate, 280);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nDataBits, 284);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nParity, 288);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, nStopBits, 292);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, bXonXoff, 296);
    EXPECT_OFFSET(tagIOPORT_SETTINGS, bHardwareFlow, 300);
}

/* The order of the checks does not matter. Every group runs before the count is read. */
int main(void) {
    CheckCallbacks();
    CheckScanModeInfo();
    CheckScanParam();
    CheckPoints();
    CheckPortSettings();
    if (g_nFailures != 0) {
        fprintf(stderr, "%d layout mismatches\n", g_nFailures);
        return 1;
    }
    printf("driver record layout as expected\n");
    return 0;
}
