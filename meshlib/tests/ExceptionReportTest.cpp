/*
 * Checks that RunExportBody turns every exception thrown by its body into a return of 0 with one
 * message, except a thrown CProgressException pointer, which gives 0 and no message. A body that
 * returns normally passes its value through silently. Each check uses its own ScriptedMessageBox,
 * and its Calls() gives the messages shown. A file exception's message must contain the file name.
 */
#include "meshlib/pipeline/ExceptionReport.h"
#include "meshlib/pipeline/ProgressException.h"
#include "platform/core/ScriptedMessageBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>

namespace {

TEST(ExportBoundary, EveryExceptionBecomesZeroWithOneMessageExceptCancel) {
    struct Case {
        const char* name;
        std::function<int()> body;
        size_t nMessages;
    };
    // Each body throws before its return statement. The cancel case is the only one expecting no
    // message, and it throws by pointer.
    const Case cases[] = {
        {"file",
         [] {
             AfxThrowFileException(CFileException::fileNotFound, -1, "x.bin");
             return 1;
         },
         1},
        {"archive",
         [] {
             AfxThrowArchiveException(CArchiveException::endOfFile, "x.bin");
             return 1;
         },
         1},
        {"memory",
         [] {
             AfxThrowMemoryException();
             return 1;
         },
         1},
        {"bad_alloc", []() -> int { throw std::bad_alloc(); }, 1},
        {"std", []() -> int { throw std::runtime_error("broken"); }, 1},
        {"other", []() -> int { throw 42; }, 1},
        {"cancel", []() -> int { throw new CProgressException; }, 0},
    };
    for (const Case& c : cases) {
        // A fresh box for each case, so message counts do not carry over from one case to the
        // next.
        ScriptedMessageBox boxes;
        EXPECT_EQ(RunExportBody(c.body), 0) << c.name;
        EXPECT_EQ(boxes.Calls().size(), c.nMessages) << c.name;
    }
    ScriptedMessageBox boxes;
    // With no exception, the body's value, here 7, comes back unchanged.
    EXPECT_EQ(RunExportBody([] { return 7; }), 7);
    EXPECT_TRUE(boxes.Calls().empty());
}

TEST(ExportBoundary, FileMessageNamesTheFile) {
    ScriptedMessageBox boxes;
    RunExportBody(
        []() -> int { AfxThrowFileException(CFileException::fileNotFound, -1, "points.tmp"); });
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(std::string(boxes.LastText()).find("points.tmp"), std::string::npos);
}

} // namespace
