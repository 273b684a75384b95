/*
 * Looks each id up in the program's string resources, and falls back to a built-in English table
 * when that load fails.
 */
#include "model/ModelStrings.h"

namespace {

const char* EnglishText(UINT nID) {
    switch (nID) {
    case IDS_SCANNING_TIME:
        return "Scanning Time";
    case IDS_WORKING:
        return "Working...";
    case IDS_LOW_ON_MEMORY:
        return "Low on memory!";
    case IDS_LINE_SEGMENT_SCAN:
        return "Line-segment Scan";
    case IDS_POINT_SCAN:
        return "Point Scan";
    case IDS_ROTARY_SCAN:
        return "Rotary Scan";
    case IDS_PLANE_SCAN:
        return "Plane Scan";
    case IDS_FILE_REQUIRED_NOT_FOUND:
        // The text keeps its %1 placeholder, and LoadModelString substitutes nothing into it.
        return "File required by %1 not found. Please Reinstall.";
    case IDS_UNIT_MM:
        return "mm";
    case IDS_UNIT_INCH:
        return "inch";
    case IDS_UNIT_DEG:
        return "deg.";
    case IDS_UNIT_SEC:
        return "sec";
    case IDS_WIDTH_PITCH:
        return "Width-direction Pitch";
    case IDS_HEIGHT_PITCH:
        return "Height-direction Pitch";
    case IDS_WIDTH:
        return "Width";
    case IDS_HEIGHT:
        return "Height";
    case IDS_SCAN_SURFACE_ANGLE:
        return "Scan Surface Angle";
    case IDS_CIRCUMFERENTIAL_PITCH:
        return "Circumferential Pitch";
    case IDS_CIRCUMFERENTIAL:
        return "Circumferential";
    case IDS_Z_BOTTOM:
        return "Z Bottom";
    // An id the table does not list yields an empty string.
    default:
        return "";
    }
}

} // namespace

CString LoadModelString(UINT nID) {
    CString text;
    // The fallback is chosen for each string separately, so one missing resource does not replace
    // the others.
    if (!text.LoadString(nID)) {
        text = EnglishText(nID);
    }
    return text;
}
