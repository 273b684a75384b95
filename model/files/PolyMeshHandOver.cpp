/*
 * Hands surface scans to the meshing library and reads back its mesh. Two temporary files are
 * reserved first and the points are written to one. The library is then loaded and bound, and Load
 * reads the point file, which is deleted afterwards. GetPolyMesh writes the mesh into the other
 * file, which is read into a new mesh. Scope objects free the library and delete both files on
 * every return path, in reverse order of creation.
 */
#include "model/files/PolyMeshHandOver.h"

#include "model/files/PointExchangeWriter.h"
#include "platform/core/Exceptions.h"
#include "platform/core/MessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/files/File.h"
#include "platform/core/files/TempFiles.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/LastError.h"
#include "stringids/SkavoStringIds.h"

namespace {

constexpr int EXCHANGE_BUFFER_SIZE = 4096;
constexpr const char* EXCHANGE_FILE_PREFIX = "SKV";

// A file created exclusively in this copy's temporary folder, deleted when it
// goes out of scope (or earlier with Delete). The name stays reserved for the
// whole hand-over, so nothing else can take it between the steps.
class CExchangeTempFile {
public:
    // With a unique value of 0, GetTempFileName creates the empty file, so the name is taken at
    // once. An empty folder or a failure leaves the path empty and IsCreated FALSE.
    CExchangeTempFile() {
        const std::string folder = GetCopyTempFolder();
        char path[MAX_PATH] = {};
        if (!folder.empty() &&
            GetTempFileName(folder.c_str(), EXCHANGE_FILE_PREFIX, 0, path) != 0) {
            m_path = path;
        }
    }
    ~CExchangeTempFile() { Delete(); }
    CExchangeTempFile(const CExchangeTempFile&) = delete;
    CExchangeTempFile& operator=(const CExchangeTempFile&) = delete;

    BOOL IsCreated() const { return !m_path.IsEmpty(); }
    LPCTSTR Path() const { return m_path; }
    // Clearing the path makes a second call, and the destructor after it, do nothing.
    void Delete() {
        if (!m_path.IsEmpty()) {
            DeleteFile(m_path);
            m_path.Empty();
        }
    }

private:
    CString m_path;
};

// Frees a loaded library when it goes out of scope.
class CLibraryScope {
public:
    explicit CLibraryScope(HMODULE hLib) : m_hLib(hLib) {}
    ~CLibraryScope() {
        if (m_hLib != nullptr) {
            FreeLibrary(m_hLib);
        }
    }
    CLibraryScope(const CLibraryScope&) = delete;
    CLibraryScope& operator=(const CLibraryScope&) = delete;

private:
    HMODULE m_hLib;
};

// Shows the text for GetLastError, so it must follow the failing call before any other system
// call.
void ShowLastErrorMessage() {
    AfxMessageBox(GetSystemErrorText(GetLastError()).c_str(), MB_OK | MB_ICONSTOP);
}

void ShowLibraryMissingMessage() {
    CString text;
    const CString format = LoadStringResource(IDS_FILE_REQUIRED_NOT_FOUND);
    LPCTSTR appName = AfxGetAppName();
    AfxFormatStrings(text, format, &appName, 1);
    AfxMessageBox(text, MB_OK);
}

// Reports a framework exception with its own message; FALSE.
BOOL ReportException(CException* e) {
    e->ReportError();
    e->Delete();
    return FALSE;
}

// modeCreate truncates the reserved file. The archive is closed before the file so that its buffer
// is flushed into it, and any framework exception is reported and gives FALSE.
BOOL WritePointFile(LPCTSTR path, const std::vector<const C3DRectObject*>& surfaces) {
    try {
        CFile file(path, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyRead);
        CArchive ar(&file, CArchive::store, EXCHANGE_BUFFER_SIZE);
        WritePointExchangeFile(ar, surfaces);
        ar.Close();
        file.Close();
        return TRUE;
    } catch (CException* e) {
        return ReportException(e);
    }
}

// An exception thrown while reading frees the partly filled mesh, and after its message the result
// is null.
std::unique_ptr<C3DPolyMeshObject> ReadMeshFile(LPCTSTR path) {
    try {
        CFile file(path, CFile::modeRead | CFile::shareDenyRead);
        CArchive ar(&file, CArchive::load, EXCHANGE_BUFFER_SIZE);
        auto mesh = std::make_unique<C3DPolyMeshObject>();
        mesh->Reset();
        mesh->ReadMeshExchangeFile(ar);
        ar.Close();
        file.Close();
        return mesh;
    } catch (CException* e) {
        ReportException(e);
        return nullptr;
    }
}

template <typename Entry> BOOL Bind(HMODULE hLib, Entry& entry, LPCSTR name) {
    // A missing symbol leaves the entry null and returns false.
    entry = reinterpret_cast<Entry>(GetProcAddress(hLib, name));
    return entry != nullptr;
}

} // namespace

CString GetMeshLibraryFolder() {
    return CString(FolderOfPath(GetProgramFilePath()).c_str());
}

HMODULE LoadMeshLibrary(tagMESHLIB_ENTRIES* pEntries, const CString& folder) {
    *pEntries = tagMESHLIB_ENTRIES{};
    CString path = folder;
    path += "/";
    path += MESH_LIBRARY_FILE;
    HMODULE hLib = LoadLibrary(path);
    if (hLib == nullptr) {
        return nullptr;
    }
    // Binding goes into a local copy, which reaches pEntries only when all four entries bind; &&
    // stops at the first missing name.
    tagMESHLIB_ENTRIES entries;
    BOOL bound = Bind(hLib, entries.pfnGetDLLVersion, "GetDLLVersion");
    if (bound) {
        entries.pfnGetDLLVersion(); // called once at load; the version itself is not used
        bound = Bind(hLib, entries.pfnLoad, "Load") &&
                Bind(hLib, entries.pfnGetPolyMesh, "GetPolyMesh") &&
                Bind(hLib, entries.pfnTest, "Test");
    }
    if (!bound) {
        FreeLibrary(hLib);
        return nullptr;
    }
    *pEntries = entries;
    return hLib;
}

std::unique_ptr<C3DPolyMeshObject>
CreatePolyMeshFromSurfaces(const std::vector<const C3DRectObject*>& surfaces,
                           const tagPT2MESH_PARAM* pParam, const CString& libraryFolder) {
    // The point file and the mesh file each keep a name of their own: the
    // library writes its mesh over a file this hand-over created and owns.
    CExchangeTempFile pointFile;
    // The error is shown right away, while GetLastError still holds it.
    if (!pointFile.IsCreated()) {
        ShowLastErrorMessage();
        return nullptr;
    }
    CExchangeTempFile meshFile;
    if (!meshFile.IsCreated()) {
        ShowLastErrorMessage();
        return nullptr;
    }
    if (!WritePointFile(pointFile.Path(), surfaces)) {
        return nullptr;
    }
    tagMESHLIB_ENTRIES entries;
    HMODULE hLib = LoadMeshLibrary(&entries, libraryFolder);
    if (hLib == nullptr) {
        ShowLibraryMissingMessage();
        return nullptr;
    }
    const CLibraryScope library(hLib);
    // A zero from the library means no mesh, and no message is shown here.
    if (entries.pfnLoad(pointFile.Path()) == 0) {
        return nullptr;
    }
    // The point file is deleted once Load succeeds and before meshing; the mesh file stays
    // reserved until it has been read.
    pointFile.Delete();
    if (entries.pfnGetPolyMesh(meshFile.Path(), pParam) == 0) {
        return nullptr;
    }
    return ReadMeshFile(meshFile.Path());
}
