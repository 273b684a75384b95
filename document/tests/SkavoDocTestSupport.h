// Fakes and helpers of the document tests: an application host with its own
// preferences, a view that records what the document asks of it, and a
// document in a private folder with its views attached.
#pragma once

#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "platform/core/ScriptedMessageBox.h"

#include <filesystem>
#include <string>
#include <vector>

class CFakeDocumentHost : public IDocumentHost {
public:
    CFakeDocumentHost() { SetDocumentHost(this); }
    ~CFakeDocumentHost() override { SetDocumentHost(nullptr); }
    CFakeDocumentHost(const CFakeDocumentHost&) = delete;
    CFakeDocumentHost& operator=(const CFakeDocumentHost&) = delete;

    CPreference& GetPreference() override { return preference; }
    BOOL IsScanning() const override { return scanning; }
    void SetScanning(BOOL bScanning) override { scanning = bScanning; }
    CSkavoBaseDrvIf* GetDrvIf(BOOL, BOOL) override { return nullptr; }
    void RecheckScanner() override { ++rechecks; }
    BOOL GetAskDispData() const override { return askDispData; }
    void SetAskDispData(BOOL bAsk) override { askDispData = bAsk; }
    void SetScanListDocument(CSkavoDoc* pDoc) override { scanListBinds.push_back(pDoc); }

    CPreference preference;
    BOOL scanning = FALSE;
    BOOL askDispData = TRUE;
    int rechecks = 0;
    std::vector<CSkavoDoc*> scanListBinds;
};

class CFakeDocumentView : public IDocumentView {
public:
    void OnUpdate(IDocumentViewBase*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    void SetBusy(BOOL bBusy) override {
        busyChanges.push_back(bBusy);
        busy = bBusy;
    }
    void SetReady(BOOL bReady) override { ready.push_back(bReady); }

    std::vector<LPARAM> hints;
    std::vector<BOOL> busyChanges;
    std::vector<BOOL> ready;
    BOOL busy = FALSE;
};

// A private folder removed with its contents afterwards.
class CDocTestFolder {
public:
    CDocTestFolder();
    ~CDocTestFolder();
    CDocTestFolder(const CDocTestFolder&) = delete;
    CDocTestFolder& operator=(const CDocTestFolder&) = delete;
    std::string Path(const std::string& name) const { return (m_path / name).string(); }
    std::string Root() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// The 32-bit little-endian word at the offset.
int32_t WordAt(const std::string& bytes, size_t offset);
