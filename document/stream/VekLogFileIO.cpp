#include "document/stream/VekLogFileIO.h"

#include "document/stream/StreamObjects.h"
#include "document/stream/VekFileIO.h"
#include "model/objects/3DObject.h"
#include "platform/core/strings/CLocale.h"

#include <cctype>
#include <cstring>
#include <ctime>

// The stream writer of the log: the text writer with the pieces the log
// writes on its own made reachable.
class CVekLogFileIO::CLogStreamWriter : public CVekFileIO {
public:
    CLogStreamWriter(CFileIO* file, ScanStreamSettings* settings)
        : CVekFileIO(file, settings, nullptr) {}
    using CVekFileIO::WriteAsciiPoint;
    using CVekFileIO::WriteAsciiVertices;
    using CVekFileIO::WriteText;
};

CVekLogFileIO::CVekLogFileIO() = default;

CVekLogFileIO::~CVekLogFileIO() = default;

void CVekLogFileIO::Open(const ScanStreamSettings& settings, const char* path) {
    Close();
    // The scans of the user are the user's alone, as every temporary file.
    OpenWrite(path, TRUE);
    m_settings = settings;
    m_pStream = std::make_unique<CLogStreamWriter>(this, &m_settings);
}

void CVekLogFileIO::Close() {
    if (IsOpen()) {
        try {
            CFileIO::Close();
        } catch (...) {
            m_pStream.reset();
            throw;
        }
    }
    m_pStream.reset();
}

void CVekLogFileIO::Flush() {
    if (CArchive* ar = GetArchive())
        ar->Flush();
}

void CVekLogFileIO::Abandon() {
    if (CArchive* ar = GetArchive())
        ar->Abort();
    m_pStream.reset();
}

CVekFileIO* CVekLogFileIO::GetStreamWriter() const {
    return m_pStream.get();
}

const char* CVekLogFileIO::BlockKeyword(int scanKind) {
    switch (scanKind) {
    case 0:
        return "RectScan{";
    case 1:
        return "LineScan{";
    case 2:
        return "PointScan{";
    default:
        return nullptr;
    }
}

BOOL CVekLogFileIO::IsScanLogPath(const char* path) {
    static constexpr char EXTENSION[] = ".vkl";
    constexpr size_t n = sizeof(EXTENSION) - 1;
    const size_t length = std::strlen(path);
    if (length < n)
        return FALSE;
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(path[length - n + i])) != EXTENSION[i])
            return FALSE;
    }
    return TRUE;
}

CString CVekLogFileIO::DurationText(long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    const std::tm* broken = std::gmtime(&t);
    if (broken == nullptr)
        return CString();
    return CString(FormatTimeCLocale("%H:%M:%S", *broken).c_str());
}

BOOL CVekLogFileIO::WriteHeldObject(C3DObject* pObject) {
    const char* keyword = BlockKeyword(pObject->m_header.nScanKind);
    BOOL ok = FALSE;
    if (keyword != nullptr) {
        m_pStream->WriteText("%s\r\n", keyword);
        ok = m_pStream->WriteAsciiScanParams(pObject) &&
             m_pStream->WriteAsciiVertices(pObject, FALSE);
    }
    m_pStream->WriteText("}\r\n");
    return ok;
}

void CVekLogFileIO::BeginObject(C3DObject* pObject) {
    const char* keyword = BlockKeyword(pObject->m_header.nScanKind);
    if (keyword != nullptr)
        m_pStream->WriteText("%s\r\n", keyword);
    m_pStream->WriteAsciiScanParams(pObject);
    const tagSCAN_AREA* area = pObject->GetAreaParam();
    m_pStream->WriteText("\tVertices{\r\n\t\t%d\r\n", area != nullptr ? area->nLines : 0);
}

void CVekLogFileIO::BeginRow() {
    m_pStream->WriteText("\t\tS\r\n");
}

void CVekLogFileIO::WritePoint(int x, int y, int z, BOOL bValid) {
    m_pStream->WriteAsciiPoint(x, y, z, bValid);
}

void CVekLogFileIO::EndObject(C3DObject* pObject) {
    // A reader takes the last four rows of a plane of kind 1 as its border
    // rows, which a stream holds after the grid rows: the log writes them
    // (empty while scanning), so that every scanned row stays a grid row.
    if (const C3DRectObject* surface = AsSurface(pObject); surface && IsSubScanLayout(*surface)) {
        for (int b = 0; b < BORDER_ROWS; ++b)
            BeginRow();
    }
    const long seconds = pObject->m_nScanTime;
    m_pStream->WriteText("\t}\r\n\tTime=%ld,%s\r\n}\r\n", seconds,
                         static_cast<const char*>(DurationText(seconds)));
}
