// Reading of the text variant ("ASCII") of the scan-data stream.
#include "document/stream/StreamFacetReader.h"
#include "document/stream/StreamObjects.h"
#include "document/stream/StreamRowReader.h"
#include "document/stream/StreamText.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "model/objects/ObjectFields.h"
#include "model/objects/RectObject.h"
#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <cstring>
#include <string>

namespace {

// Header keys as read (the delimiter is part of the token).
constexpr int HEADER_KEY_SIZE = 64;
// The shortest vertex line: three one-digit numbers, two commas, a line end.
constexpr int SHORTEST_VERTEX_LINE = 6;

bool IsLine(const char* line, const char* text) {
    return std::strcmp(line, text) == 0;
}

// "%x,%x,%x" as a colour of the low bytes of its three values.
bool ScanColor(const char* text, COLORREF& color) {
    int32_t rgb[3];
    if (!ScanKeyNumbers(text, "", "xxx", rgb))
        return false;
    color = RGB(static_cast<BYTE>(rgb[0]), static_cast<BYTE>(rgb[1]), static_cast<BYTE>(rgb[2]));
    return true;
}

bool ScanRotation(const char* text, float (&rotation)[3]) {
    float values[3];
    if (ScanTextCLocale(text, "%f,%f,%f", &values[0], &values[1], &values[2]) != 3)
        return false;
    std::memcpy(rotation, values, sizeof values);
    return true;
}

// Sixteen hexadecimal values separated by commas.
bool ScanCustomColors(const char* text, COLORREF (&colors)[STREAM_CUSTOM_COLORS]) {
    static const std::string shape(STREAM_CUSTOM_COLORS, 'x');
    int32_t values[STREAM_CUSTOM_COLORS];
    if (!ScanKeyNumbers(text, "", shape.c_str(), values))
        return false;
    for (int i = 0; i < STREAM_CUSTOM_COLORS; ++i)
        colors[i] = static_cast<COLORREF>(values[i]);
    return true;
}

// A header value "%d"; one that does not scan leaves the setting.
void ScanSetting(const char* text, int& setting) {
    int32_t value = 0;
    if (ScanKeyNumbers(text, "", "d", &value))
        setting = value;
}

// The first blank-free word, cut to a 32-byte field.
bool ScanMachineName(const char* text, CString& name) {
    while (*text == ' ')
        ++text;
    size_t length = 0;
    while (text[length] && text[length] != ' ')
        ++length;
    if (length == 0)
        return false;
    char field[OBJECT_NAME_SIZE];
    CopyObjectName(field, std::string(text, length).c_str());
    name = field;
    return true;
}

// A vertex line: "x,y,z" (valid) or "word x,y,z" (invalid when the word
// begins with E). False when the line is neither.
bool ParseVertexLine(const char* line, int32_t (&xyz)[3], BOOL& valid) {
    const char* word = nullptr;
    if (!ScanPointLine(line, xyz, word))
        return false;
    valid = word == nullptr || *word != 'E';
    return true;
}

// A header key (with its "=") and what its value line sets; a value that
// does not scan completely changes nothing.
struct HeaderKey {
    const char* key;
    void (*apply)(const char* value, ScanStreamSettings& s);
};

constexpr HeaderKey HEADER_KEYS[] = {
    {"FaceColor=", [](const char* v, ScanStreamSettings& s) { ScanColor(v, s.faceColor); }},
    {"ForeColor=", [](const char* v, ScanStreamSettings& s) { ScanColor(v, s.foreColor); }},
    {"BackColor=",
     [](const char* v, ScanStreamSettings& s) {
         if (ScanColor(v, s.backColor))
             s.backColor1 = s.backColor;
     }},
    {"BackColor1=", [](const char* v, ScanStreamSettings& s) { ScanColor(v, s.backColor1); }},
    {"CustomColors=",
     [](const char* v, ScanStreamSettings& s) { ScanCustomColors(v, s.customColors); }},
    {"EyeRot=", [](const char* v, ScanStreamSettings& s) { ScanRotation(v, s.eyeRot); }},
    {"ObjRot=", [](const char* v, ScanStreamSettings& s) { ScanRotation(v, s.objRot); }},
    {"MachineName=",
     [](const char* v, ScanStreamSettings& s) { ScanMachineName(v, s.machineName); }},
    {"FirmVersion=", [](const char* v, ScanStreamSettings& s) { ScanSetting(v, s.firmVersion); }},
    {"TriangleMesh=", [](const char* v, ScanStreamSettings& s) { ScanSetting(v, s.triangleMesh); }},
};

const HeaderKey* FindHeaderKey(const char* token) {
    for (const HeaderKey& k : HEADER_KEYS) {
        if (IsLine(token, k.key))
            return &k;
    }
    return nullptr;
}

} // namespace

// The stream must open with a "Version=" line. Blocks then follow in any order, and a "Header{"
// may come before or after the scan blocks, because it is only checked once the data has ended.
BOOL CVekFileIO::ReadAscii() {
    int32_t version = 0;
    if (!ScanKeyNumbers(NextLine(), "Version=", "d", &version))
        ThrowMalformedStream();
    m_nVersion = version;
    bool headerSeen = false;
    bool namesSeen = false;
    // Blocks until the end of the data; a last line without its end is dropped.
    while (const char* line = NextLineOrEnd(true)) {
        if (!AdvanceReadProgress())
            return FALSE;
        // Only the three scan keywords give a block kind. A line that is none of the block
        // keywords makes the whole stream malformed.
        StreamBlock block;
        if (IsLine(line, "Header{")) {
            if (!ReadAsciiHeader())
                return FALSE;
            headerSeen = true;
            continue;
        }
        if (IsLine(line, "Name{")) {
            // This records only the outcome of the last "Name{" section read. A section cut by the
            // end of the data reports false.
            namesSeen = ReadAsciiNames();
            continue;
        }
        if (IsLine(line, "RectScan{"))
            block = StreamBlock::Surface;
        else if (IsLine(line, "LineScan{"))
            block = StreamBlock::Line;
        else if (IsLine(line, "PointScan{"))
            block = StreamBlock::Point;
        else
            ThrowMalformedStream();
        // A block cut before its coordinate systems holds nothing.
        const char* coordSys = NextLineOrEnd(false);
        if (!coordSys)
            break;
        int32_t ab[2];
        // The two hexadecimal coordinate-system words choose the object type that NewStreamObject
        // builds. A pair it cannot build gives null, which is treated as malformed.
        if (!ScanKeyNumbers(coordSys, "CoordSys=", "xx", ab))
            ThrowMalformedStream();
        std::unique_ptr<C3DObject> object = NewStreamObject(*m_pFactory, block, ab[0], ab[1]);
        if (!object)
            ThrowMalformedStream();
        if (!ReadAsciiScanParams(object.get()))
            return FALSE;
        if (!FinishLoadedObject(std::move(object)))
            return FALSE;
    }
    // A stream with no header is refused even when all its scan blocks loaded, so check this after
    // the loop and not per block.
    if (!headerSeen)
        ThrowMalformedStream();
    NoteStreamEnd(namesSeen, false);
    return TRUE;
}

BOOL CVekFileIO::FinishLoadedObject(std::unique_ptr<C3DObject> object) {
    // ReadAsciiScanParams stops a surface block as soon as its Kind is the polymesh kind. The
    // surface arrives here and is refused with a message, and the load fails. The object is
    // destroyed when the unique_ptr goes out of scope.
    const C3DRectObject* surface = AsSurface(object.get());
    if (surface && surface->GetKind() == OBJECT_KIND_POLYMESH) {
        AfxMessageBox(LoadStringResource(IDS_NO_SCAN_DATA), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    AddLoaded(std::move(object));
    return TRUE;
}

BOOL CVekFileIO::ReadAsciiHeader() {
    char key[HEADER_KEY_SIZE];
    // The end of the data ends the header; a key or value cut short is dropped.
    for (;;) {
        // UnlessDataEnds returns false when the data ends inside the key. The header then ends
        // with the keys applied so far, which is not an error.
        if (!UnlessDataEnds([&] { m_pFile->ReadToken(key, HEADER_KEY_SIZE, "="); }))
            return TRUE;
        if (!AdvanceReadProgress())
            return FALSE;
        if (IsLine(key, "}"))
            return TRUE;
        const HeaderKey* known = FindHeaderKey(key);
        // Any key outside the HEADER_KEYS table makes the stream malformed, unlike scan-parameter
        // lines, which are skipped when unknown.
        if (!known)
            ThrowMalformedStream();
        const char* value = NextLineOrEnd(false);
        if (!value)
            return TRUE;
        // The value is the rest of its line. Each setter leaves the setting alone when the value
        // does not scan.
        known->apply(value, m_settings);
    }
}

BOOL CVekFileIO::ReadAsciiScanParams(C3DObject* object) {
    tagSCAN_HEADER& h = object->m_header;
    tagSCAN_AREA* area = object->GetAreaParam();
    bool verticesRead = false;
    bool facesRead = false;
    // Parameter lines may come in any order. A line that matches none of the branches below is
    // skipped without error.
    for (;;) {
        // The end of the data ends the block with what was read.
        const char* line = NextLineOrEnd(false);
        if (!line) {
            // A surface cut before a complete Faces block goes through DropFacetsOfCutSurface. A
            // Faces block that was itself cut has already been dropped inside ReadAsciiFaces.
            if (!facesRead && AsSurface(object))
                DropFacetsOfCutSurface(object);
            return TRUE;
        }
        if (!AdvanceReadProgress())
            return FALSE;
        // This has six slots, enough for the largest shape scanned below (HardClip and Area).
        int32_t v[6];
        if (ScanKeyNumbers(line, "Resolution=", "ddd", v)) {
            std::memcpy(h.Resolution, v, sizeof h.Resolution);
        } else if (ScanKeyNumbers(line, "AxisRotReso=", "d", v)) {
            h.nAxisRotReso = v[0];
        } else if (ScanKeyNumbers(line, "HardClip=", "dddddd", v)) {
            std::memcpy(h.HardClip, v, sizeof h.HardClip);
        } else if (ScanKeyNumbers(line, "RotateAxis=", "xdd", v)) {
            h.nRotateAxis = v[0];
            h.nAxisRotReso = v[1];
            if (area)
                area->nSurfaceIndex = v[2];
        } else if (ScanKeyNumbers(line, "RotateAxis=", "x", v)) {
            h.nRotateAxis = v[0];
        } else if (ScanKeyNumbers(line, "SensToTargetLength=", "d", v)) {
            h.SensToTargetLength = v[0];
        } else if (ScanKeyNumbers(line, "ScanDir=", "x", v)) {
            if (area)
                area->bDraft = v[0];
        } else if (ScanKeyNumbers(line, "SmartScan=", "d", v)) {
            h.SmartScan = v[0];
        } else if (ScanKeyNumbers(line, "SetZUpper=", "d", v)) {
            h.SetZUpper = v[0];
        } else if (ScanKeyNumbers(line, "ZUpperPoint=", "dd", v)) {
            h.ZUpperPoint[0] = v[0];
            h.ZUpperPoint[1] = v[1];
        } else if (ScanKeyNumbers(line, "RotateAngle=", "d", v)) {
            // This sets the same field as the third RotateAxis value, so whichever of the two
            // lines comes later wins.
            if (area)
                area->nSurfaceIndex = v[0];
        } else if (ScanKeyNumbers(line, "Pitch=", "dd", v)) {
            if (area) {
                area->nPitchX = v[0];
                area->nPitchY = v[1];
            }
        } else if (ScanKeyNumbers(line, "Area=", "dddddd", v)) {
            if (area)
                SetStreamArea(*object, {v[0], v[1], v[2], v[3], v[4], v[5]});
        } else if (ScanKeyNumbers(line, "Time=", "d", v)) {
            object->m_nScanTime = v[0];
        } else if (ScanKeyNumbers(line, "Kind=", "x", v)) {
            object->m_nKind = v[0];
            // The rest of this block is left unread. FinishLoadedObject then refuses the object.
            if (AsSurface(object) && object->GetKind() == OBJECT_KIND_POLYMESH)
                return TRUE;
        } else if (IsLine(line, "Vertices{")) {
            // One vertex block, before any facets refer to it.
            if (verticesRead || facesRead)
                ThrowMalformedStream();
            verticesRead = true;
            VECTORF direction;
            // The scan direction comes from the header's object rotation, so a Header block placed
            // after this scan block does not affect it.
            object->UpdateScanDirection(&direction, m_settings.objRot);
            if (!ReadAsciiVertices(object))
                return FALSE;
        } else if (IsLine(line, "Faces{")) {
            // Faces refer to vertex numbers, so only surfaces take them, and only once.
            if (facesRead || !AsSurface(object))
                ThrowMalformedStream();
            facesRead = true;
            if (!ReadAsciiFaces(object))
                return FALSE;
        } else if (IsLine(line, "}")) {
            return TRUE;
        }
    }
}

int CVekFileIO::ScanCountLine(const char* line, const char* key) {
    int32_t count = 0;
    // Only a number that fails to scan is refused here. Range checks are left to the callers.
    if (!ScanKeyNumbers(line, key, "d", &count))
        ThrowMalformedStream();
    return count;
}

// The three outcomes are DataEnded when the input runs out, Stopped on a cancel or when onLine
// returns false, and Closed on a "}" line. The "}" check comes first, so onLine never sees the
// closing line.
template <typename OnLine> CVekFileIO::BlockEnd CVekFileIO::ForEachBlockLine(OnLine onLine) {
    for (;;) {
        const char* line = NextLineOrEnd(false);
        if (!line)
            return BlockEnd::DataEnded;
        if (!AdvanceReadProgress())
            return BlockEnd::Stopped;
        if (IsLine(line, "}"))
            return BlockEnd::Closed;
        if (!onLine(line))
            return BlockEnd::Stopped;
    }
}

BOOL CVekFileIO::ReadAsciiVertices(C3DObject* object) {
    const char* countLine = NextLineOrEnd(false);
    if (!countLine)
        return TRUE; // cut before its first row
    // The announced count is not trusted. PlausibleVertexCount weighs it against the shortest
    // possible vertex line before it sizes the row reader.
    const int announced = ScanCountLine(countLine, "");
    RefreshWorkCoordSys(object->m_header);
    CStreamRowReader rows(*object, PlausibleVertexCount(announced, SHORTEST_VERTEX_LINE));
    const BlockEnd end = ForEachBlockLine([&rows](const char* line) {
        // An "S" line starts a new scan row. The vertices that follow belong to it.
        if (line[0] == 'S') {
            rows.StartRow();
            return true;
        }
        int32_t xyz[3];
        BOOL valid = TRUE;
        if (!ParseVertexLine(line, xyz, valid)) {
            // A line that is neither a row start nor a vertex shows a format error and stops the
            // read, which makes ReadAsciiVertices return FALSE.
            AfxMessageBox(AFX_IDP_FAILED_INVALID_FORMAT);
            return false;
        }
        // A vertex before the first "S" line has no row to join, so the stream is malformed.
        if (!rows.HasRow())
            ThrowMalformedStream();
        rows.AddVertex(xyz[0], xyz[1], xyz[2], valid);
        return true;
    });
    if (end == BlockEnd::Stopped)
        return FALSE;
    // A cut block keeps what was read through FinishCutVertices. Only a closed block goes through
    // Finish.
    if (end == BlockEnd::DataEnded)
        FinishCutVertices(rows, object, false);
    else
        rows.Finish();
    return TRUE;
}

BOOL CVekFileIO::ReadAsciiFaces(C3DObject* object) {
    const char* countLine = NextLineOrEnd(false);
    if (!countLine) {
        DropFacetsOfCutSurface(object);
        return TRUE;
    }
    // AsSurface is non-null here, because ReadAsciiScanParams accepts "Faces{" only for surfaces.
    CStreamFacetReader facets(*AsSurface(object), ScanCountLine(countLine, ""));
    const BlockEnd end = ForEachBlockLine([&facets](const char* line) {
        int32_t color = 0;
        // A Color= line sets the color for the facet lines that follow it.
        if (ScanKeyNumbers(line, "Color=", "x", &color)) {
            facets.SetColor(color);
            return true;
        }
        int32_t values[1 + FACET_MAX_CORNERS];
        const char* p = line;
        int n = 0;
        // Fewer than four numbers cannot be a corner count plus three corners, so such a line is
        // skipped silently. For example, "3,10,11" gives n = 3.
        if (!NumbersRead(ScanIntList(p, ',', values, 1 + FACET_MAX_CORNERS, n)) || n < 4)
            return true; // not a facet line
        // For example, "4,1,2,3" gives n = 4 with three corners, fewer than the count of 4, and
        // throws. A count smaller than the corners given, as in "3,1,2,3,4", passes.
        if (n - 1 < values[0])
            ThrowMalformedStream(); // fewer corners than its count
        facets.AddFacet(values[0], values + 1);
        return true;
    });
    if (end == BlockEnd::Stopped)
        return FALSE;
    if (end == BlockEnd::DataEnded)
        DropFacetsOfCutSurface(object);
    else
        facets.Finish();
    return TRUE;
}

bool CVekFileIO::ReadAsciiNames() {
    // The data may end anywhere in the section: the pairs read whole keep
    // their names, and the rest of the objects are named by default.
    const char* countLine = NextLineOrEnd(false);
    if (!countLine)
        return false;
    // The count is taken as written. Pairs that have no loaded object are still read and handed to
    // NameLoaded.
    const int count = ScanCountLine(countLine, "Num=");
    for (int i = 0; i < count; ++i) {
        const char* nameLine = NextLineOrEnd(false);
        if (!nameLine)
            return false;
        // The key may appear anywhere in the line. The name is everything after the first '=', so
        // "ObjName=a=b" gives "a=b".
        if (!std::strstr(nameLine, "ObjName="))
            ThrowMalformedStream();
        // strchr cannot return null here, since the strstr above found a '=' inside "ObjName=".
        const std::string name = std::strchr(nameLine, '=') + 1;
        const char* groupLine = NextLineOrEnd(false);
        if (!groupLine)
            return false;
        if (!std::strstr(groupLine, "GroupName="))
            ThrowMalformedStream();
        // Pairs beyond the objects read have no object to name.
        NameLoaded(static_cast<size_t>(i), name.c_str(), std::strchr(groupLine, '=') + 1);
    }
    const char* closing = NextLineOrEnd(false);
    if (!closing)
        return false;
    // The closing line only has to contain "}".
    if (!std::strstr(closing, "}"))
        ThrowMalformedStream();
    return true;
}
