// The program's binding of a driver library: the library, loaded by absolute
// path from a folder (the program's own by default), and the exports common
// to every driver library, bound by name.
#pragma once

#include "drvclient/DrvExportTypes.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Module.h"

class CQ3DIDrvIf {
public:
    // Thrown by value from the constructors of the interfaces.
    enum Q3DIDRVIF_INIT_ERROR {
        Q3DIDRVIF_LOAD_FAILED = 1,    // the library could not be loaded
        Q3DIDRVIF_EXPORT_MISSING = 2, // the library lacks an export
    };

    ~CQ3DIDrvIf();
    CQ3DIDrvIf(const CQ3DIDrvIf&) = delete;
    CQ3DIDrvIf& operator=(const CQ3DIDrvIf&) = delete;

    // The folder the program's libraries are loaded from: the program's own.
    static CString GetProgramFolder();

    HINSTANCE m_hLib = nullptr;
    PFN_GetDrvVersion m_pfnGetDrvVersion = nullptr;
    PFN_IsMeasureSI m_pfnIsMeasureSI = nullptr;
    PFN_SetMeasureSI m_pfnSetMeasureSI = nullptr;
    PFN_GetIOPortName m_pfnGetIOPortName = nullptr;
    PFN_SelectIOPort m_pfnSelectIOPort = nullptr;
    PFN_GetIOPortState m_pfnGetIOPortState = nullptr;
    PFN_SetIOPortState m_pfnSetIOPortState = nullptr;
    PFN_Open m_pfnOpen = nullptr;
    PFN_Close m_pfnClose = nullptr;
    PFN_BeginGetFirmVersion m_pfnBeginGetFirmVersion = nullptr;
    PFN_EndGetFirmVersion m_pfnEndGetFirmVersion = nullptr;

protected:
    CQ3DIDrvIf() = default;

    // Loads folder/fileName; throws Q3DIDRVIF_LOAD_FAILED.
    void LoadDriverLibrary(const CString& folder, LPCTSTR fileName);
    // Frees the library; every bound pointer is invalid afterwards.
    void FreeDriverLibrary();
    // Binds the common exports; throws Q3DIDRVIF_EXPORT_MISSING.
    void BindCommonExports();

    // Binds one export by name; throws Q3DIDRVIF_EXPORT_MISSING when absent.
    template <typename Fn> void Bind(Fn& pfn, LPCSTR name) {
        FARPROC address = GetProcAddress(m_hLib, name);
        if (address == nullptr)
            throw Q3DIDRVIF_EXPORT_MISSING;
        pfn = reinterpret_cast<Fn>(address);
    }
};
