/*
 * Loads and saves scan-data streams for CVekFileIO over a CFileIO. Load resets the read state,
 * begins a progress over the file length, and lets LoadBody pick the old, ASCII or binary reader
 * from the first two lines. Objects collect in m_loaded and settings in the copy m_settings, and
 * both reach the caller only when the whole read succeeded; they are dropped on failure or on an
 * exception. Save stores the write options, and RunWriter picks the binary or ASCII writer.
 * Reading reports progress by file position, writing by records counted in m_nProgressCount.
 */
#include "document/stream/VekFileIO.h"

#include "document/stream/StreamObjects.h"
#include "document/stream/StreamRowReader.h"
#include "document/stream/TextFileIO.h"
#include "model/Progress.h"
#include "model/mesh/Facet.h"
#include "model/objects/3DObject.h"
#include "model/objects/RectObject.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"

#include <algorithm>
#include <cstring>

namespace {

// Room for 40 characters and a terminator: only that much of the first line is compared with
// STREAM_IDENTIFICATION.
constexpr int IDENTIFICATION_LINE_SIZE = 41;
// Room for 8 characters, enough for ASCII and BINARY; any variant line other than ASCII is read as
// binary.
constexpr int VARIANT_LINE_SIZE = 9;
// Records read between two questions for the stream position.
constexpr int READ_POSITION_STRIDE = 256;

} // namespace

CVekFileIO::CVekFileIO(CFileIO* file, ScanStreamSettings* settings, IScanObjectFactory* factory,
                       CProgress* progress, const tagPROGRESS_TEXT* progressText)
    : m_pFile(file), m_pSettings(settings), m_pFactory(factory), m_settings(*settings),
      m_pProgress(progress), m_pProgressText(progressText) {
    m_line[0] = '\0';
}

CVekFileIO::~CVekFileIO() = default;

// The count is reset even without a progress; m_bProgressBegun is set only when a progress exists,
// and it gates the later End calls.
void CVekFileIO::BeginProgress(int total) {
    m_nProgressCount = 0;
    if (!m_pProgress)
        return;
    const char* text = m_pProgressText ? static_cast<const char*>(m_pProgressText->text) : "";
    const BOOL cancelable = m_pProgressText ? m_pProgressText->cancelable : FALSE;
    m_pProgress->Begin(text, 0, 100, 1, total, cancelable);
    m_bProgressBegun = TRUE;
}

BOOL CVekFileIO::AdvanceReadProgress() {
    if (!m_pProgress)
        return TRUE;
    // Asking a file for its position is a system call, which would cost more
    // than reading the record: the position is asked every
    // READ_POSITION_STRIDE records, a small part of a display step on any
    // file large enough to need a progress; the user may cancel at every one.
    if (m_nProgressCount++ % READ_POSITION_STRIDE == 0)
        m_nReadPosition = m_pFile->GetPosition();
    return m_pProgress->SetPos(m_nReadPosition);
}

BOOL CVekFileIO::AdvanceWriteProgress() {
    // Every written record counts here; Save's total is twice the vertex count.
    ++m_nProgressCount;
    if (!m_pProgress)
        return TRUE;
    return m_pProgress->SetPos(m_nProgressCount);
}

const char* CVekFileIO::NextLine() {
    m_pFile->ReadLine(m_line, LINE_BUFFER_SIZE);
    return m_line;
}

// Returns nullptr both at the end and for a line cut by the end; only the first case is marked
// here as ended early, and only when the end was not expected.
const char* CVekFileIO::NextLineOrEnd(bool endMayFollow) {
    if (m_pFile->IsAtEnd()) {
        if (!endMayFollow)
            m_bEndedEarly = TRUE;
        return nullptr;
    }
    return UnlessDataEnds([this] { NextLine(); }) ? m_line : nullptr;
}

bool CVekFileIO::ReadTagOrEnd(int32_t& tag, bool endMayFollow) {
    if (m_pFile->IsAtEnd()) {
        if (!endMayFollow)
            m_bEndedEarly = TRUE;
        return false;
    }
    return UnlessDataEnds([&] { m_pFile->ReadWords(&tag, 1); });
}

void CVekFileIO::FinishCutVertices(CStreamRowReader& rows, C3DObject* object, bool allRead) {
    // The object is remembered only when the row reader reports a dropped line.
    if (rows.FinishCut(allRead))
        m_pLineDroppedFrom = object;
}

// Only one surface is remembered: a later cut surface replaces an earlier one.
void CVekFileIO::DropFacetsOfCutSurface(C3DObject* object) {
    C3DRectObject* surface = AsSurface(object);
    SurfaceFacets(*surface).RemoveAllAndUnlink();
    surface->m_ridges.RemoveAll();
    m_pSurfaceToMesh = surface;
}

// The stream counts as ended early when its version has names but none were read, unless it came
// from the scan log, or when a project stream lacks the end mark.
void CVekFileIO::NoteStreamEnd(bool namesRead, bool endMarkRead) {
    m_bNamesRead = namesRead;
    m_bEndMarkRead = endMarkRead;
    if (m_nVersion >= STREAM_NAMES_VERSION && !namesRead && m_source != StreamSource::ScanLog)
        m_bEndedEarly = TRUE;
    if (m_source == StreamSource::Project && !endMarkRead)
        m_bEndedEarly = TRUE;
}

// For example, length 2,000, position 400 and 16 bytes a vertex allow at most 100: 50 announced
// stays 50, and -5 becomes 0.
INT_PTR CVekFileIO::PlausibleVertexCount(int32_t announced, int bytesPerVertex) {
    const int left = m_pFile->GetLength() - m_pFile->GetPosition();
    return std::clamp<INT_PTR>(announced, 0, std::max(left, 0) / bytesPerVertex);
}

void CVekFileIO::AddLoaded(std::unique_ptr<C3DObject> object) {
    m_loaded.push_back(std::move(object));
}

void CVekFileIO::NameLoaded(size_t index, const char* name, const char* group) {
    if (index >= m_loaded.size())
        return;
    m_loaded[index]->SetName(name);
    m_loaded[index]->SetGroupName(group);
    // Holds the highest index named plus one, so naming 0 and then 3 leaves 4.
    m_nObjectsNamed = std::max(m_nObjectsNamed, index + 1);
}

BOOL CVekFileIO::Load(ScanObjectList& objects) {
    m_loaded.clear();
    m_settings = *m_pSettings;
    m_bOldFormat = FALSE;
    m_bEndedEarly = FALSE;
    m_bNamesRead = FALSE;
    m_nObjectsNamed = 0;
    m_bEndMarkRead = FALSE;
    m_pSurfaceToMesh = nullptr;
    m_pLineDroppedFrom = nullptr;
    const int length = m_pFile->GetLength();
    // An empty file is refused before any progress begins.
    if (length == 0)
        return FALSE;
    BeginProgress(length);
    BOOL ok = FALSE;
    try {
        ok = LoadBody();
        // The final SetPos brings the bar to its end and may still cancel the load.
        if (ok && m_pProgress && !m_pProgress->SetPos(length))
            ok = FALSE;
    } catch (...) {
        m_loaded.clear();
        m_pSurfaceToMesh = nullptr;
        m_pLineDroppedFrom = nullptr;
        if (m_bProgressBegun)
            m_pProgress->End();
        throw;
    }
    if (m_bProgressBegun)
        m_pProgress->End();
    if (!ok) {
        m_loaded.clear();
        m_pSurfaceToMesh = nullptr;
        m_pLineDroppedFrom = nullptr;
        return FALSE;
    }
    for (auto& object : m_loaded)
        objects.push_back(std::move(object));
    m_loaded.clear();
    *m_pSettings = m_settings;
    return TRUE;
}

BOOL CVekFileIO::LoadBody() {
    char first[IDENTIFICATION_LINE_SIZE];
    m_pFile->ReadLine(first, IDENTIFICATION_LINE_SIZE);
    if (std::strcmp(first, STREAM_IDENTIFICATION) != 0)
        return ReadOld(first);
    char variant[VARIANT_LINE_SIZE];
    m_pFile->ReadLine(variant, VARIANT_LINE_SIZE);
    return std::strcmp(variant, "ASCII") == 0 ? ReadAscii() : ReadBinary();
}

bool CVekFileIO::PassesFilter(const C3DObject* object, BOOL selectedOnly, BOOL visibleOnly) {
    return !(selectedOnly && !object->m_bActive) && !(visibleOnly && !object->m_bVisible);
}

BOOL CVekFileIO::Save(const std::vector<C3DObject*>& objects, BOOL binary, BOOL writeFaces,
                      BOOL selectedOnly, BOOL visibleOnly, int version) {
    m_nVersion = version;
    m_bWriteFaces = writeFaces;
    m_topLevel = objects;
    int total = 0;
    if (m_pProgress) {
        for (C3DObject* object : objects)
            total += CountStreamVertices(object);
    }
    return RunWriter(binary, selectedOnly, visibleOnly, 2 * total);
}

BOOL CVekFileIO::RunWriter(BOOL binary, BOOL selectedOnly, BOOL visibleOnly, int progressTotal) {
    m_settings = *m_pSettings;
    m_written.clear();
    if (m_pProgress) {
        // Nothing to count: nothing at all is written.
        if (progressTotal == 0)
            return TRUE;
        BeginProgress(progressTotal);
    }
    BOOL ok = FALSE;
    try {
        ok =
            binary ? WriteBinary(selectedOnly, visibleOnly) : WriteAscii(selectedOnly, visibleOnly);
    } catch (...) {
        if (m_bProgressBegun)
            m_pProgress->End();
        throw;
    }
    if (m_bProgressBegun)
        m_pProgress->End();
    return ok;
}
