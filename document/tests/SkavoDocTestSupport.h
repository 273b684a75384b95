// Fakes and helpers of the document tests (the application host is
// CTestDocumentHost): a view that records what the document asks of it, and a
// document in a private folder with its views attached.
#pragma once

#include "document/DocumentHost.h"
#include "document/Preference.h"
#include "document/SkavoDoc.h"
#include "document/testing/TestDocumentHost.h"
#include "platform/core/ScriptedMessageBox.h"

#include <filesystem>
#include <string>
#include <vector>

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
