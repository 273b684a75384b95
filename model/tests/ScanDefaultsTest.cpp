// Default headers and areas of the object classes, and area rectangles.
#include "model/scan/ScanDefaults.h"

#include <gtest/gtest.h>

namespace {

TEST(ScanDefaults, Headers) {
    tagSCAN_HEADER h{};
    h.nWorkCoordSys[0] = 7;
    h.SmartScan = 1;
    // For the rotary class the default writes its own values, zeroes unnamed fields such as
    // SmartScan and keeps nWorkCoordSys.
    SetDefaultScanHeader(h, ScanObjectClass::Rotary);
    EXPECT_EQ(h.nCoordSys[0], 1);
    EXPECT_EQ(h.Resolution[0], 1800);
    EXPECT_EQ(h.HardClip[2], -4000);
    EXPECT_EQ(h.HardClip[4], 16260);
    EXPECT_EQ(h.nAxisRotReso, 1800);
    EXPECT_EQ(h.SmartScan, 0) << "fields not named are 0";
    EXPECT_EQ(h.nWorkCoordSys[0], 7) << "working copies are left alone";

    // The same header is reused: each class rewrites the fields, so rotary values do not carry
    // into the plane or mesh header.
    SetDefaultScanHeader(h, ScanObjectClass::Plane);
    EXPECT_EQ(h.HardClip[4], 4069);
    EXPECT_EQ(h.nAxisRotReso, 0);
    SetDefaultScanHeader(h, ScanObjectClass::PolyMesh);
    EXPECT_EQ(h.nAxisRotReso, 1);
    EXPECT_EQ(h.HardClip[3], 0);

    h.Resolution[0] = 5;
    // Line and point classes leave the header as it was.
    SetDefaultScanHeader(h, ScanObjectClass::Line);
    SetDefaultScanHeader(h, ScanObjectClass::Point);
    EXPECT_EQ(h.Resolution[0], 5) << "line and point objects have no default";
}

TEST(ScanDefaults, Areas) {
    const tagSCAN_AREA plane = DefaultScanArea(ScanObjectClass::Plane);
    // The plane area is a 56-byte record; the point area is a 44-byte one with no second corner.
    EXPECT_EQ(plane.nSize, 56);
    EXPECT_EQ(plane.nPitchX, 40);
    EXPECT_EQ(plane.y2, 4064);
    const tagSCAN_AREA rotary = DefaultScanArea(ScanObjectClass::Rotary);
    EXPECT_EQ(rotary.nPitchX, 100);
    EXPECT_EQ(rotary.nPitchY, 200);
    EXPECT_EQ(rotary.x2, 18000);
    const tagSCAN_AREA point = DefaultScanArea(ScanObjectClass::Point);
    EXPECT_EQ(point.nSize, 44);
    EXPECT_EQ(point.nAreaForm, SCAN_AREA_POINT);
    EXPECT_EQ(point.x2, 0);
    const tagSCAN_AREA line = DefaultScanArea(ScanObjectClass::Line);
    EXPECT_EQ(line.nLineMode, 3);
    EXPECT_EQ(DefaultScanArea(ScanObjectClass::PolyMesh).nLineMode, 0);
}

TEST(ScanDefaults, AreaRectangles) {
    tagSCAN_AREA a = DefaultScanArea(ScanObjectClass::Plane);
    a.x1 = 3;
    a.y1 = 4;
    // AreaRect gives x1 to x2 and y1 to y2; with true both ends collapse onto the first corner,
    // and a null area gives a default CLRect.
    EXPECT_EQ(AreaRect(&a, false), CLRect(3, 6069, 4, 4064));
    EXPECT_EQ(AreaRect(&a, true), CLRect(3, 3, 4, 4));
    EXPECT_EQ(AreaRect(nullptr, false), CLRect());
}

} // namespace
