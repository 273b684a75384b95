// The project file: a fixed 88-byte header, the binary scan-data stream of
// all objects closed by an end mark, and the optional polygon-mesh section. A
// file without the project magic is read as a bare scan-data stream.
#include "document/SkavoDoc.h"

#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/stream/ScanStreamSettings.h"
#include "document/stream/StreamObjectFactory.h"
#include "document/stream/StreamObjects.h"
#include "document/stream/StreamTags.h"
#include "document/stream/TextFileIO.h"
#include "document/stream/VekFileIO.h"
#include "document/stream/VekLogFileIO.h"
#include "model/Progress.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/RectObject.h"
#include "platform/core/files/Archive.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr const char* PROJECT_MAGIC = "Mestiv VZ Corporation Skavo Project";
constexpr const char* POLYMESH_MAGIC = "Mestiv VZ Corporation Skavo Polymesh";
constexpr UINT MAGIC_FIELD_BYTES = 64;
constexpr int32_t BYTE_ORDER_MARK = 0x49494949;
constexpr int32_t FORMAT_VERSION = 90;
constexpr int32_t SCAN_DATA_FLAG = 84;
// Header words after the magic: mark, version, scan-data flag, 0, mesh offset, 0.
constexpr int HEADER_WORDS = 6;
constexpr int HEADER_SCAN_DATA_FLAG = 2;
constexpr int HEADER_MESH_OFFSET = 4;

// The magic text in its zero-padded field.
void WriteMagicField(CArchive& ar, const char* magic) {
    char field[MAGIC_FIELD_BYTES] = {};
    std::memcpy(field, magic, std::strlen(magic));
    ar.Write(field, MAGIC_FIELD_BYTES);
}

// Reads the field; TRUE when it holds exactly the magic text (the text is
// compared within the field only: a field without a terminator never matches
// a shorter magic).
BOOL ReadMagicField(CArchive& ar, const char* magic) {
    char field[MAGIC_FIELD_BYTES];
    if (ar.Read(field, MAGIC_FIELD_BYTES) != MAGIC_FIELD_BYTES)
        return FALSE;
    const size_t length = std::strlen(magic);
    const size_t textLength =
        static_cast<size_t>(std::find(field, field + MAGIC_FIELD_BYTES, '\0') - field);
    return textLength == length && std::memcmp(field, magic, length) == 0;
}

void WriteFileWord(CFile& file, int32_t value) {
    const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8),
                           static_cast<BYTE>(value >> 16), static_cast<BYTE>(value >> 24)};
    file.Write(bytes, sizeof bytes);
}

// Every vertex of all objects, valid or not.
int CountAllVertices(const C3DObjComplex& objects) {
    int total = 0;
    for (INT_PTR i = 0; i < objects.GetSize(); ++i)
        total += CountStreamVertices(objects.GetAt(i));
    return total;
}

} // namespace

void CSkavoDoc::Serialize(CArchive& ar) {
    IDocumentView* view = GetFirstView();
    if (view != nullptr)
        view->SetBusy(TRUE);
    try {
        if (ar.IsLoading())
            LoadProject(ar);
        else
            StoreProject(ar);
    } catch (...) {
        if (view != nullptr)
            view->SetBusy(FALSE);
        throw;
    }
    if (view != nullptr)
        view->SetBusy(FALSE);
}

void CSkavoDoc::StoreProject(CArchive& ar) {
    const BOOL hasObjects = GetObjectCount() > 0;
    WriteMagicField(ar, PROJECT_MAGIC);
    ar << BYTE_ORDER_MARK << FORMAT_VERSION << (hasObjects ? SCAN_DATA_FLAG : 0) << int32_t{0};
    ar.Flush();
    CFile& file = *ar.GetFile();
    const ULONGLONG offsetPosition = file.GetPosition();
    ar << int32_t{0} << int32_t{0};
    if (hasObjects) {
        tagPROGRESS_TEXT text;
        text.text = LoadStringResource(IDS_SAVING_FILE);
        text.cancelable = FALSE;
        WriteScanData(ar, TRUE, TRUE, text);
        ar << stream_tag::BEND;
    }
    if (HasPolyMesh()) {
        ar.Flush();
        const ULONGLONG sectionPosition = file.GetPosition();
        file.Seek(static_cast<LONGLONG>(offsetPosition), CFile::begin);
        WriteFileWord(file, static_cast<int32_t>(sectionPosition));
        file.SeekToEnd();
        WritePolyMeshSection(ar);
    }
}

void CSkavoDoc::LoadProject(CArchive& ar) {
    // An empty file is neither a project nor a stream.
    if (ar.GetFile()->GetLength() == 0)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (!ReadMagicField(ar, PROJECT_MAGIC)) {
        // A bare scan-data stream of either variant.
        ar.Flush();
        CFile* pFile = ar.GetFile();
        pFile->SeekToBegin();
        CFileIO stream(&ar);
        // A scan log is a stream without the name section.
        ReadScanData(stream, CVekLogFileIO::IsScanLogPath(pFile->GetFilePath())
                                 ? StreamSource::ScanLog
                                 : StreamSource::File);
        return;
    }
    int32_t header[HEADER_WORDS];
    for (int32_t& word : header)
        ar >> word;
    const BOOL hasScanData = header[HEADER_SCAN_DATA_FLAG] != 0;
    // The mesh section follows the stream's end mark: a stream cut off before
    // it leaves no section to read.
    BOOL sectionFollows = TRUE;
    if (hasScanData) {
        CFileIO stream(&ar);
        sectionFollows = ReadScanData(stream, StreamSource::Project);
    }
    if (header[HEADER_MESH_OFFSET] != 0 && sectionFollows)
        ReadPolyMeshSection(ar);
    if (!hasScanData && HasPolyMesh())
        SetPolyMeshMode(TRUE);
}

ScanStreamSettings CSkavoDoc::GetStreamSettings() const {
    const CPreference& pref = GetDocumentHost().GetPreference();
    ScanStreamSettings settings;
    settings.faceColor = pref.m_crFaceColor;
    settings.foreColor = pref.m_crForeColor;
    settings.backColor = pref.m_crBackColor;
    settings.backColor1 = pref.m_crBackColor1;
    std::copy(std::begin(pref.m_crCustomColors), std::end(pref.m_crCustomColors),
              settings.customColors);
    settings.triangleMesh = pref.m_bTriangle;
    if (m_pObjects != nullptr) {
        settings.machineName = m_pObjects->m_strMachineName;
        settings.firmVersion = m_pObjects->m_nFirmVersion;
        std::copy(std::begin(m_pObjects->m_objRot), std::end(m_pObjects->m_objRot),
                  settings.objRot);
        std::copy(std::begin(m_pObjects->m_eyeRot), std::end(m_pObjects->m_eyeRot),
                  settings.eyeRot);
    }
    return settings;
}

void CSkavoDoc::ApplyStreamSettings(const ScanStreamSettings& settings) {
    CPreference& pref = GetDocumentHost().GetPreference();
    pref.m_crBackColor = settings.backColor;
    pref.m_crBackColor1 = settings.backColor1;
    std::copy(std::begin(settings.customColors), std::end(settings.customColors),
              pref.m_crCustomColors);
    pref.m_bTriangle = settings.triangleMesh;
    m_pObjects->m_strMachineName = settings.machineName;
    m_pObjects->m_nFirmVersion = settings.firmVersion;
    std::copy(std::begin(settings.objRot), std::end(settings.objRot), m_pObjects->m_objRot);
    std::copy(std::begin(settings.eyeRot), std::end(settings.eyeRot), m_pObjects->m_eyeRot);
    // The objects read take the stream's colours, as new objects would.
    SetForeColor(settings.foreColor, FALSE);
    SetFaceColor(settings.faceColor, FALSE);
}

void CSkavoDoc::WriteScanData(CArchive& ar, BOOL bBinary, BOOL bFaces,
                              const tagPROGRESS_TEXT& text) {
    CFileIO stream(&ar);
    ScanStreamSettings settings = GetStreamSettings();
    std::vector<C3DObject*> objects;
    for (INT_PTR i = 0; i < m_pObjects->GetSize(); ++i)
        objects.push_back(m_pObjects->GetAt(i));
    // With a progress display the writer writes nothing at all for objects
    // without vertices; the stream must still be complete to be read again.
    CProgress progress;
    CProgress* pProgress = CountAllVertices(*m_pObjects) > 0 ? &progress : nullptr;
    CVekFileIO writer(&stream, &settings, nullptr, pProgress, &text);
    if (!writer.Save(objects, bBinary, bFaces, FALSE, FALSE, STREAM_CURRENT_VERSION))
        AfxThrowUserException(); // cancelled: the file is not written
}

BOOL CSkavoDoc::ReadScanData(CFileIO& file, StreamSource source) {
    ScanStreamSettings settings = GetStreamSettings();
    CScanObjectFactory factory;
    CProgress progress;
    tagPROGRESS_TEXT text;
    text.text = LoadStringResource(IDS_IMPORTING_FILE);
    text.cancelable = FALSE;
    ScanObjectList objects;
    BOOL loaded = FALSE;
    BOOL needsNames = FALSE;
    BOOL namedBeforeCut = FALSE;
    BOOL oldFormat = FALSE;
    BOOL endedEarly = FALSE;
    BOOL endMarkRead = FALSE;
    C3DRectObject* surfaceToMesh = nullptr;
    C3DObject* lineDroppedFrom = nullptr;
    {
        CVekFileIO reader(&file, &settings, &factory, &progress, &text);
        reader.SetSource(source);
        reader.SetOldFillLimit(m_nOldFillLimit);
        loaded = reader.Load(objects);
        needsNames = reader.NeedsDefaultNames();
        namedBeforeCut = reader.NamedBeforeCut();
        oldFormat = reader.IsOldFormat();
        endedEarly = reader.EndedEarly();
        endMarkRead = reader.ReachedEndMark();
        surfaceToMesh = reader.GetSurfaceToMesh();
        lineDroppedFrom = reader.GetLineDroppedFrom();
    }
    BOOL ok = loaded;
    if (loaded) {
        C3DObject* first = objects.empty() ? nullptr : objects.front().get();
        const bool anyPoint = std::any_of(objects.begin(), objects.end(), [](const auto& object) {
            return CountStreamVertices(object.get()) > 0;
        });
        for (auto& object : objects) {
            C3DObject* added = object.release();
            m_pObjects->Add(added);
            m_pObjects->SetCurrentObject(added);
        }
        if (oldFormat && first != nullptr) {
            m_pObjects->SetCurrentObject(first);
            ApplyStreamSettings(settings);
            m_pObjects->ApplyMachineDefaults();
        } else {
            ApplyStreamSettings(settings);
        }
        if (needsNames)
            m_pObjects->AssignDefaultNames(namedBeforeCut);
        m_pObjects->RebuildHierarchy();
        if (m_pObjects->HasFacets())
            ok = ApplyObjectRotationAndMesh(surfaceToMesh);
        else
            ok = RebuildDisplayData(FALSE);
        m_bOpenedFileCut = m_bOpenedFileCut || endedEarly;
        if (lineDroppedFrom != nullptr) {
            // Named now that every object has its name.
            m_strOpenedLineDroppedFrom = lineDroppedFrom->GetName();
            m_nOpenedLinesKept = static_cast<int>(lineDroppedFrom->m_grid.GetSize());
        }
        m_bOpenedFileHasNoLines = source != StreamSource::Project && !anyPoint;
    }
    if (!ok) {
        // The reader has shown its own message (or the user cancelled): the
        // open fails, so that the refused file is never named by the emptied
        // document and a later Save cannot overwrite it.
        DeleteContents();
        CString untitled;
        untitled.LoadString(AFX_IDS_UNTITLED);
        SetTitle(untitled);
        AfxThrowUserException();
    }
    return endMarkRead;
}

BOOL CSkavoDoc::ApplyObjectRotationAndMesh(C3DRectObject* pSurface) {
    ApplyObjectRotation();
    if (pSurface == nullptr)
        return TRUE;
    // A surface that lost its facets to a cut in the stream is meshed from its points.
    try {
        pSurface->CreatePolyMesh(GetTriangleMesh(), nullptr, nullptr);
    } catch (CException* e) {
        ReportAndDelete(e);
        return FALSE;
    }
    return TRUE;
}

void CSkavoDoc::WritePolyMeshSection(CArchive& ar) {
    if (!HasPolyMesh())
        return;
    WriteMagicField(ar, POLYMESH_MAGIC);
    ar << BYTE_ORDER_MARK << FORMAT_VERSION;
    m_pObjects->StorePolyMesh(ar);
}

void CSkavoDoc::ReadPolyMeshSection(CArchive& ar) {
    if (!ReadMagicField(ar, POLYMESH_MAGIC))
        AfxThrowArchiveException(CArchiveException::badIndex);
    int32_t markAndVersion[2];
    for (int32_t& word : markAndVersion)
        ar >> word;
    m_pObjects->LoadPolyMesh(ar);
}
