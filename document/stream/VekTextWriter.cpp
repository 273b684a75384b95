// Writing of the text variant ("ASCII") of the scan-data stream.
#include "document/export/ExportTextLine.h"
#include "document/stream/StreamObjects.h"
#include "document/stream/StreamWriteOrder.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "platform/core/strings/CLocale.h"

#include <array>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace {

const char* BlockKeyword(const C3DObject& object) {
    // Scan kinds 1 and 2 give line and point blocks. Every other kind is written as a surface
    // block, the three keywords that ReadAscii accepts.
    switch (object.m_header.nScanKind) {
    case 1:
        return "LineScan{";
    case 2:
        return "PointScan{";
    default:
        return "RectScan{";
    }
}

} // namespace

void CVekFileIO::WriteText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    // Formatting in the C locale keeps '.' as the decimal point, matching ScanTextCLocale on
    // reading.
    const std::string text = FormatTextCLocale(format, args);
    va_end(args);
    m_pFile->WriteString(text.c_str());
}

void CVekFileIO::WriteAsciiPoint(int x, int y, int z, BOOL bValid) {
    CExportTextLine line(*m_pFile->GetArchive());
    // Invalid points get the "E " word, which ParseVertexLine reads back as invalid. Valid points
    // have no word.
    line.Text(bValid ? "\t\t" : "\t\tE ").Int(x).Text(",").Int(y).Text(",").Int(z).Text("\r\n");
}

void CVekFileIO::GetObjRot(float out[3]) const {
    for (int i = 0; i < 3; ++i)
        out[i] = m_settings.objRot[i];
}

void CVekFileIO::WriteAsciiHeader() {
    const ScanStreamSettings& s = m_settings;
    WriteText("%s\r\nASCII\r\nVersion=%d\r\nHeader{\r\n", STREAM_IDENTIFICATION, m_nVersion);
    auto writeColor = [this](const char* key, COLORREF c) {
        WriteText("\t%s=%x,%x,%x\r\n", key, GetRValue(c), GetGValue(c), GetBValue(c));
    };
    writeColor("FaceColor", s.faceColor);
    writeColor("ForeColor", s.foreColor);
    writeColor("BackColor", s.backColor);
    // Older versions have no BackColor1 line. On reading, BackColor also sets BackColor1, so both
    // come back equal.
    if (m_nVersion >= STREAM_NAMES_VERSION)
        writeColor("BackColor1", s.backColor1);
    WriteText("\tCustomColors=");
    // All but the last value are followed by a comma. The last value is written in uppercase
    // hexadecimal and ends the line.
    for (int i = 0; i + 1 < STREAM_CUSTOM_COLORS; ++i)
        WriteText("%x,", s.customColors[i]);
    WriteText("%X\r\n", s.customColors[STREAM_CUSTOM_COLORS - 1]);
    float objRot[3];
    GetObjRot(objRot);
    WriteText("\tEyeRot=%f,%f,%f\r\n", double(s.eyeRot[0]), double(s.eyeRot[1]),
              double(s.eyeRot[2]));
    WriteText("\tObjRot=%f,%f,%f\r\n", double(objRot[0]), double(objRot[1]), double(objRot[2]));
    WriteText("\tMachineName=%s\r\n", static_cast<const char*>(s.machineName));
    WriteText("\tFirmVersion=%d\r\n", s.firmVersion);
    WriteText("\tTriangleMesh=%d\r\n}\r\n", s.triangleMesh);
}

BOOL CVekFileIO::WriteAscii(BOOL selectedOnly, BOOL visibleOnly) {
    WriteAsciiHeader();
    for (C3DObject* object : TopLevel()) {
        // Only top-level objects are filtered here. Sub-scans are reached through WriteAsciiObject
        // on their parent.
        if (PassesFilter(object, selectedOnly, visibleOnly) &&
            !WriteAsciiObject(object, selectedOnly))
            return FALSE;
    }
    if (m_nVersion >= STREAM_NAMES_VERSION)
        WriteAsciiNames();
    return TRUE;
}

BOOL CVekFileIO::WriteAsciiObject(C3DObject* object, BOOL selectedOnly) {
    // An object skipped for the text variant is not recorded by NoteWritten, so it gets no pair in
    // the Name section.
    if (!IsWrittenObject(*object, StreamVariant::Text))
        return TRUE;
    C3DRectObject* surface = AsSurface(object);
    // Recording comes before writing, so the Name section lists objects in block order.
    // ReadAsciiNames names loaded objects by that index.
    NoteWritten(object);
    WriteText("%s\r\n", BlockKeyword(*object));
    if (!WriteAsciiScanParams(object) || !WriteAsciiVertices(object, selectedOnly))
        return FALSE;
    if (surface && m_bWriteFaces && !WriteAsciiFaces(surface, selectedOnly))
        return FALSE;
    // The parent's block is closed before its sub-scans. Each sub-scan is written as its own block
    // after its parent, not nested inside it.
    WriteText("}\r\n");
    if (surface) {
        for (int i = 0; i < SubScanCount(*surface); ++i) {
            // A cancel inside a sub-scan stops the whole stream: a block
            // left open must not be followed by others.
            if (!WriteAsciiObject(SubScanAt(*surface, i), selectedOnly))
                return FALSE;
        }
    }
    return TRUE;
}

BOOL CVekFileIO::WriteAsciiScanParams(C3DObject* object) {
    tagSCAN_HEADER& h = object->m_header;
    RefreshWorkCoordSys(h);
    // Objects without an area write all their area fields as zeros, so every block has the same
    // lines.
    const tagSCAN_AREA none{};
    const tagSCAN_AREA& a = object->GetAreaParam() ? *object->GetAreaParam() : none;
    WriteText("\tCoordSys=%x,%x\r\n", h.nCoordSys[0], h.nCoordSys[1]);
    WriteText("\tResolution=%d,%d,%d\r\n", h.Resolution[0], h.Resolution[1], h.Resolution[2]);
    WriteText("\tHardClip=%d,%d,%d,%d,%d,%d\r\n", h.HardClip[0], h.HardClip[1], h.HardClip[2],
              h.HardClip[3], h.HardClip[4], h.HardClip[5]);
    // Three values match the form ReadAsciiScanParams tries first, restoring the resolution and
    // surface index as well.
    WriteText("\tRotateAxis=%x,%d,%d\r\n", h.nRotateAxis, h.nAxisRotReso, a.nSurfaceIndex);
    WriteText("\tSensToTargetLength=%d\r\n", h.SensToTargetLength);
    WriteText("\tScanDir=%x\r\n", a.bDraft);
    WriteText("\tSmartScan=%d\r\n", h.SmartScan);
    WriteText("\tSetZUpper=%d\r\n", h.SetZUpper);
    WriteText("\tZUpperPoint=%d,%d\r\n", h.ZUpperPoint[0], h.ZUpperPoint[1]);
    WriteText("\tPitch=%d,%d\r\n", a.nPitchX, a.nPitchY);
    const std::array<int32_t, 6> area = StreamAreaWords(a);
    WriteText("\tArea=%d,%d,%d,%d,%d,%d\r\n", area[0], area[1], area[2], area[3], area[4], area[5]);
    const int32_t t = object->m_nScanTime;
    // The seconds are followed by their clock form. For example, t = 3725 is written as
    // "3725,01:02:05".
    WriteText("\tTime=%d,%02d:%02d:%02d\r\n", t, t / 3600, t / 60 % 60, t % 60);
    WriteText("\tKind=%x\r\n", object->GetKind());
    return TRUE;
}

BOOL CVekFileIO::WriteAsciiVertices(C3DObject* object, BOOL selectedOnly) {
    // The count comes from NumberVertices with the same selection. The reader treats it only as a
    // sizing hint.
    WriteText("\tVertices{\r\n\t\t%d\r\n", object->NumberVertices(selectedOnly));
    const BOOL ok = ForEachWrittenVertex(
        *object, selectedOnly, [this] { WriteText("\t\tS\r\n"); },
        [this](const CVertex& v) {
            WriteAsciiPoint(v.m_ptRaw.x, v.m_ptRaw.y, v.m_ptRaw.z, v.IsValid());
            return AdvanceWriteProgress();
        });
    // A cancel returns before the closing brace, leaving the block open. WriteAsciiObject then
    // stops the whole stream.
    if (!ok)
        return FALSE;
    WriteText("\t}\r\n");
    return TRUE;
}

BOOL CVekFileIO::WriteAsciiFaces(C3DRectObject* surface, BOOL selectedOnly) {
    return WriteAsciiFacetBlock(surface->m_facets, selectedOnly);
}

BOOL CVekFileIO::WriteAsciiFacetBlock(const CFacetArray& facets, BOOL selectedOnly) {
    // The first facet color is written before any facet. The color callback writes later Color=
    // lines, which the reader applies to the facets that follow them.
    WriteText("\tFaces{\r\n\t\t%d\r\n\t\tColor=%x\r\n", CountWrittenFacets(facets, selectedOnly),
              FirstFacetColor(facets));
    const BOOL ok = ForEachWrittenFacet(
        facets, selectedOnly, [this](int32_t color) { WriteText("\t\tColor=%x\r\n", color); },
        [this](const CFacet& f) {
            // Any facet whose count is not 3 is written with four corners.
            if (f.m_nCount == 3)
                WriteText("\t\t3,%d,%d,%d\r\n", f.m_pVertex[0]->m_nNumber,
                          f.m_pVertex[1]->m_nNumber, f.m_pVertex[2]->m_nNumber);
            else
                WriteText("\t\t4,%d,%d,%d,%d\r\n", f.m_pVertex[0]->m_nNumber,
                          f.m_pVertex[1]->m_nNumber, f.m_pVertex[2]->m_nNumber,
                          f.m_pVertex[3]->m_nNumber);
            return AdvanceWriteProgress();
        });
    if (!ok)
        return FALSE;
    WriteText("\t}\r\n");
    return TRUE;
}

void CVekFileIO::WriteAsciiNames() {
    // The count and order come from the objects NoteWritten recorded, sub-scans included.
    WriteText("Name{\r\n\tNum=%d\r\n", static_cast<int>(Written().size()));
    for (const C3DObject* object : Written())
        WriteText("\tObjName=%s\r\n\tGroupName=%s\r\n", object->GetName(), object->GetGroupName());
    WriteText("}\r\n");
}
