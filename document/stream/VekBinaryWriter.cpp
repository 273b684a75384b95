// Writing of the binary variant ("BINARY") of the scan-data stream.
#include "document/stream/StreamObjects.h"
#include "document/stream/StreamTags.h"
#include "document/stream/StreamWriteOrder.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "model/mesh/Facet.h"
#include "platform/core/files/Archive.h"

#include <array>
#include <cstring>
#include <initializer_list>

namespace {

// Must equal the reader's constant, because both sides use it to decide whether a rotation value
// is one float or a double.
constexpr int LAST_FLOAT_ROTATION_VERSION = 301;
constexpr int MACHINE_FIELD_BYTES = 16;

// The block kind comes from nScanKind: 1 gives a line block, 2 a point block, and any other value
// a surface block.
int32_t OpeningTag(const C3DObject& object) {
    switch (object.m_header.nScanKind) {
    case 1:
        return stream_tag::LSC_OPEN;
    case 2:
        return stream_tag::PSC_OPEN;
    default:
        return stream_tag::RSC_OPEN;
    }
}

} // namespace

void CVekFileIO::WriteWord(int32_t value) {
    m_pFile->WriteWords(&value, 1);
}

void CVekFileIO::WriteWords(const int32_t* values, int count) {
    m_pFile->WriteWords(values, count);
}

// Above version 301 each value goes through the archive as a double, which the reader takes as two
// words; otherwise it goes as a one-word float.
void CVekFileIO::WriteRotation(const float (&rotation)[3]) {
    // Streams up to the last float version are read back as floats.
    for (float value : rotation) {
        if (m_nVersion > LAST_FLOAT_ROTATION_VERSION)
            *m_pFile->GetArchive() << static_cast<double>(value);
        else
            *m_pFile->GetArchive() << value;
    }
}

// Writes the identification line, the BINARY line, a zero byte that ReadBinary skips, then MARK,
// VERS and the version, and finally the header items closed by HDR_CLOSE. Each item has the word
// count the reader expects for its tag.
void CVekFileIO::WriteBinaryHeader() {
    const ScanStreamSettings& s = m_settings;
    m_pFile->WriteString(STREAM_IDENTIFICATION);
    m_pFile->WriteString("\r\nBINARY\r\n");
    *m_pFile->GetArchive() << BYTE{0};
    WriteWord(stream_tag::MARK);
    WriteWord(stream_tag::VERS);
    WriteWord(m_nVersion);
    WriteWord(stream_tag::HDR_OPEN);
    auto writeColor = [this](int32_t tag, COLORREF c) {
        const int32_t rgb[3] = {GetRValue(c), GetGValue(c), GetBValue(c)};
        WriteWord(tag);
        WriteWords(rgb, 3);
    };
    writeColor(stream_tag::RCLR, s.faceColor);
    writeColor(stream_tag::FCLR, s.foreColor);
    writeColor(stream_tag::BCLR, s.backColor);
    if (m_nVersion >= STREAM_NAMES_VERSION)
        writeColor(stream_tag::BCL1, s.backColor1);
    WriteWord(stream_tag::CCLR);
    for (COLORREF color : s.customColors)
        WriteWord(static_cast<int32_t>(color));
    WriteWord(stream_tag::EROT);
    WriteRotation(s.eyeRot);
    float objRot[3];
    // The object rotation comes from GetObjRot, not from the settings copy.
    GetObjRot(objRot);
    WriteWord(stream_tag::OROT);
    WriteRotation(objRot);
    char machine[MACHINE_FIELD_BYTES] = {};
    // strncpy pads a short name with zeros; a name of 16 or more characters is cut to 16 bytes
    // with no terminator, which the reader then adds.
    std::strncpy(machine, s.machineName, MACHINE_FIELD_BYTES);
    WriteWord(stream_tag::MACH);
    m_pFile->GetArchive()->Write(machine, MACHINE_FIELD_BYTES);
    WriteWord(stream_tag::FIVR);
    WriteWord(s.firmVersion);
    WriteWord(stream_tag::TRMS);
    WriteWord(s.triangleMesh);
    WriteWord(stream_tag::HDR_CLOSE);
}

// Writes the header, then each top-level object that passes the filters together with its
// sub-scans, then the names from STREAM_NAMES_VERSION on; returns FALSE on a cancel. The filters
// apply to top-level objects only.
BOOL CVekFileIO::WriteBinary(BOOL selectedOnly, BOOL visibleOnly) {
    WriteBinaryHeader();
    for (C3DObject* object : TopLevel()) {
        if (PassesFilter(object, selectedOnly, visibleOnly) &&
            !WriteBinaryObject(object, selectedOnly))
            return FALSE;
    }
    if (m_nVersion >= STREAM_NAMES_VERSION)
        WriteBinaryNames();
    return TRUE;
}

// Objects rejected by IsWrittenObject are skipped as success. Each written object is noted before
// its block, opens with its kind's tag but always closes with RSC_CLOSE, which the reader accepts
// for any block. A surface's sub-scans follow as blocks of their own, depth first.
BOOL CVekFileIO::WriteBinaryObject(C3DObject* object, BOOL selectedOnly) {
    if (!IsWrittenObject(*object, StreamVariant::Binary))
        return TRUE;
    C3DRectObject* surface = AsSurface(object);
    NoteWritten(object);
    WriteWord(OpeningTag(*object));
    if (!WriteBinaryScanParams(object) || !WriteBinaryVertices(object, selectedOnly))
        return FALSE;
    if (surface && m_bWriteFaces && !WriteBinaryFaces(surface, selectedOnly))
        return FALSE;
    WriteWord(stream_tag::RSC_CLOSE);
    if (surface) {
        for (int i = 0; i < SubScanCount(*surface); ++i) {
            // A cancel inside a sub-scan stops the whole stream.
            if (!WriteBinaryObject(SubScanAt(*surface, i), selectedOnly))
                return FALSE;
        }
    }
    return TRUE;
}

// CDSS comes first because the reader requires it right after the opening tag. An object without
// area parameters writes the values of a zero-initialised area. Always returns TRUE.
BOOL CVekFileIO::WriteBinaryScanParams(C3DObject* object) {
    tagSCAN_HEADER& h = object->m_header;
    RefreshWorkCoordSys(h);
    const tagSCAN_AREA none{};
    const tagSCAN_AREA& a = object->GetAreaParam() ? *object->GetAreaParam() : none;
    auto item = [this](int32_t tag, std::initializer_list<int32_t> words) {
        WriteWord(tag);
        for (int32_t word : words)
            WriteWord(word);
    };
    item(stream_tag::CDSS, {h.nCoordSys[0], h.nCoordSys[1]});
    item(stream_tag::RESO, {h.Resolution[0], h.Resolution[1], h.Resolution[2]});
    item(stream_tag::HDCP, {h.HardClip[0], h.HardClip[1], h.HardClip[2], h.HardClip[3],
                            h.HardClip[4], h.HardClip[5]});
    item(stream_tag::RTAX, {h.nRotateAxis, h.nAxisRotReso, a.nSurfaceIndex});
    item(stream_tag::STTL, {h.SensToTargetLength});
    item(stream_tag::SCDR, {a.bDraft});
    item(stream_tag::SMSC, {h.SmartScan});
    item(stream_tag::SZUP, {h.SetZUpper});
    item(stream_tag::ZUPP, {h.ZUpperPoint[0], h.ZUpperPoint[1]});
    item(stream_tag::PICH, {a.nPitchX, a.nPitchY});
    const std::array<int32_t, 6> area = StreamAreaWords(a);
    item(stream_tag::AREA, {area[0], area[1], area[2], area[3], area[4], area[5]});
    item(stream_tag::TIME, {object->m_nScanTime});
    item(stream_tag::KIND, {object->GetKind()});
    return TRUE;
}

BOOL CVekFileIO::WriteBinaryVertices(C3DObject* object, BOOL selectedOnly) {
    WriteWord(stream_tag::VRT_OPEN);
    // The announced count is NumberVertices under the same filter; the reader compares it with the
    // records it received to judge a cut block.
    WriteWord(object->NumberVertices(selectedOnly));
    const BOOL ok = ForEachWrittenVertex(
        *object, selectedOnly, [this] { WriteWord(stream_tag::ROW_MARKER); },
        [this](const CVertex& v) {
            // Each vertex is one four-word record, the marker and then raw x, y and z, written in
            // a single call.
            const int32_t record[4] = {v.IsValid() ? stream_tag::VALID_VERTEX
                                                   : stream_tag::INVALID_VERTEX,
                                       v.m_ptRaw.x, v.m_ptRaw.y, v.m_ptRaw.z};
            WriteWords(record, 4);
            return AdvanceWriteProgress();
        });
    if (!ok)
        return FALSE;
    WriteWord(stream_tag::VRT_CLOSE);
    return TRUE;
}

BOOL CVekFileIO::WriteBinaryFaces(C3DRectObject* surface, BOOL selectedOnly) {
    return WriteBinaryFacetBlock(surface->m_facets, selectedOnly);
}

BOOL CVekFileIO::WriteBinaryFacetBlock(const CFacetArray& facets, BOOL selectedOnly) {
    WriteWord(stream_tag::FCE_OPEN);
    // The count, then an opening COLR with the first facet's colour, so every facet has a colour
    // before its record.
    WriteWord(CountWrittenFacets(facets, selectedOnly));
    WriteWord(stream_tag::COLR);
    WriteWord(FirstFacetColor(facets));
    const BOOL ok = ForEachWrittenFacet(
        facets, selectedOnly,
        [this](int32_t color) {
            WriteWord(stream_tag::COLR);
            WriteWord(color);
        },
        [this](const CFacet& f) {
            // The corner count and the corners' numbers as one record.
            const int corners = f.GetCornerCount();
            int32_t record[1 + FACET_MAX_CORNERS];
            record[0] = f.m_nCount;
            for (int i = 0; i < corners; ++i)
                record[1 + i] = f.m_pVertex[i]->m_nNumber;
            WriteWords(record, 1 + corners);
            return AdvanceWriteProgress();
        });
    if (!ok)
        return FALSE;
    WriteWord(stream_tag::FCE_CLOSE);
    return TRUE;
}

void CVekFileIO::WriteBinaryNames() {
    WriteWord(stream_tag::NAME);
    WriteWord(static_cast<int32_t>(Written().size()));
    for (const C3DObject* object : Written()) {
        for (const char* text : {object->GetName(), object->GetGroupName()}) {
            // The length is cut to a byte: a text of 300 characters is announced, and written, as
            // 44 bytes, with no terminator.
            const auto length = static_cast<BYTE>(std::strlen(text));
            *m_pFile->GetArchive() << length;
            m_pFile->GetArchive()->Write(text, length);
        }
    }
}
