/*
 * Fills a scan header from a driver's scan-mode record and the header of its scan-parameter block,
 * and copies the header's 22 int32 fields to and from a flat array in struct order so that files
 * can be read and written field by field.
 */
#include "model/scan/ScanHeader.h"

#include <algorithm>
#include <cstring>
#include <iterator>

void FillScanHeader(tagSCAN_HEADER& header, const tagSCANMODEINFO& mode,
                    const tagSCAN_PARAM& param) {
    header.nScanKind = param.nScanKind;
    header.nCoordSys[0] = mode.CoordSys[0];
    header.nCoordSys[1] = mode.CoordSys[1];
    std::copy(std::begin(mode.Resolution), std::end(mode.Resolution), header.Resolution);
    std::copy(std::begin(mode.HardClip), std::end(mode.HardClip), header.HardClip);
    header.nRotateAxis = mode.RotateAxis;
    header.SensToTargetLength = mode.SensorToTargetPlaneLength;
    header.SetZUpper = param.bZUpper;
    header.ZUpperPoint[0] = param.ptZUpperX;
    header.ZUpperPoint[1] = param.ptZUpperY;
    header.SmartScan = param.bAutoArea;
    header.nAxisRotReso = mode.AxisRotReso;
    // SetZUpperCopy takes the same flag as SetZUpper. nWorkCoordSys is not touched here, so
    // RefreshWorkCoordSys has to run before the working copies are read.
    header.SetZUpperCopy = param.bZUpper;
}

// The struct is 22 consecutive int32 without padding (asserted in the header).
void ScanHeaderToInts(const tagSCAN_HEADER& header, int32_t (&fields)[SCAN_HEADER_INTS]) {
    std::memcpy(fields, &header, sizeof(fields));
}

void ScanHeaderFromInts(tagSCAN_HEADER& header, const int32_t (&fields)[SCAN_HEADER_INTS]) {
    std::memcpy(&header, fields, sizeof(fields));
}
