/*
 * Tests of the message box layer and the framework's exceptions. A ScriptedMessageBox, while it is
 * in scope, receives every box in place of stderr: it records each call's text, caption, type and
 * help id, and answers from a queue. When the queue is empty it gives the box's default result.
 * Exceptions are thrown as heap pointers, shown through ReportError in the resource language, and
 * released with Delete.
 */
#include "platform/core/Exceptions.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/resources/Language.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

namespace {

// The default result is the id of the button that MB_DEFBUTTONn selects. For example,
// MB_YESNOCANCEL | MB_DEFBUTTON3 selects the third button, Cancel, so the result is IDCANCEL. When
// the type has no nth button, the first button's id is used.
TEST(MessageBox, DefaultResultFollowsTheDefaultButton) {
    struct Case {
        UINT type;
        int expected;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION, IDNO},
        {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
        {MB_RETRYCANCEL, IDRETRY},
        {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
        {MB_OK | MB_DEFBUTTON3, IDOK}, // no third button: the first
    };
    // The type is streamed in hex so that a failure shows which flag bits went wrong.
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxDefaultResult(c.type), c.expected) << std::hex << c.type;
    // With no service installed the box goes to stderr and gives the default.
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_YESNO | MB_DEFBUTTON2), IDNO);
}

// Answers are used up in the order they were queued. The third call finds the queue empty and gets
// MB_OK's default, IDOK.
TEST(MessageBox, ScriptedServiceRecordsCallsAndAnswersInOrder) {
    ScriptedMessageBox box;
    box.QueueAnswer(IDNO);
    box.QueueAnswer(IDCANCEL);
    EXPECT_EQ(AfxMessageBox("Save changes?", MB_YESNOCANCEL), IDNO);
    EXPECT_EQ(MessageBox(nullptr, "Second", nullptr, MB_OKCANCEL | MB_ICONSTOP), IDCANCEL);
    // A box raised on another thread reaches the same installed service, so all three calls are
    // recorded.
    std::thread worker([] { EXPECT_EQ(AfxMessageBox("From a worker", MB_OK, 7), IDOK); });
    worker.join();

    const std::vector<ScriptedMessageBox::Call> calls = box.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].text, "Save changes?");
    EXPECT_EQ(calls[0].caption, "Skavo3");
    // AfxMessageBox adds an icon when the type has none. A type that already carries one keeps it,
    // as the second call shows.
    EXPECT_EQ(calls[0].type, MB_YESNOCANCEL | MB_ICONQUESTION); // icon added
    // A null caption becomes "Error", not the application name.
    EXPECT_EQ(calls[1].caption, "Error");
    EXPECT_EQ(calls[1].type, MB_OKCANCEL | MB_ICONSTOP); // icon kept
    EXPECT_EQ(calls[2].type, MB_OK | MB_ICONEXCLAMATION);
    EXPECT_EQ(calls[2].helpId, 7u);
}

// Only the innermost ScriptedMessageBox receives boxes. When it is destroyed, the one it replaced
// is installed again.
TEST(MessageBox, ScriptedServiceRestoresThePreviousOne) {
    ScriptedMessageBox outer;
    {
        ScriptedMessageBox inner;
        AfxMessageBox("inner");
        EXPECT_EQ(inner.Calls().size(), 1u);
    }
    // The caption is taken from the application name at the moment of the call.
    AfxSetAppName("VEKDrv");
    AfxMessageBox("outer");
    // This restores the name that the caption checks of the other tests expect.
    AfxSetAppName("Skavo3");
    ASSERT_EQ(outer.Calls().size(), 1u);
    EXPECT_EQ(outer.LastText(), "outer");
    EXPECT_EQ(outer.Calls()[0].caption, "VEKDrv");
}

// Texts come from the framework's string table in the chosen language.
class FrameworkTexts : public ::testing::Test {
protected:
    void SetUp() override { SetResourceLanguage("en"); }
    // A null language clears the choice, so the next test does not inherit "en".
    void TearDown() override { SetResourceLanguage(nullptr); }
};

// Every case is created with new and thrown as a pointer. ReportError returns IDOK, MB_OK's
// default, because no answers are queued. Delete must free each one.
TEST_F(FrameworkTexts, ReportErrorShowsTheUsersTextAndDeleteFreesThrownOnes) {
    ScriptedMessageBox box;
    struct Case {
        CException* exception;
        const char* text;
    } cases[] = {
        {new CFileException(CFileException::fileNotFound, 2, "/tmp/a.vek"),
         "/tmp/a.vek was not found."},
        {new CFileException(CFileException::accessDenied), "Access to an unnamed file was denied."},
        {new CArchiveException(CArchiveException::badIndex), "Unexpected file format."},
        {new CArchiveException(CArchiveException::endOfFile, "x.vkj"), "Unexpected file format."},
        {new CArchiveException(CArchiveException::generic), "Unexpected file format."},
        {new CFileException(CFileException::endOfFile, 0, "b"),
         "An attempt was made to access b past its end."},
        {new CArchiveException(CArchiveException::readOnly, "c"),
         "An attempt was made to write to c while it was being read."},
        {new CException(), "An unexpected error occurred."},
    };
    for (const Case& c : cases) {
        try {
            throw c.exception;
        } catch (CException* e) {
            EXPECT_EQ(e->ReportError(), IDOK);
            e->Delete(); // the sanitizer reports a leak if this does not free it
        }
        // A named file puts its name into the text; an unnamed one says "an unnamed file". Three
        // different archive causes share one text.
        EXPECT_EQ(box.LastText(), c.text);
    }
    try {
        // The out-of-memory exception is a shared object, so Delete on it must not free it.
        AfxThrowMemoryException();
    } catch (CException* e) {
        // A type given to ReportError is passed on unchanged, with no icon added.
        e->ReportError(MB_OK | MB_ICONSTOP);
        e->Delete(); // the shared out-of-memory object stays
    }
    EXPECT_EQ(box.LastText(), "Out of memory.");
    EXPECT_EQ(box.Calls().back().type, MB_OK | MB_ICONSTOP);
}

TEST(Exceptions, ThrowHelpersCarryCauseAndName) {
    try {
        // The errno ENOENT is mapped to fileNotFound, and the raw number stays in m_lOsError.
        CFileException::ThrowOsError(ENOENT, "missing.vek");
    } catch (CFileException* e) {
        EXPECT_EQ(e->m_cause, CFileException::fileNotFound);
        EXPECT_EQ(e->m_lOsError, ENOENT);
        EXPECT_EQ(e->m_strFileName, "missing.vek");
        e->Delete();
    }
    try {
        AfxThrowArchiveException(CArchiveException::badIndex, "p.vkj");
    } catch (CArchiveException* e) {
        EXPECT_EQ(e->m_cause, 5);
        EXPECT_EQ(e->m_strFileName, "p.vkj");
        e->Delete();
    }
    // These checks fix the numeric values of the causes, not only their names.
    EXPECT_EQ(CArchiveException::generic, 1);
    EXPECT_EQ(CArchiveException::endOfFile, 3);
}

TEST_F(FrameworkTexts, FollowTheLanguageAndStringIds) {
    ScriptedMessageBox box;
    SetResourceLanguage("de");
    CArchiveException badIndex(CArchiveException::badIndex);
    badIndex.ReportError();
    EXPECT_EQ(box.LastText(), "Unerwartetes Dateiformat.");
    // A file without a name is named in the language too.
    CFileException unnamed(CFileException::accessDenied);
    unnamed.ReportError();
    EXPECT_EQ(box.LastText(), "Der Zugriff auf eine unbenannte Datei wurde verweigert.");
    SetResourceLanguage("en");
    CException plain;
    plain.ReportError(MB_OK, AFX_IDS_UNTITLED); // no message of its own: the given id
    EXPECT_EQ(box.LastText(), "Untitled");
    // Given a string id, the box loads that string and records the id as its help id.
    EXPECT_EQ(AfxMessageBox(AFX_IDP_FAILED_INVALID_FORMAT, MB_OK | MB_ICONSTOP), IDOK);
    EXPECT_EQ(box.LastText(), "Unexpected file format.");
    EXPECT_EQ(box.Calls().back().helpId, AFX_IDP_FAILED_INVALID_FORMAT);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, "part.vkj");
    EXPECT_EQ(prompt, "Save changes to part.vkj?");
    AfxFormatString2(prompt, AFX_IDP_PARSE_INT_RANGE, "1", "9");
    EXPECT_EQ(prompt, "Please enter an integer between 1 and 9.");
}

TEST_F(FrameworkTexts, GetErrorMessageCutsAtACharacterBoundary) {
    // The message begins with the file name, whose first character is a two-byte é.
    CFileException e(CFileException::fileNotFound, ENOENT, "\xC3\xA9t\xC3\xA9.vek");
    char small[3];
    // Three bytes hold the two bytes of é plus the terminator. The call still reports success when
    // the text is cut.
    ASSERT_TRUE(e.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "\xC3\xA9"); // the whole é, no half character
    char tiny[2];
    // Only one byte fits before the terminator, so the é is dropped whole rather than split.
    ASSERT_TRUE(e.GetErrorMessage(tiny, sizeof tiny));
    EXPECT_STREQ(tiny, "");
}

} // namespace
