// The application services the document calls: the preferences, the scanning
// flag, the driver interface and its connection, the display-warning ask
// flag, the Scan List and the XVL converter table. The application installs
// its host once at start-up; tests install a fake. Without one the document
// uses a host with default preferences and no scanner.
#pragma once

#include "platform/core/Types.h"

class CPreference;
class CSkavoBaseDrvIf;
class CSkavoDoc;

// Failure of connecting or initialising the driver interface; thrown by
// pointer (allocated with new, deleted by the catcher).
class CSkavoDrvIfException {
public:
    enum : int {
        PORT_NOT_READY = 1,   // "Port not ready. ..."
        NO_COMMUNICATION = 2, // "Cannot communicate with present scanner."
        FILE_MISSING = 3,     // driver library or export missing, or a device of neither family
        NO_PORT = 4,          // the "Port" preference is empty: "No port is set ..."
    };
    explicit CSkavoDrvIfException(int code) : m_nCode(code) {}
    // Shows the failure's message (strings 204, 147, 170 with the program's
    // title, or 345) with a stop icon.
    void ReportError() const;
    int m_nCode;
};

class IDocumentHost {
public:
    virtual ~IDocumentHost() = default;

    // The application's preferences (loaded at start-up, saved at exit).
    virtual CPreference& GetPreference() = 0;
    // Set between the view's scan begin and scan end.
    virtual BOOL IsScanning() const = 0;
    // Only the main view changes it (at scan begin and scan end).
    virtual void SetScanning(BOOL bScanning) = 0;
    // The connected driver interface of the family in use (with bInit also
    // initialised); NULL when the user cancelled. Throws CSkavoDrvIfException*.
    virtual CSkavoBaseDrvIf* GetDrvIf(BOOL bInit, BOOL bConnect) = 0;
    // After a new document: asks an initialised scanner again.
    virtual void RecheckScanner() = 0;
    // The ask flag of the live-display warning before a family-QRN scan.
    virtual BOOL GetAskDispData() const = 0;
    virtual void SetAskDispData(BOOL bAsk) = 0;
    // Binds the Scan List (when the main frame has made it) to the document
    // and rebuilds its tree.
    virtual void SetScanListDocument(CSkavoDoc* pDoc) = 0;
    // The outside XVL converter's table of operations; nothing fills it.
    virtual const void* GetXvlConverter() const { return nullptr; }
};

// The installed host, or the built-in default one.
IDocumentHost& GetDocumentHost();
// The host's driver interface; a connection failure is reported (and the
// exception deleted) and gives null, as does a cancelled wait.
CSkavoBaseDrvIf* GetDrvIfReportingErrors(BOOL bInit, BOOL bConnect);
// The same with the interface connected and initialised.
CSkavoBaseDrvIf* ObtainDrvIf();
// Installs the application's host (not owned; NULL: back to the default). The
// host's preferences become the scan model's preferences as well.
void SetDocumentHost(IDocumentHost* pHost);
