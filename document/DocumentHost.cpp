/*
 * Provides the document host the program uses, either the one installed through SetDocumentHost or
 * a built-in default that keeps its own preferences and holds the scanning and ask flags in
 * memory. The default offers no driver and ignores scanner rechecks and Scan List binding.
 * GetDrvIfReportingErrors wraps the host's driver request so that callers get null instead of an
 * exception.
 */
#include "document/DocumentHost.h"

#include "document/Preference.h"
#include "model/ModelPreferences.h"

namespace {

// Default preferences, no scanner; the scanning flag as the view sets it.
class CDefaultDocumentHost : public IDocumentHost {
public:
    CPreference& GetPreference() override { return m_preference; }
    BOOL IsScanning() const override { return m_bScanning; }
    void SetScanning(BOOL bScanning) override { m_bScanning = bScanning; }
    CSkavoBaseDrvIf* GetDrvIf(BOOL, BOOL) override { return nullptr; }
    void RecheckScanner() override {}
    BOOL GetAskDispData() const override { return m_bAskDispData; }
    void SetAskDispData(BOOL bAsk) override { m_bAskDispData = bAsk; }
    void SetScanListDocument(CSkavoDoc*) override {}

private:
    CPreference m_preference;
    BOOL m_bAskDispData = TRUE;
    BOOL m_bScanning = FALSE;
};

// The function-local static is built on first use, so the default host and its preferences exist
// only once something asks for them.
CDefaultDocumentHost& DefaultHost() {
    static CDefaultDocumentHost host;
    return host;
}

// Not owned. Null means the default host answers.
IDocumentHost* g_pHost = nullptr;

} // namespace

CSkavoBaseDrvIf* GetDrvIfReportingErrors(BOOL bInit, BOOL bConnect) {
    try {
        return GetDocumentHost().GetDrvIf(bInit, bConnect);
    } catch (CSkavoDrvIfException* e) {
        // The exception is thrown by pointer, so it is deleted here after its message is shown.
        // Null then stands for a failure, the same value a cancelled wait gives.
        e->ReportError();
        delete e;
        return nullptr;
    }
}

IDocumentHost& GetDocumentHost() {
    return g_pHost != nullptr ? *g_pHost : DefaultHost();
}

void SetDocumentHost(IDocumentHost* pHost) {
    g_pHost = pHost;
    // The model's preferences follow the host. Passing null hands the model null as well, so it no
    // longer points at the preferences of the host being removed.
    SetModelPreferences(pHost != nullptr ? &pHost->GetPreference() : nullptr);
}

CSkavoBaseDrvIf* ObtainDrvIf() {
    return GetDrvIfReportingErrors(TRUE, TRUE);
}
