// The document host of tests, benchmarks and tools: preferences of its own, a
// scanning flag, the driver interface the caller gives it, and a record of the
// calls the document makes on its host. It is the installed host while it
// lives.
#pragma once

#include "document/DocumentHost.h"
#include "document/Preference.h"

#include <functional>
#include <vector>

class CTestDocumentHost : public IDocumentHost {
public:
    CTestDocumentHost() { SetDocumentHost(this); }
    ~CTestDocumentHost() override { SetDocumentHost(nullptr); }
    CTestDocumentHost(const CTestDocumentHost&) = delete;
    CTestDocumentHost& operator=(const CTestDocumentHost&) = delete;

    CPreference& GetPreference() override { return m_pref; }
    BOOL IsScanning() const override { return m_bScanning; }
    void SetScanning(BOOL bScanning) override {
        if (m_bScanning && !bScanning) {
            ++m_nScanEnds;
        }
        m_bScanning = bScanning;
    }
    // m_getDrvIf when set, else m_pDrvIf.
    CSkavoBaseDrvIf* GetDrvIf(BOOL bInit, BOOL bConnect) override {
        return m_getDrvIf ? m_getDrvIf(bInit, bConnect) : m_pDrvIf;
    }
    void RecheckScanner() override { ++m_nRechecks; }
    BOOL GetAskDispData() const override { return m_bAskDispData; }
    void SetAskDispData(BOOL bAsk) override { m_bAskDispData = bAsk; }
    void SetScanListDocument(CSkavoDoc* pDoc) override { m_scanListBinds.push_back(pDoc); }

    CPreference m_pref;
    BOOL m_bScanning = FALSE;
    BOOL m_bAskDispData = TRUE;
    CSkavoBaseDrvIf* m_pDrvIf = nullptr;
    std::function<CSkavoBaseDrvIf*(BOOL, BOOL)> m_getDrvIf;
    int m_nRechecks = 0;
    // Scan ends: changes of the scanning flag from set to clear.
    int m_nScanEnds = 0;
    std::vector<CSkavoDoc*> m_scanListBinds;
};
