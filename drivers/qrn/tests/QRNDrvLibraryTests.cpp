// The family-QRN library as the program uses it: loaded from the build's
// program folder and bound by name, connected to the simulated machine on a
// pseudo-terminal and scanning through its exports; and the firmware text by
// which the program picks the family. (Its dynamic symbols are checked
// against exports/QRNDrv.exports by the build's own test.)
#include "SimConnection.h"

#include "drivers/framework/tests/ScanRecorder.h"
#include "drvclient/QRNDrvIf.h"
#include "drvclient/VEKDrvIf.h"
#include "platform/core/tests/MappedFiles.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/tests/UiTestSupport.h"
#include "platform/ui/windows/GuiThread.h"
#include "platform/ui/windows/Wnd.h"
#include "tools/qrn-sim/QrnSimulator.h"

#include <QMessageBox>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

CString BinFolder() {
    const char* bin = std::getenv("SKAVO_BIN_DIR");
    return bin != nullptr ? CString(bin) : CString();
}

class QRNDrvIfScan : public ::testing::Test {
protected:
    void SetUp() override {
        m_drv = std::make_unique<CQRNDrvIf>(BinFolder());
        m_rec.m_fetch = [this](tagPOINT3D* buffer, int n) {
            std::vector<tagSCAN_POINT> points(static_cast<size_t>(n));
            const int size = m_drv->GetRawScanDataEx(points.data(), static_cast<unsigned>(n * 16));
            const int count = std::min(n, size / 16);
            for (int i = 0; i < count; ++i)
                buffer[i] = {points[i].x, points[i].y, points[i].z};
            return count * static_cast<int>(sizeof(tagPOINT3D));
        };
    }
    void TearDown() override {
        m_rec.ReleaseHeldLine(); // a line a failed test still holds
        if (m_drv)
            m_drv->StopScanning();
        m_drv.reset();
    }

    // Connects as the program does: port, unit, open and close, firmware
    // length and text, InitSkavo, then the busy check.
    void Connect(QrnSimConfig config = {}) {
        m_sim = std::make_unique<CQrnSimulator>(config);
        ASSERT_TRUE(m_sim->Start());
        ASSERT_TRUE(m_drv->SelectIOPort(m_sim->SlavePath().c_str()));
        tagIOPORT_SETTINGS settings;
        ASSERT_TRUE(m_drv->m_pfnGetIOPortState(&settings));
        settings.nReadTimeout = 500;
        ASSERT_TRUE(m_drv->m_pfnSetIOPortState(&settings));
        m_drv->SetMeasureSI(1);
        ASSERT_TRUE(m_drv->Open());
        m_drv->Close();
        const int length = m_drv->GetFirmVersion(nullptr, 0, 2000);
        ASSERT_EQ(length, 13);
        std::vector<char> text(static_cast<size_t>(length));
        ASSERT_EQ(m_drv->GetFirmVersion(text.data(), length, 2000), length);
        EXPECT_STREQ(text.data(), "V100 QRN-520");
        const tagDRV_CALLBACKS callbacks = m_rec.Callbacks();
        ASSERT_TRUE(m_drv->InitSkavo(&callbacks));
        unsigned status = 0xff;
        ASSERT_EQ(m_drv->GetStatus(&status), 1);
        EXPECT_EQ(status & 1, 0u) << "not busy";
    }

    // Mode 0: x 0 to 3600 pitch 36, y 0 to 100 pitch 10, lines along x.
    void ScanOneTurn() {
        ASSERT_EQ(m_drv->GetNumberOfScanModes(), 2);
        tagSCANMODEINFO info = {};
        ASSERT_EQ(m_drv->GetScanModeInfo(0, &info, SCANMODEINFO_BASE_SIZE), 80);
        EXPECT_EQ(info.CoordSys[0], ROTARY);
        tagSCAN_AREA area = MakeBoxArea(0, 0, 3600, 100, 0, 36, 10);
        area.nDirection = 1;
        std::vector<int32_t> block = MakeScanBlock({area});
        ASSERT_TRUE(m_drv->SetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
        ASSERT_TRUE(m_drv->DoScanning(0, nullptr));
    }

    std::unique_ptr<CQrnSimulator> m_sim;
    ScanRecorder m_rec;
    std::unique_ptr<CQRNDrvIf> m_drv;
};

TEST_F(QRNDrvIfScan, OneTurnGivesElevenLinesOfAHundredPoints) {
    Connect();
    ScanOneTurn();
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Begins(), std::vector<int>{0});
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    const auto lines = m_rec.Lines();
    ASSERT_EQ(lines.size(), 11u);
    for (size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 100u);
        EXPECT_EQ(lines[i][0].x, 0);
        EXPECT_EQ(lines[i][99].x, 3564);
        EXPECT_EQ(lines[i][0].y, static_cast<int>(10 * i));
        EXPECT_EQ(lines[i][50].z, QrnSimSurfaceDistance(1800, static_cast<int>(10 * i)));
    }
    EXPECT_EQ(m_drv->GetRawScanDataEx(nullptr, 0), 0) << "every line was taken";
}

TEST_F(QRNDrvIfScan, DeletedRightAfterAScanLeavesNothingOfTheLibrary) {
    const std::string library = std::string(BinFolder()) + "/" + CQRNDrvIf::LIBRARY_FILE;
    Connect();
    ScanOneTurn();
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_TRUE(IsFileMapped(library));
    m_drv.reset(); // the scanning thread may still be ending
    EXPECT_FALSE(IsFileMapped(library)) << "unloaded when the interface goes";
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1}) << "no callback after the delete";
}

TEST_F(QRNDrvIfScan, BadChecksAndStallsLoseNoLine) {
    QrnSimConfig config;
    config.badCheckEvery = 4;
    config.stallEvery = 7;
    config.restBeforeReply = true;
    Connect(config);
    ScanOneTurn();
    ASSERT_TRUE(m_rec.WaitForEnd(60s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    const auto lines = m_rec.Lines();
    ASSERT_EQ(lines.size(), 11u);
    for (const auto& line : lines)
        EXPECT_EQ(line.size(), 100u);
    EXPECT_GT(m_sim->CountCommand("\x1b"
                                  "D"),
              0);
    EXPECT_GT(m_sim->CountCommand("\x1bS"), 0);
}

// A machine busy at the first connection: the initialisation fails, and the
// status the program then asks for comes from the machine, so that it can
// tell the user that the machine is busy.
TEST_F(QRNDrvIfScan, StatusIsReadAfterAnInitialisationThatFailed) {
    QrnSimConfig config;
    config.statusOverride = 0x41;
    m_sim = std::make_unique<CQrnSimulator>(config);
    ASSERT_TRUE(m_sim->Start());
    ASSERT_TRUE(m_drv->SelectIOPort(m_sim->SlavePath().c_str()));
    ASSERT_GT(m_drv->GetFirmVersion(nullptr, 0, 2000), 0);
    const tagDRV_CALLBACKS callbacks = m_rec.Callbacks();
    EXPECT_FALSE(m_drv->InitSkavo(&callbacks));
    EXPECT_EQ(m_drv->GetNumberOfScanModes(), 0);
    const int asked = m_sim->CountCommand("\x1bS");
    unsigned status = 0;
    ASSERT_EQ(m_drv->GetStatus(&status), 1);
    EXPECT_EQ(status, 0x41u);
    EXPECT_EQ(m_sim->CountCommand("\x1bS"), asked + 1) << "asked the machine";
}

// A cable pulled in the middle of a pass while the program is still busy
// with the first line: every line complete before the hang-up reaches it,
// and the library tells the user in a box on the GUI thread (the program's
// Qt application, made here whether or not an earlier case made it), which
// the GUI thread serves while it waits for the end.
TEST_F(QRNDrvIfScan, HangUpWhileALineIsHandledKeepsEveryCompleteLine) {
    ui::EnsureQtApplication();
    std::string boxText;
    AnswerNextMessageBox([&boxText](QMessageBox& box) {
        boxText = box.text().toStdString();
        return QMessageBox::Ok;
    });
    QrnSimConfig config;
    config.hangUpAfterLines = 7;
    Connect(config);
    m_rec.m_nHoldAtLine = 0;
    ScanOneTurn();
    ASSERT_TRUE(m_rec.WaitUntilLineHeld(30s));
    ASSERT_TRUE(m_sim->WaitUntilLineClosed(30000));
    m_rec.ReleaseHeldLine();
    ASSERT_TRUE(PumpMessagesUntil([this] { return !m_rec.Ends().empty(); }, 30000));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_EQ(boxText, "Scanning was interrupted.");
    std::vector<std::vector<tagPOINT3D>> measured = MeasuredLines(*m_sim);
    ASSERT_EQ(measured.size(), 11u);
    measured.resize(7);
    ExpectSameLines(m_rec.Lines(), measured);
}

TEST_F(QRNDrvIfScan, StopEndsTheScanWithZero) {
    QrnSimConfig config;
    config.stallEvery = 6;
    config.stallReply = QrnSimStallReply::SILENT;
    Connect(config);
    ScanOneTurn();
    ASSERT_TRUE(m_rec.WaitForLines(1, 10s));
    EXPECT_TRUE(m_drv->StopScanning());
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{0});
    EXPECT_LT(m_rec.Lines().size(), 11u);
}

// The user's part in the library's modal dialog: the dialog (found by the
// focus once it is active) gets texts typed into fields, each field left,
// then the click of a button.
struct DialogInput {
    std::vector<std::pair<int, const char*>> fields;
    int button;
};

void PostDialogInput(const DialogInput& input, std::vector<int>& found) {
    ui::PostToGuiThread([input, &found] {
        PumpMessagesUntil([] { return CWnd::GetFocus() != nullptr; }, 5000);
        CWnd* focus = CWnd::GetFocus();
        ASSERT_NE(focus, nullptr);
        CWnd* dialog = focus->GetTopLevelParent();
        for (const int id : {27088, 5000, 27111, 27112, 27058}) {
            if (dialog->GetDlgItem(id) != nullptr)
                found.push_back(id);
        }
        for (const auto& [id, text] : input.fields) {
            CWnd* field = dialog->GetDlgItem(id);
            ASSERT_NE(field, nullptr) << id;
            field->SetWindowText(text);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                                reinterpret_cast<LPARAM>(field->m_hWnd));
        }
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(input.button, BN_CLICKED), 0);
    });
}

TEST_F(QRNDrvIfScan, TheRotaryDialogsScanRunsTheAreaSetInIt) {
    ui::EnsureQtApplication();
    Connect();
    std::vector<int> found;
    // Heights 1 to 3 mm every 1 mm (40 steps), the whole turn every 3.6 degrees.
    PostDialogInput({{{2014, "1"}, {2015, "3"}, {310, "1"}, {300, "3.6"}}, 1011}, found);
    EXPECT_EQ(m_drv->ShowScanParamDialog(0), 1);
    EXPECT_EQ(found, (std::vector<int>{27088, 5000, 27111, 27112})) << "the rotary dialog";
    ASSERT_TRUE(m_rec.WaitForEnd(30s));
    EXPECT_EQ(m_rec.Ends(), std::vector<int>{1});
    const auto lines = m_rec.Lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0][0].y, 40);
    EXPECT_EQ(lines[2][0].y, 120);
    EXPECT_EQ(lines[0].size(), 100u);
}

TEST_F(QRNDrvIfScan, ThePlanarDialogIsCancelledWithoutAScan) {
    ui::EnsureQtApplication();
    Connect();
    std::vector<int> found;
    PostDialogInput({{}, 2}, found);
    EXPECT_EQ(m_drv->ShowScanParamDialog(1), 1);
    EXPECT_EQ(found, (std::vector<int>{27088, 5000, 27111, 27058})) << "the planar dialog";
    EXPECT_FALSE(m_rec.WaitForEnd(300ms));
}

TEST(QRNFamilyChoice, FirmwareTextOfTheMachineNamesFamilyQRN) {
    // The program asks the family-VEK library first; the machine's text
    // containing "QRN" sends it to the family-QRN library.
    CQrnSimulator sim;
    ASSERT_TRUE(sim.Start());
    {
        CVEKDrvIf vek(BinFolder());
        ASSERT_TRUE(vek.SelectIOPort(sim.SlavePath().c_str()));
        ASSERT_TRUE(vek.Open());
        vek.Close();
        const int length = vek.GetFirmVersion(nullptr, 0, 2000);
        ASSERT_GT(length, 0);
        std::vector<char> text(static_cast<size_t>(length));
        ASSERT_EQ(vek.GetFirmVersion(text.data(), length, 2000), length);
        EXPECT_NE(std::strstr(text.data(), "QRN"), nullptr) << text.data();
    }
    CQRNDrvIf qrn(BinFolder());
    ASSERT_TRUE(qrn.SelectIOPort(sim.SlavePath().c_str()));
    ASSERT_GT(qrn.GetFirmVersion(nullptr, 0, 2000), 0);
    const tagDRV_CALLBACKS callbacks = {};
    EXPECT_TRUE(qrn.InitSkavo(&callbacks));
    EXPECT_EQ(qrn.GetNumberOfScanModes(), 2);
}

} // namespace
