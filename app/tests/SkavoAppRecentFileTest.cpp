// A file named on the command line relative to the folder the program was
// started in goes to the recent-file list by its whole path: chosen later,
// from another folder, it opens.
#include "SkavoAppFixture.h"

#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/tests/ScopedCurrentFolder.h"
#include "platform/ui/frames/FrameMessages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST_F(SkavoAppTest, AFileNamedRelativeOnTheCommandLineIsListedWhole) {
    const std::filesystem::path scans = m_folder.Path("scans");
    std::filesystem::create_directories(scans);
    std::filesystem::copy_file(Sample("plane-scan.vkj"), scans / "qrn1.vkj");
    std::filesystem::create_directories(m_folder.Path("elsewhere"));
    const std::string whole = (std::filesystem::canonical(scans) / "qrn1.vkj").string();
    ScriptedMessageBox boxes;
    {
        ScopedCurrentFolder startedIn(scans);
        ASSERT_TRUE(Start({"qrn1.vkj"}));
    }
    CDocument* doc = m_app.GetDocTemplate()->GetDocument();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(std::string(doc->GetPathName()), whole);
    const CRecentFileList* recent = m_app.GetRecentFileList();
    ASSERT_NE(recent, nullptr);
    ASSERT_EQ(recent->GetCount(), 1);
    EXPECT_EQ(std::string((*recent)[0]), whole);

    // From another folder, a new document, then the entry chosen.
    ScopedCurrentFolder elsewhere(m_folder.Path("elsewhere"));
    Menu(ID_FILE_NEW);
    EXPECT_EQ(std::string(doc->GetPathName()), "");
    Menu(ID_FILE_MRU_FILE1);
    EXPECT_TRUE(boxes.Calls().empty()) << "no message: the file opened";
    EXPECT_EQ(std::string(m_app.GetDocTemplate()->GetDocument()->GetPathName()), whole);
    ASSERT_EQ(recent->GetCount(), 1) << "the entry stays";
    Exit();
    EXPECT_EQ(std::string(m_app.GetProfileString("Recent File List", "File1")), whole);
}

} // namespace
