// The property text of a scan object, shown by the object list's Property dialog.
#include "model/ModelPreferences.h"
#include "model/objects/3DObject.h"
#include "platform/core/resources/NumberText.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <cstring>

namespace {

// How lengths along one axis are shown: steps * factor / resolution, in unit.
struct AxisUnit {
    // Degrees per turn on a circumferential axis, millimetres per inch in millimetre mode, else 1.
    double factor;
    CString unit;
    int32_t resolution;
    bool circumferential;

    double Convert(int32_t steps) const {
        // A zero resolution shows 0 instead of dividing by zero; 1000 steps at resolution 500 in
        // millimetres give 1000 * 25.4 / 500 = 50.8.
        return resolution == 0 ? 0.0 : steps * factor / resolution;
    }
};

AxisUnit UnitOfAxis(const tagSCAN_HEADER& h, int axis, int nCoordSys) {
    AxisUnit u;
    u.resolution = h.Resolution[axis];
    u.circumferential = nCoordSys == COORDSYS_CIRCUMFERENTIAL;
    // A circumferential axis shows degrees whatever unit the preferences hold; otherwise unit 1
    // selects millimetres and any other value inches.
    if (u.circumferential) {
        u.factor = 360.0;
        u.unit = LoadStringResource(IDS_UNIT_DEG);
    } else if (GetModelPreferences().GetUnit() == 1) {
        u.factor = 25.4;
        u.unit = LoadStringResource(IDS_UNIT_MM);
    } else {
        u.factor = 1.0;
        u.unit = LoadStringResource(IDS_UNIT_INCH);
    }
    return u;
}

UINT ScanTypeText(const char* typeName, const tagSCAN_HEADER& h) {
    if (std::strcmp(typeName, "LINE") == 0) {
        return IDS_LINE_SEGMENT_SCAN;
    }
    if (std::strcmp(typeName, "POINT") == 0) {
        return IDS_POINT_SCAN;
    }
    // LINE and POINT are tested first, so such a scan is never called rotary; otherwise either
    // circumferential plane axis makes it rotary.
    if (h.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL || h.nCoordSys[1] == COORDSYS_CIRCUMFERENTIAL) {
        return IDS_ROTARY_SCAN;
    }
    return IDS_PLANE_SCAN;
}

// An amount of the property text: two decimals in the texts' decimal mark.
CString Amount(double value) {
    return FormatDecimal(value, 2);
}

// A line "<label> : <amounts> <unit>", the label set off as the language
// sets it off (French with a no-break space before the colon, German, Italian
// and Spanish with none).
void AppendLine(CString& text, UINT label, const CString& amounts, const CString& unit) {
    const CString name = LoadStringResource(label);
    LPCTSTR inserts[] = {name.GetString(), amounts.GetString(), unit.GetString()};
    const CString format = LoadStringResource(IDS_PROPERTY_LINE);
    CString line;
    // The format's three inserts are the label, the amounts and the unit, in that order.
    AfxFormatStrings(line, format.GetString(), inserts, 3);
    text += line;
    text += "\r\n";
}

} // namespace

void C3DObject::GetPropertyText(CString& text) const {
    const tagSCAN_HEADER& h = m_header;
    const AxisUnit ux = UnitOfAxis(h, 0, h.nCoordSys[0]);
    const AxisUnit uy = UnitOfAxis(h, 1, h.nCoordSys[1]);
    // Z is always treated as rectangular, so its heights never show in degrees.
    const AxisUnit uz = UnitOfAxis(h, 2, COORDSYS_RECTANGULAR);
    const bool anyCircumferential = ux.circumferential || uy.circumferential;
    const tagSCAN_AREA* area = m_area.Get();

    text.Empty();
    text += LoadStringResource(ScanTypeText(GetTypeName(), h));
    text += "\r\n";
    // Shown only for a scan with no circumferential axis and a rotation resolution: surface index
    // 3 with resolution 8 gives 135.00 degrees.
    if (!anyCircumferential && h.nAxisRotReso != 0) {
        AppendLine(text, IDS_SCAN_SURFACE_ANGLE, Amount(GetSurfaceIndex() * 360.0 / h.nAxisRotReso),
                   LoadStringResource(IDS_UNIT_DEG));
    }
    if (area != nullptr) {
        AppendLine(text, ux.circumferential ? IDS_CIRCUMFERENTIAL_PITCH : IDS_WIDTH_PITCH,
                   Amount(ux.Convert(area->nPitchX)), ux.unit);
        AppendLine(text, uy.circumferential ? IDS_CIRCUMFERENTIAL_PITCH : IDS_HEIGHT_PITCH,
                   Amount(uy.Convert(area->nPitchY)), uy.unit);
        // A point area has no second corner, so its width and height show as x1 - x1 and y1 - y1.
        const bool point = area->nAreaForm == SCAN_AREA_POINT;
        const int32_t x2 = point ? area->x1 : area->x2;
        const int32_t y2 = point ? area->y1 : area->y2;
        AppendLine(text, ux.circumferential ? IDS_CIRCUMFERENTIAL : IDS_WIDTH,
                   Amount(ux.Convert(area->x1)) + " - " + Amount(ux.Convert(x2)), ux.unit);
        AppendLine(text, uy.circumferential ? IDS_CIRCUMFERENTIAL : IDS_HEIGHT,
                   Amount(uy.Convert(area->y1)) + " - " + Amount(uy.Convert(y2)), uy.unit);
        // The Z bottom line needs a box area, no circumferential axis and rotation axis 0.
        if (area->nAreaForm == SCAN_AREA_BOX && !anyCircumferential && h.nRotateAxis == 0) {
            AppendLine(text, IDS_Z_BOTTOM, Amount(uz.Convert(area->z1)), uz.unit);
        }
    }
    const int32_t t = m_nScanTime;
    CString seconds;
    seconds.Format("%d", t);
    CString unit;
    // A time of 3725 seconds shows as 3725, with the seconds unit followed by (01:02:05).
    unit.Format("%s (%02d:%02d:%02d)", LoadStringResource(IDS_UNIT_SEC).GetString(), t / 3600,
                (t % 3600) / 60, t % 60);
    AppendLine(text, IDS_SCANNING_TIME, seconds, unit);
}
