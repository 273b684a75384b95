// The 3D set-area dialog base on a small test template: the memory estimate
// line, the fields' exchange with the current area (y2 kept at least y1, a
// text that does not evaluate is refused and keeps the value) in the decimal
// mark of each language, a spin that reads a field being typed in first, and
// the view buttons' state.
#include "DriverScanSteps.h"
#include "platform/ui/tests/ScriptedModal.h"

#include "drivers/framework/ScanParamKinds.h"
#include "drivers/framework/setarea/SetArea3DDlg.h"
#include "drivers/framework/tests/StubDriver.h"
#include "drivers/vek/ScanParamUIRect.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/tests/NumberLanguages.h"
#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// A driver whose estimate callback answers columns x lines / kbDivisor KB,
// or that has no estimate callback at all.
class CEstimatingDrv : public CStubDrv {
public:
    BOOL EstimateMemory(tagMEM_ESTIMATE* estimate) override {
        if (!hasCallback) {
            return FALSE;
        }
        grids.push_back({estimate->nColumns, estimate->nLines});
        estimate->nKBytes = answers.empty() ? 0 : answers[(grids.size() - 1) % answers.size()];
        return TRUE;
    }

    bool hasCallback = true;
    std::vector<int> answers;
    std::vector<std::pair<int, int>> grids;
};

const char* const kTemplate = R"(dialog 0 0 320 180
style WS_POPUP|WS_CAPTION
caption "3D test"
control static 1086 5 5 150 120 WS_CHILD|WS_VISIBLE|SS_BLACKFRAME
control edit 300 170 10 50 12 WS_CHILD|WS_VISIBLE|WS_BORDER
control spin 27012 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY|UDS_ALIGNRIGHT
control edit 310 170 26 50 12 WS_CHILD|WS_VISIBLE|WS_BORDER
control spin 27013 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY|UDS_ALIGNRIGHT
control edit 2012 170 42 50 12 WS_CHILD|WS_VISIBLE|WS_BORDER
control spin 27021 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY|UDS_HORZ
control edit 2013 230 42 50 12 WS_CHILD|WS_VISIBLE|WS_BORDER
control spin 27022 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY|UDS_HORZ
control edit 2014 170 58 50 12 WS_CHILD|WS_VISIBLE|WS_BORDER
control spin 27023 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY
control edit 2015 230 58 50 12 WS_CHILD|WS_VISIBLE|WS_BORDER
control spin 27024 0 0 10 12 WS_CHILD|WS_VISIBLE|UDS_AUTOBUDDY
control button 1006 170 80 20 12 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON|WS_GROUP "T"
control button 1007 195 80 20 12 WS_CHILD|WS_VISIBLE|BS_AUTORADIOBUTTON "F"
control static 27090 170 100 70 8 WS_CHILD|WS_VISIBLE "- Required Memory :"
control static 27089 245 100 70 8 WS_CHILD|WS_VISIBLE
control button 1011 170 150 60 14 WS_CHILD|WS_VISIBLE|BS_DEFPUSHBUTTON "Scan"
control button 2 240 150 60 14 WS_CHILD|WS_VISIBLE "Cancel"
)";

// The 3D dialog base with the rectangle edit logic and no preview; the
// raster is the corners' extent over the pitch.
class CTest3DDlg : public CSetArea3DDlg {
public:
    CTest3DDlg() : CSetArea3DDlg(0) {
        DialogTemplate t;
        std::string error;
        EXPECT_TRUE(ParseDialogTemplate(kTemplate, t, error)) << error;
        SetTemplate(t);
    }
    CScanParam* CreateParamCopy(const CScanParam* source) override {
        auto* copy = new CScanParamRect(source->GetModeInfo());
        copy->Copy(*source);
        return copy;
    }
    CScanParamUIBase* CreateParamUI(tagSCAN_AREA* area) override {
        return new CScanParamUIRect(m_pModeInfo, area, m_bMetric);
    }
    CViewScreenBase* CreateView() override { return nullptr; }
    void GetHelpInfo(const DWORD** ids, char path[MAX_PATH]) override {
        static const DWORD none[] = {0, 0};
        *ids = none;
        path[0] = 0;
    }
    void GetAreaGrid(const tagSCAN_AREA* a, int* columns, int* lines) override {
        *columns = RasterCount(static_cast<long long>(a->x2) - a->x1, a->nPitchX);
        *lines = RasterCount(static_cast<long long>(a->y2) - a->y1, a->nPitchY);
    }
    const tagSCAN_AREA& Area(int i) const { return *m_pParam->GetArea(i); }
};

using CScripted3DDlg = CScripted<CTest3DDlg>;

tagSCAN_AREA Box(int x1, int y1, int x2, int y2) {
    return MakeBoxArea(x1, y1, x2, y2, 400, 100, 100);
}

class SetArea3DDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
        tagSCANMODEINFO mode{};
        for (int i = 0; i < 3; ++i) {
            mode.Resolution[i] = 1000;
        }
        mode.MinPitch[0] = mode.MinPitch[1] = 1;
        const int clip[6] = {0, 0, 400, 10000, 8000, 5200};
        std::memcpy(mode.HardClip, clip, sizeof clip);
        m_info.Set(mode);
    }
    void TearDown() override { SetResourceLanguage(nullptr); }
    // Runs the dialog on the areas; returns its result.
    INT_PTR Run(const std::vector<tagSCAN_AREA>& areas,
                std::function<void(CScripted3DDlg&)> script) {
        const std::vector<int32_t> block = MakeScanBlock(areas);
        EXPECT_TRUE(m_param.SetBlock(reinterpret_cast<const tagSCAN_PARAM*>(block.data())));
        m_dialog = std::make_unique<CScripted3DDlg>();
        EXPECT_TRUE(m_dialog->Init(0, &m_param, nullptr, 1, &m_driver));
        m_dialog->script = std::move(script);
        return m_dialog->DoModal();
    }

    CScanModeInfo m_info;
    CScanParamRect m_param{&m_info};
    CEstimatingDrv m_driver;
    std::unique_ptr<CScripted3DDlg> m_dialog;
};

TEST(MemoryEstimate, TextsOfTheAmount) {
    EXPECT_STREQ(FormatMemoryEstimate(1536), "1.500 MBytes");
    EXPECT_STREQ(FormatMemoryEstimate(1200), "1.172 MBytes"); // two areas of 600 KB
    EXPECT_STREQ(FormatMemoryEstimate(1024), "1.000 MBytes");
    EXPECT_STREQ(FormatMemoryEstimate(1023), "1023 KBytes");
    EXPECT_STREQ(FormatMemoryEstimate(1), "1 KBytes");
    EXPECT_STREQ(FormatMemoryEstimate(0), "0 Bytes");
    EXPECT_STREQ(FormatMemoryEstimate(5LL << 40), "5368709120.000 MBytes");
}

// The amount in the units of the library's string table of each language,
// in the language's decimal mark: a comma in French, Italian, German and
// Spanish, where "64.820" would read as sixty-four thousand.
TEST(MemoryEstimate, TextsInTheUnitsOfEachLanguage) {
    const struct {
        const char* language;
        const char* mbytes;
        const char* kbytes;
        const char* none;
    } cases[] = {
        {"en", "1.500 MBytes", "1023 KBytes", "0 Bytes"},
        {"ja", "1.500 MB", "1023 KB", "0 \u30D0\u30A4\u30C8"},
        {"fr", "1,500 Mo", "1023 Ko", "0 octets"},
        {"it", "1,500 MB", "1023 KB", "0 byte"},
        {"de", "1,500 MByte", "1023 KByte", "0 Byte"},
        {"es", "1,500 MB", "1023 KB", "0 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        SetResourceLanguage(c.language);
        EXPECT_STREQ(FormatMemoryEstimate(1536), c.mbytes);
        EXPECT_STREQ(FormatMemoryEstimate(1023), c.kbytes);
        EXPECT_STREQ(FormatMemoryEstimate(0), c.none);
    }
    SetResourceLanguage(nullptr);
}

TEST_F(SetArea3DDlgTest, TheEstimateSumsTheAreasRasters) {
    m_driver.answers = {600};
    std::string shown;
    bool visible = false;
    Run({Box(0, 0, 1000, 2000), Box(100, 100, 600, 400)}, [&](CScripted3DDlg& d) {
        shown = d.Text(IDC_MEMORY_AMOUNT);
        visible = d.Visible(IDC_MEMORY_LABEL) && d.Visible(IDC_MEMORY_AMOUNT);
        d.End(IDCANCEL);
    });
    EXPECT_EQ(shown, "1.172 MBytes");
    EXPECT_TRUE(visible);
    ASSERT_GE(m_driver.grids.size(), 2u);
    EXPECT_EQ(m_driver.grids[0], (std::pair<int, int>{10, 20}));
    EXPECT_EQ(m_driver.grids[1], (std::pair<int, int>{5, 3}));
}

// A stored area with a pitch of 0 has an empty raster instead of a
// division by zero.
TEST_F(SetArea3DDlgTest, AnAreaWithoutPitchHasNoRaster) {
    m_driver.answers = {7};
    tagSCAN_AREA flat = Box(0, 0, 1000, 2000);
    flat.nPitchY = 0;
    std::string shown;
    Run({flat}, [&](CScripted3DDlg& d) {
        shown = d.Text(IDC_MEMORY_AMOUNT);
        d.End(IDCANCEL);
    });
    ASSERT_FALSE(m_driver.grids.empty());
    EXPECT_EQ(m_driver.grids[0], (std::pair<int, int>{0, 0}));
    EXPECT_EQ(shown, "7 KBytes");
    EXPECT_EQ(RasterCount(1000, 0), 0);
    EXPECT_EQ(RasterCount(1000, -3), 0);
    EXPECT_EQ(RasterCount(1000, 300), 3);
    EXPECT_EQ(RasterCount(-1000, 300), -3);
}

TEST_F(SetArea3DDlgTest, WithoutAnEstimateCallbackTheLineStaysHidden) {
    m_driver.hasCallback = false;
    bool hiddenAtStart = false, hiddenAfterEdit = false;
    Run({Box(0, 0, 1000, 2000)}, [&](CScripted3DDlg& d) {
        hiddenAtStart = !d.Visible(IDC_MEMORY_LABEL) && !d.Visible(IDC_MEMORY_AMOUNT);
        m_driver.hasCallback = true; // a later exchange does not show it again
        d.Enter(IDC_AREA_X2, "2");
        hiddenAfterEdit = !d.Visible(IDC_MEMORY_LABEL) && !d.Visible(IDC_MEMORY_AMOUNT);
        d.End(IDCANCEL);
    });
    EXPECT_TRUE(hiddenAtStart);
    EXPECT_TRUE(hiddenAfterEdit);
    EXPECT_TRUE(m_dialog->IsEstimateHidden());
}

TEST_F(SetArea3DDlgTest, FieldsReadIntoTheCurrentArea) {
    ScriptedMessageBox boxes;
    std::string y2Shown, pitchShown, x2Shown;
    Run({Box(1000, 2000, 3000, 4000)}, [&](CScripted3DDlg& d) {
        // 25.4 mm is 1000 steps; y2 below y1 becomes y1.
        d.Type(IDC_AREA_Y2, "25.4");
        d.Enter(IDC_AREA_Y1, "76.2");
        y2Shown = d.Text(IDC_AREA_Y2);
        // x2 below x1 is kept by this exchange.
        d.Enter(IDC_AREA_X2, "12.7");
        x2Shown = d.Text(IDC_AREA_X2);
        // A text that does not evaluate is refused and keeps the value,
        // shown again.
        EXPECT_TRUE(boxes.Calls().empty());
        d.Enter(IDC_PITCH_X, "4/0");
        pitchShown = d.Text(IDC_PITCH_X);
        d.End(IDC_SCAN);
    });
    const tagSCAN_AREA& area = m_dialog->Area(0);
    EXPECT_EQ(area.y1, 3000);
    EXPECT_EQ(area.y2, 3000);
    EXPECT_EQ(y2Shown, "76.2");
    EXPECT_EQ(area.x2, 500);
    EXPECT_EQ(x2Shown, "12.7");
    EXPECT_EQ(area.nPitchX, 100);
    EXPECT_EQ(pitchShown, "2.54");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_STREQ(boxes.LastText(), "Please enter a number.");
}

// The pitch and a corner typed in each language (25.4 mm is 1000 steps; the
// corner's "in" converts inches): the value read, the text shown again, and
// a text that is not a number refused with the language's message.
TEST_F(SetArea3DDlgTest, FieldsReadAndShowTheDecimalMarkOfEachLanguage) {
    struct Typed {
        int id;
        const char* text;
        int steps;         // the area's field afterwards
        const char* shown; // the field's text afterwards
    };
    const Typed pointLanguage[] = {{IDC_PITCH_X, "2,5", 79, "2.01"},
                                   {IDC_PITCH_X, "2.5", 98, "2.49"},
                                   {IDC_AREA_X2, "1,5in", 39, "1.0"},
                                   {IDC_AREA_X2, "1.5in", 1500, "38.1"},
                                   {IDC_PITCH_X, "abc", 98, "2.49"}};
    const Typed commaLanguage[] = {{IDC_PITCH_X, "2,5", 98, "2,49"},
                                   {IDC_PITCH_X, "2.5", 98, "2,49"},
                                   {IDC_AREA_X2, "1,5in", 1500, "38,1"},
                                   {IDC_AREA_X2, "1.5in", 1500, "38,1"},
                                   {IDC_PITCH_X, "abc", 98, "2,49"}};
    ScriptedMessageBox boxes;
    for (const NumberLanguage& c : kNumberLanguages) {
        SetResourceLanguage(c.language);
        Run({Box(1000, 2000, 3000, 4000)}, [&](CScripted3DDlg& d) {
            for (const Typed& typed : c.comma ? commaLanguage : pointLanguage) {
                SCOPED_TRACE(std::string(c.language) + " " + typed.text);
                boxes.Clear();
                d.Enter(typed.id, typed.text);
                const tagSCAN_AREA& area = *d.GetParam()->GetArea(0);
                EXPECT_EQ(typed.id == IDC_PITCH_X ? area.nPitchX : area.x2, typed.steps);
                EXPECT_EQ(d.Text(typed.id), typed.shown);
                if (std::string(typed.text) == "abc") {
                    EXPECT_STREQ(boxes.LastText(), c.notANumber);
                } else {
                    EXPECT_TRUE(boxes.Calls().empty());
                }
            }
            d.End(IDCANCEL);
        });
    }
}

TEST_F(SetArea3DDlgTest, ASpinReadsTheFieldBeingTypedInFirst) {
    std::string x1Shown;
    Run({Box(1000, 2000, 3000, 4000)}, [&](CScripted3DDlg& d) {
        d.GetDlgItem(IDC_PITCH_X)->SetFocus();
        d.Type(IDC_PITCH_X, "5.08"); // 200 steps, not yet read
        d.Spin(IDC_SPIN_X1, true);
        x1Shown = d.Text(IDC_AREA_X1);
        d.End(IDC_SCAN);
    });
    const tagSCAN_AREA& area = m_dialog->Area(0);
    EXPECT_EQ(area.nPitchX, 200) << "the typed pitch was read before the step";
    EXPECT_GT(area.x1, 1000);
    EXPECT_EQ(x1Shown,
              CScanParamUIRect(&m_info.GetConverted(), nullptr, 1).FormatX(area.x1).GetString());
}

TEST_F(SetArea3DDlgTest, PitchSpinsStepTheCurrentArea) {
    Run({Box(1000, 2000, 3000, 4000)}, [&](CScripted3DDlg& d) {
        d.Spin(IDC_SPIN_PITCH_X, true);
        d.Spin(IDC_SPIN_PITCH_Y, false);
        d.End(IDC_SCAN);
    });
    EXPECT_EQ(m_dialog->Area(0).nPitchX, 101);
    EXPECT_EQ(m_dialog->Area(0).nPitchY, 99);
}

TEST_F(SetArea3DDlgTest, CancelEndsWithIdCancelAndScanWith1011) {
    EXPECT_EQ(Run({Box(0, 0, 100, 100)}, [](CScripted3DDlg& d) { d.End(IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(Run({Box(0, 0, 100, 100)}, [](CScripted3DDlg& d) { d.Click(IDC_SCAN); }), IDC_SCAN);
}

TEST_F(SetArea3DDlgTest, TheViewDirectionButtonsShowTheDirection) {
    bool front = false, top = false;
    Run({Box(0, 0, 100, 100)}, [&](CScripted3DDlg& d) {
        front = d.Checked(IDC_VIEW_FRONT) && !d.Checked(IDC_VIEW_TOP);
        d.Check(IDC_VIEW_TOP, TRUE);
        top = d.Checked(IDC_VIEW_TOP) && !d.Checked(IDC_VIEW_FRONT);
        d.End(IDCANCEL);
    });
    EXPECT_TRUE(front);
    EXPECT_TRUE(top);
}

} // namespace
