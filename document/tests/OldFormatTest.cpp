/*
 * Checks how the old line-based format loads through the shared LoadStream helper, which hands
 * back the result, the messages shown, whether the load threw and with what cause, and whether the
 * data ended early. The sample file pins down areas, rows, header settings and one sub-scan. Small
 * hand-made streams cover row splitting, malformed first or header lines, nesting depth and
 * sub-scan counts. A byte-by-byte cut of the sample shows which prefixes still load, and that the
 * old-version notice comes once the first line is read, whether the load succeeds or throws.
 */
#include "document/tests/StreamTestSupport.h"
#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The single notice each old-format stream raises once its first line is read, expected word for
// word.
const char* const OLD_MESSAGE =
    "This file was saved using an older version of Skavo.\nColor information is lost.";

// Joins the given lines into one stream, each ended by CR LF, the last one included, as the old
// format's lines are.
std::string Lines(std::initializer_list<const char*> lines) {
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

TEST(OldFormat, SampleFileLoadsItsSurfaceAndSubScan) {
    ScanObjectList objects;
    ScanStreamSettings settings = SampleSettings();
    // A value the old header has no line for, so it must come through the load unchanged.
    settings.eyeRot[1] = 7;
    const LoadOutcome outcome = LoadStream(ReadTestData("old_sample.txt"), objects, settings);
    ASSERT_TRUE(outcome.result);
    EXPECT_TRUE(outcome.oldFormat);
    EXPECT_EQ(outcome.version, 2);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0], OLD_MESSAGE);
    ASSERT_EQ(objects.size(), 1u);
    auto* surface = dynamic_cast<C3DRectObject*>(objects[0].get());
    ASSERT_NE(surface, nullptr);
    const tagSCAN_AREA* area = surface->GetAreaParam();
    EXPECT_EQ(area->nLineMode, 3);
    EXPECT_EQ(area->nPitchX, 10);
    EXPECT_EQ(area->nPitchY, 20);
    EXPECT_EQ(area->x2, 50);
    EXPECT_EQ(area->y2, 40);
    EXPECT_EQ(area->z1, 100); // the Z line came before the W line
    EXPECT_EQ(area->z2, 100);
    EXPECT_EQ(surface->m_nScanTime, 3725);
    // Two rows by y; z is relative to the area; a point line with a word counts.
    ASSERT_EQ(surface->m_grid.GetSize(), 2);
    ASSERT_EQ(surface->m_grid[0]->GetSize(), 3);
    EXPECT_EQ(surface->m_grid[0]->GetAt(2).m_ptRaw.z, 107);
    EXPECT_EQ(surface->m_grid[1]->GetAt(1).m_ptRaw.z, 109);
    // Header: the object rotation is set, the eye rotation kept.
    EXPECT_FLOAT_EQ(settings.objRot[0], 90.0f);
    EXPECT_FLOAT_EQ(settings.eyeRot[1], 7.0f);
    EXPECT_EQ(settings.machineName, "VEK-7");
    EXPECT_EQ(settings.customColors[15], 0xF0u);
    EXPECT_EQ(settings.triangleMesh, 1);
    // The sub-scan hangs below the surface with its tree path.
    ASSERT_EQ(surface->m_subScans.size(), 1u);
    C3DRectObject* sub = surface->m_subScans[0];
    EXPECT_EQ(sub->GetKind(), OBJECT_KIND_ADDED);
    EXPECT_EQ(sub->m_pParent, surface);
    EXPECT_EQ(sub->m_grid.GetSize(), 2);
    EXPECT_EQ(sub->GetGroupName()[0], '\x01');
}

// The rows' y values are 0, 5 and 9 with a pitch of 1, so any change of y starts a row, not just a
// step of one pitch: three points give three rows.
TEST(OldFormat, EveryChangeOfYStartsARow) {
    const std::string text = Lines(
        {"VERSION=1", "Y", "1", "T", "0", "-", "L", "3", "S", "0,0,1", "0,5,2", "0,9,3", "E"});
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(text, objects, settings).result);
    EXPECT_EQ(objects[0]->m_grid.GetSize(), 3);
}

// "Q" is not a header line the reader accepts, yet the notice was already shown for the VERSION
// line before the failure.
TEST(OldFormat, MessageComesAlsoWhenTheLoadFails) {
    const std::string text = Lines({"VERSION=1", "Q", "1"});
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(text, objects, settings);
    EXPECT_TRUE(outcome.threw);
    EXPECT_EQ(outcome.cause, CArchiveException::badIndex);
    ASSERT_EQ(outcome.messages.size(), 1u);
    EXPECT_EQ(outcome.messages[0], OLD_MESSAGE);
    EXPECT_TRUE(objects.empty());
}

// Without a leading VERSION line the stream is not taken as old format at all, so no notice comes.
TEST(OldFormat, FirstLineOtherThanVersionIsMalformed) {
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(Lines({"Hello", "T", "1"}), objects, settings);
    EXPECT_TRUE(outcome.threw);
    EXPECT_EQ(outcome.cause, CArchiveException::badIndex);
    EXPECT_TRUE(outcome.messages.empty());
}

TEST(OldFormat, HeaderEndedByAnotherLineIsMalformed) {
    const std::string text = Lines({"VERSION=1", "T", "0", "-", "Something", "L", "0", "E"});
    ScanObjectList objects;
    ScanStreamSettings settings;
    EXPECT_TRUE(LoadStream(text, objects, settings).threw);
}

// None of these sub-scans is closed by the trailing E line that ends each one in the two-sub-scan
// test, so each opens inside the one before; forty levels pass the reader's depth limit and the
// whole load is dropped.
TEST(OldFormat, SubScansNestedTooDeepAreRefused) {
    std::string text = Lines({"VERSION=1", "T", "0", "-", "L", "0", "0,0,1", "E"});
    for (int depth = 0; depth < 40; ++depth)
        text += Lines({"SubScan", "1", "T", "0", "-", "L", "0", "0,0,1", "E"});
    ScanObjectList objects;
    ScanStreamSettings settings;
    const LoadOutcome outcome = LoadStream(text, objects, settings);
    EXPECT_TRUE(outcome.threw);
    EXPECT_EQ(outcome.cause, CArchiveException::badIndex);
    EXPECT_TRUE(objects.empty());
}

TEST(OldFormat, SubCountOfTwoLoadsTwoSubScans) {
    // "Sub" with a count of 2 follows the surface's points; each sub-scan then ends with two E
    // lines, one for its points and one for its trailer.
    std::string text = Lines({"VERSION=1", "T", "0", "-", "L", "0", "0,0,1", "E", "Sub", "2"});
    for (int i = 0; i < 2; ++i)
        text += Lines({"T", "0", "-", "L", "0", "0,0,1", "E", "E"});
    ScanObjectList objects;
    ScanStreamSettings settings;
    ASSERT_TRUE(LoadStream(text, objects, settings).result);
    auto* surface = dynamic_cast<C3DRectObject*>(objects[0].get());
    ASSERT_EQ(surface->m_subScans.size(), 2u);
    EXPECT_EQ(surface->m_subScans[1]->GetKind(), OBJECT_KIND_ADDED);
    for (const C3DRectObject* sub : surface->m_subScans)
        EXPECT_EQ(sub->GetGroupName()[0], '\x01'); // a tree path
}

TEST(OldFormat, EveryCutLoadsOnceThePointsEndedAndDropsASubScanCutShort) {
    const std::string sample = ReadTestData("old_sample.txt");
    // Cut lengths just after the CR of each line "E": the surface's points,
    // the face-colour block, the sub-scan's points and the sub-scan's trailer.
    std::vector<size_t> afterE;
    // A match at index at puts the E at at+2 and its CR at at+3, so a cut length of at+4 keeps
    // exactly up to that CR.
    for (size_t at = sample.find("\r\nE\r\n"); at != std::string::npos;
         at = sample.find("\r\nE\r\n", at + 1))
        afterE.push_back(at + 4);
    ASSERT_EQ(afterE.size(), 4u);
    // The last E's CR is the next-to-last byte, so the sample ends with that E's line.
    ASSERT_EQ(afterE[3], sample.size() - 1);
    const size_t pointsEnd = afterE[0];
    const size_t subScanEnd = afterE[2];
    int loads = 0;
    for (size_t length = 1; length <= sample.size(); ++length) {
        SCOPED_TRACE("cut after " + std::to_string(length) + " bytes");
        ScanObjectList objects;
        ScanStreamSettings settings;
        const LoadOutcome outcome = LoadStream(sample.substr(0, length), objects, settings);
        // Once the first line is read the message comes, whatever follows.
        if (length > sample.find('\r')) {
            ASSERT_EQ(outcome.messages.size(), 1u);
            EXPECT_EQ(outcome.messages[0], OLD_MESSAGE);
        }
        if (length < pointsEnd) {
            // The data ended before the points did (or in the parameters).
            EXPECT_TRUE(outcome.threw);
            continue;
        }
        // Counts the cuts that load, so the final check proves the loop reached the loading cuts
        // at all.
        ++loads;
        ASSERT_TRUE(outcome.result) << "cause " << outcome.cause;
        // The trailer may end at any of its line ends; elsewhere it was cut.
        const bool atLineEnd = std::any_of(afterE.begin(), afterE.end(), [&](size_t end) {
            // A cut right after an E's CR or after its LF is a whole line; any other cut past the
            // points counts as ended early.
            return length == end || length == end + 1;
        });
        EXPECT_EQ(outcome.endedEarly, !atLineEnd);
        auto* surface = dynamic_cast<C3DRectObject*>(objects.at(0).get());
        ASSERT_NE(surface, nullptr);
        EXPECT_EQ(surface->m_grid.GetSize(), 2);
        // A sub-scan is kept once its points were read whole.
        ASSERT_EQ(surface->m_subScans.size(), length >= subScanEnd ? 1u : 0u);
        if (length >= subScanEnd) {
            EXPECT_EQ(surface->m_subScans[0]->m_grid.GetSize(), 2);
        }
    }
    // Most of the sample lies after the surface's points, so well over 40 cut lengths must have
    // loaded.
    EXPECT_GT(loads, 40);
}

} // namespace
