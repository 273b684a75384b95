/*
 * Loads a driver library from a folder joined to a file name, binds its common exports by name
 * into the function-pointer members, and frees it on destruction. Load and bind failures are
 * thrown as Q3DIDRVIF_INIT_ERROR values.
 */
#include "drvclient/Q3DIDrvIf.h"

CQ3DIDrvIf::~CQ3DIDrvIf() {
    FreeDriverLibrary();
}

CString CQ3DIDrvIf::GetProgramFolder() {
    return CString(FolderOfPath(GetProgramFilePath()).c_str());
}

void CQ3DIDrvIf::LoadDriverLibrary(const CString& folder, LPCTSTR fileName) {
    CString path = folder;
    path += "/";
    path += fileName;
    // The folder and file name are joined with "/"; on failure m_hLib stays null and the error is
    // thrown.
    m_hLib = LoadLibrary(path);
    if (m_hLib == nullptr)
        throw Q3DIDRVIF_LOAD_FAILED;
}

void CQ3DIDrvIf::FreeDriverLibrary() {
    if (m_hLib != nullptr)
        FreeLibrary(m_hLib);
    // m_hLib is cleared so a later call, or the destructor, frees nothing twice.
    m_hLib = nullptr;
}

void CQ3DIDrvIf::BindCommonExports() {
    // The first missing export throws at once, so the pointers bound before it stay set and the
    // later ones stay null.
    Bind(m_pfnGetDrvVersion, "GetDrvVersion");
    Bind(m_pfnIsMeasureSI, "IsMeasureSI");
    Bind(m_pfnSetMeasureSI, "SetMeasureSI");
    Bind(m_pfnGetIOPortName, "GetIOPortName");
    Bind(m_pfnSelectIOPort, "SelectIOPort");
    Bind(m_pfnGetIOPortState, "GetIOPortState");
    Bind(m_pfnSetIOPortState, "SetIOPortState");
    Bind(m_pfnOpen, "Open");
    Bind(m_pfnClose, "Close");
    Bind(m_pfnBeginGetFirmVersion, "BeginGetFirmVersion");
    Bind(m_pfnEndGetFirmVersion, "EndGetFirmVersion");
}
