/*
 * Tests the stream reader and writer under cancellation and under a comma-decimal locale. A
 * display that cancels at a chosen CheckCancel call stops a load or a save partway. Afterwards
 * nothing loaded is kept, and nothing written after the cancel point appears in the output.
 * Rotation values must still be written and read with decimal points.
 */
#include "document/tests/MemoryStream.h"
#include "document/tests/StreamTestSupport.h"
#include "model/Progress.h"
#include "model/ProgressDisplay.h"
#include "platform/core/tests/CommaDecimalLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// A progress display whose user cancels at the given CheckCancel call.
class CancellingDisplay : public IProgressDisplay {
public:
    explicit CancellingDisplay(int cancelAt) : m_cancelAt(cancelAt) {}
    BOOL Begin(const char*, int, int, int, BOOL) override { return TRUE; }
    void SetPos(int) override {}
    // Pre-increment counts calls from 1, so cancelAt 20 answers TRUE on the twentieth call only.
    BOOL CheckCancel() override { return ++m_calls == m_cancelAt; }
    void End() override {}

private:
    int m_cancelAt;
    int m_calls = 0;
};

const tagPROGRESS_TEXT CANCELABLE{"Working", TRUE};

TEST(StreamProgress, CancelDuringLoadLeavesTheTargetUnchanged) {
    // The same plane data in text and binary form, so both readers honour a cancel.
    for (const char* file : {"plane_310.txt", "plane_310.bin"}) {
        MemoryReader reader(ReadTestData(file));
        // The second argument is a callable that always returns 0.
        CProgress progress(new CancellingDisplay(20), [] { return DWORD{0}; });
        ScanStreamSettings settings;
        settings.machineName = "before";
        CVekFileIO stream(&reader.io(), &settings, &TestFactory(), &progress, &CANCELABLE);
        ScanObjectList objects;
        EXPECT_FALSE(stream.Load(objects)) << file;
        EXPECT_TRUE(objects.empty());
        // A cancelled load leaves the settings as they were.
        EXPECT_EQ(settings.machineName, "before");
    }
}

TEST(StreamProgress, CancelDuringSaveStopsTheStreamInsideTheObject) {
    auto plane = AddedPlane(4, 4);
    auto sub = SampleSubScan();
    CStreamTestRect* parent = static_cast<CStreamTestRect*>(plane.get());
    // Linking the sub-scan under the plane makes the writer reach it inside the plane's object,
    // which the fifth check interrupts.
    parent->m_subScans.push_back(sub.get());
    sub->m_pParent = parent;
    for (BOOL binary : {FALSE, TRUE}) {
        MemoryWriter writer;
        CProgress progress(new CancellingDisplay(5), [] { return DWORD{0}; });
        ScanStreamSettings settings;
        CVekFileIO stream(&writer.io(), &settings, nullptr, &progress, &CANCELABLE);
        EXPECT_FALSE(stream.Save({plane.get()}, binary, TRUE, FALSE, FALSE, 310));
        const std::string bytes = writer.Bytes();
        // Neither the name block (text or binary tag) nor the sub-scan's name may appear, so
        // writing stopped inside the object.
        EXPECT_EQ(bytes.find(binary ? "EMAN" : "Name{"), std::string::npos);
        EXPECT_EQ(bytes.find("Surface-3"), std::string::npos);
    }
    // Undoes the link so neither object refers to the other when both are destroyed.
    parent->m_subScans.clear();
    sub->m_pParent = nullptr;
}

TEST_F(CommaDecimalLocale, RotationsAreWrittenAndReadWithPoints) {
    auto plane = SamplePlane();
    ScanStreamSettings settings = SampleSettings();
    settings.eyeRot[1] = 12.5f;
    const std::string text = SaveStream({plane.get()}, settings);
    // The locale's decimal comma must not reach the text: values are written with points and six
    // decimals.
    EXPECT_NE(text.find("\tEyeRot=60.000000,12.500000,-30.000000\r\n"), std::string::npos);
    ScanObjectList objects;
    ScanStreamSettings loaded;
    ASSERT_TRUE(LoadStream(text, objects, loaded).result);
    EXPECT_FLOAT_EQ(loaded.eyeRot[1], 12.5f);
    EXPECT_FLOAT_EQ(loaded.eyeRot[2], -30.0f);
}

} // namespace
