/*
 * Tests the document class through a small text document whose one string is stored with its
 * length, and which can be made to fail while storing or loading. A recording view keeps each
 * update hint it gets, and a recording framework keeps recent-file entries and the path proposed
 * for Save As. A scripted message box keeps every box shown and answers with queued replies. The
 * fixture attaches the framework and calls OnNewDocument, so each test starts with an untitled,
 * unmodified document. Saves go to a temporary folder, and the fault cases go to a FaultyFolder.
 */
#include "platform/core/Document.h"
#include "platform/core/FileCommandIds.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/files/Archive.h"
#include "platform/core/tests/ScopedCurrentFolder.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/core/tests/WriteFaults.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Reads the bytes unchanged (binary, no newline translation), so a file can be compared before and
// after a save.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A document of one text value, stored with its length. Loading refuses the
// text "bad" with a malformed-file error; storing can be made to fail after
// part of the data was written.
class CTextDocument : public CDocument {
public:
    CTextDocument() : CDocument(".txd") {}

    // Both failures are raised after the text has gone into the archive, so storing fails part-way
    // through. Loading throws only after m_text has been replaced, which lets a test check that a
    // failed open still leaves the document emptied.
    void Serialize(CArchive& ar) override {
        if (ar.IsStoring()) {
            ar << m_text;
            if (m_bFailStore)
                AfxThrowFileException(CFileException::diskFull);
            if (m_bCancelStore)
                AfxThrowUserException();
        } else {
            ar >> m_text;
            if (m_text == "bad")
                AfxThrowArchiveException(CArchiveException::badIndex);
        }
    }
    // Counts each call and empties the text; the open tests see the emptied text when a load
    // fails.
    void DeleteContents() override {
        ++m_nDeleteContents;
        m_text.Empty();
    }

    CString m_text;
    bool m_bFailStore = false;
    bool m_bCancelStore = false;
    int m_nDeleteContents = 0;
};

class CRecordingView : public IDocumentViewBase {
public:
    // Hints are kept in arrival order, so the tests can check both which updates reached the view
    // and their order.
    void OnUpdate(IDocumentViewBase*, LPARAM lHint, CObject*) override { hints.push_back(lHint); }
    std::vector<LPARAM> hints;
};

class CRecordingFramework : public IDocumentFramework {
public:
    void AddToRecentFileList(LPCTSTR path) override { recent.emplace_back(path); }
    // Records the proposed path before answering; an empty answer returns FALSE as a cancel and
    // leaves path as proposed.
    BOOL PromptSaveAsPath(CString& path) override {
        proposed = path;
        if (answer.empty())
            return FALSE;
        path = answer.c_str();
        return TRUE;
    }
    std::vector<std::string> recent;
    std::string answer; // empty: the user cancels
    CString proposed;
};

class DocumentTest : public ::testing::Test {
protected:
    // The framework is set before OnNewDocument so that naming and Save As in every test reach the
    // recording framework.
    DocumentTest() {
        doc.SetFramework(&framework);
        doc.OnNewDocument();
    }
    TempFolder folder;
    ScriptedMessageBox boxes;
    CRecordingFramework framework;
    CTextDocument doc;
};

// Contents, path, title and modified flag are all set first, so the test shows that OnNewDocument
// resets each one.
TEST_F(DocumentTest, NewDocumentIsUntitledEmptyAndUnmodified) {
    doc.m_text = "x";
    doc.SetPathName(folder.Path("a.txd").c_str(), FALSE);
    doc.SetModifiedFlag(TRUE);
    EXPECT_TRUE(doc.OnNewDocument());
    EXPECT_EQ(doc.m_text, "");
    EXPECT_EQ(doc.GetPathName(), "");
    EXPECT_EQ(doc.GetTitle(), "Untitled");
    EXPECT_FALSE(doc.IsModified());
}

// Only the call with TRUE adds to the recent list, and the title is the last path component of the
// newest path.
TEST_F(DocumentTest, SetPathNameTitlesWithTheFileNameAndFeedsTheRecentList) {
    doc.SetPathName("/data/scans/part.txd", TRUE);
    doc.SetPathName("/data/scans/other.txd", FALSE);
    EXPECT_EQ(doc.GetPathName(), "/data/scans/other.txd");
    EXPECT_EQ(doc.GetTitle(), "other.txd");
    EXPECT_EQ(framework.recent, std::vector<std::string>{"/data/scans/part.txd"});
}

TEST_F(DocumentTest, ARelativePathIsNamedAndListedWhole) {
    {
        ScopedCurrentFolder here(folder.Root());
        // The current folder is restored when the scope ends, so the later checks need the path to
        // have been made absolute at the time of the call.
        doc.SetPathName("part.txd", TRUE);
    }
    // The folder as the system names it (the temporary folder's own path
    // may pass through a link).
    const std::string whole = (std::filesystem::canonical(folder.Root()) / "part.txd").string();
    EXPECT_EQ(std::string(doc.GetPathName()), whole);
    EXPECT_EQ(doc.GetTitle(), "part.txd");
    EXPECT_EQ(framework.recent, std::vector<std::string>{whole});
}

// main gets only hint 7 because it sends 9 itself, and list gets both. After main is removed, list
// moves up to index 0.
TEST_F(DocumentTest, UpdateAllViewsSkipsTheSender) {
    CRecordingView main, list;
    doc.AddView(&main);
    doc.AddView(&list);
    doc.AddView(&main); // attached once only
    EXPECT_EQ(doc.GetViewCount(), 2);
    EXPECT_EQ(doc.GetView(0), &main);
    EXPECT_EQ(doc.GetView(2), nullptr);
    doc.UpdateAllViews(nullptr, 7);
    doc.UpdateAllViews(&main, 9);
    EXPECT_EQ(main.hints, std::vector<LPARAM>{7});
    EXPECT_EQ(list.hints, (std::vector<LPARAM>{7, 9}));
    doc.RemoveView(&main);
    EXPECT_EQ(doc.GetView(0), &list);
}

TEST_F(DocumentTest, SaveThenOpenRestoresTheContentsAndNamesTheDocument) {
    const std::string path = folder.Path("one.txd");
    doc.m_text = "hello";
    doc.SetModifiedFlag(TRUE);
    // DoSave both writes the file and names the document after it, and it clears the modified
    // flag.
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.GetPathName(), path.c_str());

    CTextDocument other;
    ASSERT_TRUE(other.OpenDocumentFile(path.c_str()));
    EXPECT_EQ(other.m_text, "hello");
    EXPECT_EQ(other.GetPathName(), path.c_str());
    EXPECT_EQ(other.GetTitle(), "one.txd");
    EXPECT_FALSE(other.IsModified());
    EXPECT_TRUE(boxes.Calls().empty());
}

// The first failure comes from a disk-full exception and shows one box. The cancel comes from a
// user exception and shows none. In both cases the modified flag stays set and the old bytes
// survive.
TEST_F(DocumentTest, FailedOrCancelledSaveKeepsTheOldFileAndReportsOnlyFailures) {
    const std::string path = folder.Path("keep.txd");
    doc.m_text = "original";
    ASSERT_TRUE(doc.DoSave(path.c_str()));
    const std::string before = ReadFile(path);

    // The replacement is longer than the stored text, so any write into the old file would change
    // its bytes.
    doc.m_text = "a much longer replacement text";
    doc.SetModifiedFlag(TRUE);
    doc.m_bFailStore = true;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_TRUE(doc.IsModified());
    ASSERT_EQ(boxes.Calls().size(), 1u);

    doc.m_bFailStore = false;
    doc.m_bCancelStore = true;
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(boxes.Calls().size(), 1u); // a cancel shows nothing
    int files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        ++files;
    EXPECT_EQ(files, 1); // no temporary file left behind
}

TEST_F(DocumentTest, AFailedSaveSaysWhyAndKeepsTheOldFile) {
    // Faults the folder cannot produce here are skipped. SCOPED_TRACE names the fault in any
    // failure message.
    for (const WriteFault& fault : WriteFaults()) {
        SCOPED_TRACE(fault.what);
        FaultyFolder faulty;
        if (!fault.PossibleIn(faulty))
            continue;
        const std::string old = faulty.Path("old.txd");
        doc.m_text = "the saved text";
        ASSERT_TRUE(doc.DoSave(old.c_str()));
        const std::string before = ReadFile(old);
        // The new text is much larger than the first, so the failing save has far more data to
        // write than the saved file holds.
        doc.m_text = std::string(100000, 'n').c_str();
        doc.SetModifiedFlag(TRUE);
        boxes.Clear();
        {
            const ArrangedWrite write = fault.arrange(faulty, old);
            EXPECT_FALSE(doc.DoSave(write.path.c_str()));
            ASSERT_EQ(boxes.Calls().size(), 1u);
            // The one box must carry the message FileErrorMessage gives for the fault's cause and
            // the path that was written to.
            EXPECT_EQ(boxes.LastText(), FileErrorMessage(fault.cause, write.path).c_str());
        }
        EXPECT_TRUE(doc.IsModified());
        EXPECT_EQ(doc.GetPathName(), old.c_str());
        EXPECT_EQ(ReadFile(old), before);
        // Only old.txd remains in the folder: the failed save left no temporary or partial file.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(faulty.Root()),
                                std::filesystem::directory_iterator()),
                  1);
    }
}

TEST_F(DocumentTest, SavingThroughASymbolicLinkWritesTheFileItNamesAndKeepsTheLink) {
    std::filesystem::create_directory(folder.Path("projects"));
    const std::string file = folder.Path("projects/real.txd");
    const std::string link = folder.Path("shortcut.txd");
    doc.m_text = "first";
    ASSERT_TRUE(doc.DoSave(file.c_str()));
    // The link target is relative, so it resolves against the link's own folder to
    // projects/real.txd.
    std::filesystem::create_symlink("projects/real.txd", link);

    CTextDocument opened;
    ASSERT_TRUE(opened.OpenDocumentFile(link.c_str()));
    opened.m_text = "second";
    ASSERT_TRUE(opened.DoFileSave());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFile(file), ReadFile(link));
    CTextDocument check;
    ASSERT_TRUE(check.OpenDocumentFile(file.c_str()));
    EXPECT_EQ(check.m_text, "second");
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST_F(DocumentTest, SaveIntoAMissingFolderFailsWithAReport) {
    doc.m_text = "x";
    // The folder does not exist; the save fails with one report and the document stays unnamed.
    EXPECT_FALSE(doc.DoSave(folder.Path("missing/x.txd").c_str()));
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(doc.GetPathName(), "");
}

TEST_F(DocumentTest, MalformedFileFailsTheOpenWithTheFormatMessageAndStartsAnew) {
    const std::string path = folder.Path("bad.txd");
    CTextDocument writer;
    writer.m_text = "bad";
    ASSERT_TRUE(writer.DoSave(path.c_str()));

    doc.m_text = "previous";
    doc.SetPathName(folder.Path("previous.txd").c_str(), FALSE);
    // The stored text is "bad", so loading throws the archive exception after the previous
    // contents and path were set.
    EXPECT_FALSE(doc.OpenDocumentFile(path.c_str()));
    EXPECT_EQ(boxes.LastText(), "Unexpected file format.");
    EXPECT_EQ(doc.m_text, "");
    EXPECT_EQ(doc.GetPathName(), ""); // neither file is named by the emptied document
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(framework.recent.empty());
}

TEST_F(DocumentTest, MissingFileFailsTheOpenWithAFileMessage) {
    // Calls OnOpenDocument directly; the file is missing, so the one box must not be the format
    // message.
    EXPECT_FALSE(doc.OnOpenDocument(folder.Path("none.txd").c_str()));
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.LastText(), "Unexpected file format.");
}

TEST_F(DocumentTest, SaveWithoutPathAsksForOneProposingTitleAndExtension) {
    doc.m_text = "t";
    // The proposal is the title plus the extension given to the constructor: "Untitled" + ".txd".
    EXPECT_FALSE(doc.DoFileSave()); // cancelled
    EXPECT_EQ(framework.proposed, "Untitled.txd");

    framework.answer = folder.Path("chosen.txd");
    EXPECT_TRUE(doc.DoFileSave());
    EXPECT_EQ(doc.GetPathName(), framework.answer.c_str());
    // For "t" the file holds 1 length byte + 1 character = 2 bytes.
    EXPECT_EQ(ReadFile(framework.answer).size(), 2u); // length byte and the text
}

TEST_F(DocumentTest, TheSaveCommandsReachingTheDocumentSaveIt) {
    const std::string path = folder.Path("named.txd");
    doc.SetPathName(path.c_str(), FALSE);
    doc.m_text = "first";
    doc.SetModifiedFlag(TRUE);
    // File > Save writes to the document's own path without asking.
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, nullptr, nullptr));
    // "first" is 5 characters plus 1 length byte, which gives 6. No path was proposed because none
    // was asked for.
    EXPECT_EQ(ReadFile(path).size(), 6u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(framework.proposed, "");

    // File > Save As asks, proposing the title, and takes the new path.
    doc.m_text = "second";
    framework.answer = folder.Path("copy.txd");
    ASSERT_TRUE(doc.OnCmdMsg(ID_FILE_SAVE_AS, CN_COMMAND, nullptr, nullptr));
    EXPECT_EQ(framework.proposed, "named.txd");
    // "second" is 6 characters plus 1 length byte, which gives 7.
    EXPECT_EQ(ReadFile(framework.answer).size(), 7u);
    EXPECT_EQ(ReadFile(path).size(), 6u) << "the first file stays as it was";
    EXPECT_EQ(doc.GetPathName(), framework.answer.c_str());
}

TEST_F(DocumentTest, SaveModifiedAsksWithThePathAndFollowsTheAnswer) {
    const std::string path = folder.Path("ask.txd");
    doc.SetPathName(path.c_str(), FALSE);
    EXPECT_TRUE(doc.SaveModified()); // unmodified: no question
    EXPECT_TRUE(boxes.Calls().empty());

    doc.m_text = "v";
    doc.SetModifiedFlag(TRUE);
    struct Case {
        int answer;
        BOOL result;
        bool written;
    };
    // The cases run in order, so the file exists only after IDYES, the last case. IDNO returns
    // TRUE without writing, and IDCANCEL returns FALSE.
    for (const Case c :
         {Case{IDCANCEL, FALSE, false}, Case{IDNO, TRUE, false}, Case{IDYES, TRUE, true}}) {
        boxes.Clear();
        boxes.QueueAnswer(c.answer);
        EXPECT_EQ(doc.SaveModified(), c.result) << c.answer;
        ASSERT_EQ(boxes.Calls().size(), 1u);
        EXPECT_EQ(boxes.Calls()[0].text, CString("Save changes to ") + path.c_str() + "?");
        // MB_TYPEMASK keeps only the button-set bits, so icon or default-button flags do not
        // affect the comparison.
        EXPECT_EQ(boxes.Calls()[0].type & MB_TYPEMASK, MB_YESNOCANCEL);
        EXPECT_EQ(std::filesystem::exists(path), c.written) << c.answer;
    }
    EXPECT_FALSE(doc.IsModified());
}

// With no path, the question names the document by its title.
TEST_F(DocumentTest, SaveModifiedNamesAnUntitledDocumentByItsTitle) {
    doc.SetModifiedFlag(TRUE);
    boxes.QueueAnswer(IDNO);
    EXPECT_TRUE(doc.SaveModified());
    EXPECT_EQ(boxes.LastText(), "Save changes to Untitled?");
}

} // namespace
