// Reading of the old scan-data format: a line-oriented text without the
// identification line, holding one plane surface and its sub-scans.
#include "document/stream/StreamFacetReader.h"
#include "document/stream/StreamObjects.h"
#include "document/stream/StreamText.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "model/ModelPreferences.h"
#include "model/objects/ObjectFields.h"
#include "model/objects/RectObject.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/CLocale.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Line size of the old format; a value line that does not scan reads as it.
constexpr int OLD_LINE_SIZE = 258;
// Deepest sub-scan nesting read; deeper files are taken as malformed.
constexpr int MAX_SUBSCAN_DEPTH = 32;
// Most vertices one row may have after gap filling: a scan line of the
// largest machine at the finest pitch has about 12,200.
constexpr int64_t MAX_OLD_ROW_POINTS = 65536;

bool IsLine(const char* line, const char* text) {
    return std::strcmp(line, text) == 0;
}

// a + b in 32-bit two's complement, as the file's producer computed it.
int32_t AddWrapping(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// A point line: "x,y,z" or "word x,y,z".
bool ParseOldPoint(const char* line, int32_t (&xyz)[3]) {
    const char* word = nullptr;
    return ScanPointLine(line, xyz, word);
}

// The points of one surface's rows, read whole before any row goes through
// the surface's scan-line intake. The intake fills gaps between points at the
// area's pitch, so a hostile row (a tiny pitch, far-apart points) could ask
// for any number of vertices: the filled size of each row and of all rows of
// a load are bounded, and checked for every row before any is filled.
class COldRows {
public:
    explicit COldRows(int64_t& filledBudget) : m_budget(filledBudget) {}

    // Appends a point (raw z already relative to the area); a point whose y
    // differs from the last one's starts a row.
    void Add(const tagPOINT3D& point) {
        if (m_rows.empty() || m_rows.back().front().y != point.y)
            m_rows.emplace_back();
        m_rows.back().push_back(point);
    }

    // The points the rows fill to, counted as the intake fills them, taken
    // from the budget; false, with nothing taken, when more than it holds or
    // when a row fills more points than any scan line has: such a file is
    // refused as too large, before anything is filled.
    bool TakeFromBudget(const C3DRectObject& surface) {
        int64_t filled = 0;
        for (const std::vector<tagPOINT3D>& row : m_rows) {
            const int64_t size = surface.FilledLineSize(row, MAX_OLD_ROW_POINTS);
            if (size > MAX_OLD_ROW_POINTS)
                return false;
            filled += size;
            if (filled > m_budget)
                return false;
        }
        m_budget -= filled;
        return true;
    }

    // Hands the rows to the surface in order, each as vertices numbered with
    // the surface's next vertex numbers when its turn comes, as a scanned line
    // would be (the intake numbers the points it fills in).
    void HandOver(C3DRectObject& surface) {
        for (const std::vector<tagPOINT3D>& row : m_rows) {
            CRowVertices list;
            for (const tagPOINT3D& p : row)
                list.m_list.Add(new CVertex(p.x, p.y, p.z, TRUE, surface.m_nNextVertexNo++));
            surface.AddScanLine(list.m_list, GetModelPreferences().GetUseNotOnPitch());
        }
        m_rows.clear();
    }

private:
    // A row's vertices on their way through the intake, deleted afterwards.
    class CRowVertices {
    public:
        ~CRowVertices() { m_list.DeleteVertices(); }
        CVertexPtrArray m_list;
    };

    std::vector<std::vector<tagPOINT3D>> m_rows;
    int64_t& m_budget;
};

} // namespace

BOOL CVekFileIO::ReadOld(const char* firstLine) {
    int32_t version = 0;
    if (!ScanKeyNumbers(firstLine, "VERSION=", "d", &version)) {
        m_nVersion = -1;
        ThrowMalformedStream();
    }
    m_nVersion = version;
    m_bOldFormat = TRUE;
    m_nOldFilledBudget = m_nOldFillLimit;
    m_bOldFileRefused = FALSE;
    // The notice that the file's colours are lost comes after the reading,
    // whatever its outcome, but not for a file refused for its size: that
    // file is not opened at all, and its refusal says so alone.
    BOOL read = FALSE;
    try {
        read = ReadOldSurface();
    } catch (...) {
        AfxMessageBox(LoadStringResource(IDS_OLD_VERSION_FILE), MB_OK);
        throw;
    }
    if (m_bOldFileRefused) {
        AfxMessageBox(LoadStringResource(IDS_OLD_FILE_TOO_MANY_POINTS), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    AfxMessageBox(LoadStringResource(IDS_OLD_VERSION_FILE), MB_OK);
    return read;
}

BOOL CVekFileIO::ReadOldSurface() {
    std::unique_ptr<C3DRectObject> surface = NewStreamPlane(*m_pFactory);
    if (!ReadOldScanParams(surface.get()) || !ReadOldHeader() || !ReadOldVertices(surface.get(), 0))
        return FALSE;
    surface->SetChildPaths(0);
    AddLoaded(std::move(surface));
    return TRUE;
}

BOOL CVekFileIO::ReadOldScanParams(C3DRectObject* surface) {
    tagSCAN_AREA* area = surface->GetAreaParam();
    char line[OLD_LINE_SIZE];
    char value[OLD_LINE_SIZE];
    int pitchX = 0; // the X value waiting for its Y line
    int z = 0;      // the Z value waiting for its W line
    for (;;) {
        m_pFile->ReadLine(line, OLD_LINE_SIZE);
        if (!AdvanceReadProgress())
            return FALSE;
        switch (line[0]) {
        case 'B':
            surface->m_header.SmartScan = m_pFile->ReadInt(value, OLD_LINE_SIZE);
            break;
        case 'D':
            if (const int mode = m_pFile->ReadInt(value, OLD_LINE_SIZE); area)
                area->nLineMode = mode == 1 ? 3 : 1;
            break;
        case 'T':
            surface->m_nScanTime = m_pFile->ReadInt(value, OLD_LINE_SIZE);
            m_pFile->ReadLine(value, OLD_LINE_SIZE);
            return TRUE;
        case 'W': {
            m_pFile->ReadLine(value, OLD_LINE_SIZE);
            int32_t corners[4];
            if (ScanKeyNumbers(value, "", "dddd", corners) && area) {
                area->x1 = corners[0];
                area->y1 = corners[1];
                area->x2 = corners[2];
                area->y2 = corners[3];
                area->z1 = area->z2 = z;
            }
            break;
        }
        case 'X':
            pitchX = m_pFile->ReadInt(value, OLD_LINE_SIZE);
            break;
        case 'Y':
            if (const int pitchY = m_pFile->ReadInt(value, OLD_LINE_SIZE); area) {
                area->nPitchX = pitchX;
                area->nPitchY = pitchY;
            }
            break;
        case 'Z':
            z = m_pFile->ReadInt(value, OLD_LINE_SIZE);
            break;
        default:
            m_pFile->UnreadLine(line);
            ThrowMalformedStream();
        }
    }
}

BOOL CVekFileIO::ReadOldHeader() {
    char line[OLD_LINE_SIZE];
    for (;;) {
        m_pFile->ReadLine(line, OLD_LINE_SIZE);
        if (!AdvanceReadProgress())
            return FALSE;
        float rot[3];
        int32_t number = 0;
        char word[OLD_LINE_SIZE];
        if (ScanKeyNumbers(line, "RendObjColor=", "d", &number) ||
            ScanKeyNumbers(line, "RendBkColor=", "d", &number))
            continue;
        if (IsLine(line, "CustomColors")) {
            COLORREF colors[STREAM_CUSTOM_COLORS];
            bool all = true;
            for (COLORREF& c : colors) {
                int32_t v = 0;
                m_pFile->ReadLine(word, OLD_LINE_SIZE);
                all = ScanKeyNumbers(word, "", "x", &v) && all;
                c = static_cast<COLORREF>(v);
            }
            if (all)
                std::memcpy(m_settings.customColors, colors, sizeof colors);
            continue;
        }
        if (ScanTextCLocale(line, "EyeRot=%f,%f,%f", &rot[0], &rot[1], &rot[2]) == 3)
            continue;
        if (ScanTextCLocale(line, "Rot=%f,%f,%f", &rot[0], &rot[1], &rot[2]) == 3) {
            std::memcpy(m_settings.objRot, rot, sizeof rot);
            continue;
        }
        if (ScanTextCLocale(line, "Machine=%257s", word) == 1) {
            char field[OBJECT_NAME_SIZE];
            CopyObjectName(field, word);
            m_settings.machineName = field;
            continue;
        }
        if (ScanKeyNumbers(line, "TriangleMesh=", "d", &number)) {
            m_settings.triangleMesh = number;
            continue;
        }
        m_pFile->UnreadLine(line);
        if (!IsLine(line, "L"))
            ThrowMalformedStream();
        return TRUE;
    }
}

BOOL CVekFileIO::ReadOldVertices(C3DRectObject* surface, int depth) {
    if (depth > MAX_SUBSCAN_DEPTH)
        ThrowMalformedStream();
    char line[OLD_LINE_SIZE];
    do {
        m_pFile->ReadLine(line, OLD_LINE_SIZE);
    } while (line[0] != 'L');
    m_pFile->ReadLine(line, OLD_LINE_SIZE); // the point count, not needed
    const int32_t z0 = surface->GetAreaParam() ? surface->GetAreaParam()->z1 : 0;
    COldRows rows(m_nOldFilledBudget);
    for (;;) {
        m_pFile->ReadLine(line, OLD_LINE_SIZE);
        if (!AdvanceReadProgress())
            return FALSE;
        if (line[0] == 'E')
            break;
        int32_t xyz[3];
        if (line[0] == 'S' || !ParseOldPoint(line, xyz))
            continue;
        rows.Add(tagPOINT3D{xyz[0], xyz[1], AddWrapping(xyz[2], z0)});
    }
    if (!rows.TakeFromBudget(*surface)) {
        m_bOldFileRefused = TRUE;
        return FALSE;
    }
    rows.HandOver(*surface);
    // The trailer runs to a line "E" or the end of the data. The data ending
    // inside one of its lines or sub-scans ends it too: the sub-scan being
    // read is dropped, the rest loads.
    BOOL result = TRUE;
    UnlessDataEnds([&] { result = ReadOldTrailer(surface, depth); });
    return result;
}

BOOL CVekFileIO::ReadOldTrailer(C3DRectObject* surface, int depth) {
    char line[OLD_LINE_SIZE];
    while (!m_pFile->IsAtEnd()) {
        m_pFile->ReadLine(line, OLD_LINE_SIZE);
        if (!AdvanceReadProgress())
            return FALSE;
        if (IsLine(line, "E"))
            break;
        if (IsLine(line, "FaceColor")) {
            do {
                m_pFile->ReadLine(line, OLD_LINE_SIZE);
            } while (!IsLine(line, "E"));
            continue;
        }
        const bool last = IsLine(line, "SubScan");
        if (!last && !IsLine(line, "Sub"))
            continue;
        const int count = m_pFile->ReadInt(line, OLD_LINE_SIZE);
        for (int i = 0; i < count; ++i) {
            std::unique_ptr<C3DRectObject> sub = NewStreamPlane(*m_pFactory);
            sub->m_nKind = OBJECT_KIND_ADDED;
            if (!ReadOldScanParams(sub.get()) || !ReadOldVertices(sub.get(), depth + 1))
                return FALSE;
            sub->m_pParent = surface;
            surface->m_subScans.push_back(sub.release());
        }
        if (last)
            break;
    }
    return TRUE;
}
