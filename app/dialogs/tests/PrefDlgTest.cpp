// The Preferences dialog on an off-screen GUI, with a driver interface whose
// port names the test gives.
#include "app/dialogs/PrefDlg.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/system/Sound.h"
#include "platform/core/tests/TempFolder.h"
#include "platform/ui/QtApplication.h"
#include "platform/ui/controls/Controls.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

// The names the fake driver lists.
constexpr char kPortNames[] = "/dev/ttyS0\0/dev/ttyUSB0\0";
// Must equal the number of names in kPortNames.
constexpr int kPortCount = 2;

// Sets the count on every call and returns the full size of the block. That is 25 bytes, including
// the literal's own closing NUL. A null buffer only asks for that size. The copy is cut to len,
// but the return value is not.
int FakeGetIOPortName(char* buffer, int len, int* count) {
    *count = kPortCount;
    if (buffer == nullptr)
        return static_cast<int>(sizeof kPortNames);
    std::memcpy(buffer, kPortNames, std::min<size_t>(sizeof kPortNames, len));
    return static_cast<int>(sizeof kPortNames);
}

// A driver interface without a library: only the port names are bound.
class CPortNamesDrvIf : public CSkavoBaseDrvIf {
public:
    // Only the port-name function pointer is set, so the dialog lists exactly kPortNames.
    CPortNamesDrvIf() { m_pfnGetIOPortName = &FakeGetIOPortName; }
};

// The dialog with a script run once it is filled.
class CScriptedPrefDlg : public CPrefDlg {
public:
    // Replaces the adapter enumeration with a fixed list, so /dev/ttyUSB0 always shows "FT232R USB
    // UART" whatever hardware is present.
    explicit CScriptedPrefDlg(CSkavoBaseDrvIf* drvIf) : CPrefDlg(drvIf) {
        m_fnEnumerateAdapters = [] {
            return std::vector<SERIAL_PORT_INFO>{{"/dev/ttyUSB0", "FT232R USB UART"}};
        };
    }
    std::function<void(CScriptedPrefDlg&)> onInit;

protected:
    // Runs the script once the base class has filled the controls, inside DoModal before the modal
    // loop.
    BOOL OnInitDialog() override {
        const BOOL result = CPrefDlg::OnInitDialog();
        if (onInit)
            onInit(*this);
        return result;
    }
};

// Sent, not posted: the handler has run when this returns, so the script can check the result
// straight away.
void Command(CWnd& dialog, int id, UINT code) {
    dialog.SendMessage(WM_COMMAND, MAKEWPARAM(id, code), 0);
}

// Ticks or unticks a check box as a click does.
void ClickCheck(CWnd& dialog, int id, bool checked) {
    // The state is set first because the dialog's handler reads the box's state when it gets the
    // click.
    dialog.CheckDlgButton(id, checked ? BST_CHECKED : BST_UNCHECKED);
    Command(dialog, id, BN_CLICKED);
}

// Assumes the control is a combo box; the cast result is dereferenced unchecked.
CComboBox& Combo(CWnd& dialog, int id) {
    return *dynamic_cast<CComboBox*>(dialog.GetDlgItem(id));
}

class PrefDlgTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EnsureQtApplication();
        SetResourceLanguage("en");
    }
    // A fresh fake driver for each test; passed to dialogs that should list its two ports.
    CPortNamesDrvIf m_drvIf;
};

// The current port selects item 1, which shows the adapter description. Choosing item 0 stores its
// bare name in m_strPort at once, not only on OK.
TEST_F(PrefDlgTest, PortListShowsDescriptionsAndSelectsTheCurrentPort) {
    CScriptedPrefDlg dlg(&m_drvIf);
    dlg.m_strPort = "/dev/ttyUSB0";
    ASSERT_TRUE(dlg.Create(IDD_PREFERENCES)) << dlg.GetTemplateError();
    EXPECT_EQ(dlg.GetWindowText(), "Preferences");
    CComboBox& ports = Combo(dlg, IDC_PREF_PORT);
    ASSERT_EQ(ports.GetCount(), 2);
    EXPECT_EQ(ports.GetItemText(1), "/dev/ttyUSB0 (FT232R USB UART)");
    EXPECT_EQ(ports.GetCurSel(), 1);

    ports.SetCurSel(0);
    Command(dlg, IDC_PREF_PORT, CBN_SELCHANGE);
    EXPECT_EQ(dlg.m_strPort, "/dev/ttyS0");
    dlg.DestroyWindow();
}

// A port that is not in the list is kept on OK. This holds with the driver's two items and with no
// driver and no items. No item is selected, so the combo reports CB_ERR.
TEST_F(PrefDlgTest, PortOutsideTheListIsKeptUnlessAnotherIsChosen) {
    const struct {
        CSkavoBaseDrvIf* drvIf;
        int count;
    } cases[] = {{&m_drvIf, 2}, {nullptr, 0}};
    for (const auto& c : cases) {
        CScriptedPrefDlg dlg(c.drvIf);
        dlg.m_strPort = "/dev/pts/7";
        dlg.onInit = [&c](CScriptedPrefDlg& d) {
            EXPECT_EQ(Combo(d, IDC_PREF_PORT).GetCount(), c.count);
            EXPECT_EQ(Combo(d, IDC_PREF_PORT).GetCurSel(), CB_ERR);
            Command(d, IDOK, BN_CLICKED);
        };
        EXPECT_EQ(dlg.DoModal(), IDOK);
        EXPECT_EQ(dlg.m_strPort, "/dev/pts/7");
    }
}

// CBN_EDITCHANGE makes the typed text the port. OK then keeps it even though it matches no listed
// port.
TEST_F(PrefDlgTest, TypedPortPathBecomesThePort) {
    CScriptedPrefDlg dlg(&m_drvIf);
    dlg.onInit = [](CScriptedPrefDlg& d) {
        d.SetDlgItemText(IDC_PREF_PORT, "/dev/pts/9");
        Command(d, IDC_PREF_PORT, CBN_EDITCHANGE);
        Command(d, IDOK, BN_CLICKED);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_strPort, "/dev/pts/9");
}

// Show-data ticked enables its two dependants, and scan-end notification off disables the sound
// controls. Unticking show-data disables its dependants immediately, before any OK. Ticking the
// beep box enables the sound file, browse and play controls.
TEST_F(PrefDlgTest, UntickingShowDataDisablesItsDependantsAtOnce) {
    CScriptedPrefDlg dlg(nullptr);
    dlg.m_bDispData = 1;
    dlg.m_bNotifyScanEnd = 0;
    ASSERT_TRUE(dlg.Create(IDD_PREFERENCES)) << dlg.GetTemplateError();
    EXPECT_TRUE(dlg.GetDlgItem(IDC_PREF_DISP_FAST)->IsWindowEnabled());
    EXPECT_TRUE(dlg.GetDlgItem(IDC_PREF_FIT)->IsWindowEnabled());
    for (int id : {IDC_PREF_SOUND_FILE, IDC_PREF_BROWSE, IDC_PREF_PLAY})
        EXPECT_FALSE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;

    ClickCheck(dlg, IDC_PREF_DISP_DATA, false);
    EXPECT_FALSE(dlg.GetDlgItem(IDC_PREF_DISP_FAST)->IsWindowEnabled());
    EXPECT_FALSE(dlg.GetDlgItem(IDC_PREF_FIT)->IsWindowEnabled());
    ClickCheck(dlg, IDC_PREF_BEEP, true);
    for (int id : {IDC_PREF_SOUND_FILE, IDC_PREF_BROWSE, IDC_PREF_PLAY})
        EXPECT_TRUE(dlg.GetDlgItem(id)->IsWindowEnabled()) << id;
    dlg.DestroyWindow();
}

// 40000 makes the first OK show one message box and keep the dialog open. The second OK, with
// 32767, closes it, and that value is stored.
TEST_F(PrefDlgTest, UndoCountOutsideItsRangeIsRefused) {
    ScriptedMessageBox boxes;
    CScriptedPrefDlg dlg(nullptr);
    dlg.onInit = [](CScriptedPrefDlg& d) {
        d.SetDlgItemText(IDC_PREF_UNDO_COUNT, "40000");
        Command(d, IDOK, BN_CLICKED); // refused: the dialog stays open
        d.SetDlgItemText(IDC_PREF_UNDO_COUNT, "32767");
        Command(d, IDOK, BN_CLICKED);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(dlg.m_nUndoMaxCount, 32767);
}

// m_nUnit 0 shows the second combo item, "inch". Choosing the first item stores 1, so the combo
// order is the reverse of the values. Unticking the replace and triangle boxes stores 0 for both.
TEST_F(PrefDlgTest, ValuesGoBothWays) {
    CScriptedPrefDlg dlg(nullptr);
    dlg.m_nUnit = 0;
    dlg.m_bTriangle = 1;
    dlg.m_nRescanAlloc = 1;
    dlg.m_strSoundFile = "/tmp/end.wav";
    dlg.onInit = [](CScriptedPrefDlg& d) {
        EXPECT_EQ(Combo(d, IDC_PREF_UNIT).GetCurSel(), 1);
        EXPECT_EQ(Combo(d, IDC_PREF_UNIT).GetItemText(1), "inch");
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_PREF_TRIANGLE), BST_CHECKED);
        EXPECT_EQ(d.IsDlgButtonChecked(IDC_PREF_RESCAN_REPLACE), BST_CHECKED);
        EXPECT_EQ(d.GetDlgItemText(IDC_PREF_SOUND_FILE), "/tmp/end.wav");
        Combo(d, IDC_PREF_UNIT).SetCurSel(0);
        Command(d, IDC_PREF_UNIT, CBN_SELCHANGE);
        ClickCheck(d, IDC_PREF_RESCAN_REPLACE, false);
        ClickCheck(d, IDC_PREF_TRIANGLE, false);
        Command(d, IDOK, BN_CLICKED);
    };
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.m_nUnit, 1);
    EXPECT_EQ(dlg.m_nRescanAlloc, 0);
    EXPECT_EQ(dlg.m_bTriangle, 0);
}

// Plays nothing: the test needs no sound device.
class CSilentOutput final : public ISoundOutput {
public:
    // Accepts any format and discards every write, so playing succeeds without a device.
    bool Open(const WaveFormat&) override { return true; }
    bool Write(const BYTE*, std::size_t, const std::atomic<bool>&) override { return true; }
    void Drain(const std::atomic<bool>&) override {}
};

// A WAV file of 100 silent 16-bit mono frames at 8000 Hz.
void WriteSilentWave(const std::string& path) {
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + 200);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(8000);
    u32(16000);
    u16(2);
    u16(16);
    out << "data";
    u32(200);
    out << std::string(200, '\0');
}

// Playing goes through CSilentOutput. A valid file shows nothing, and an empty name shows nothing
// because there is nothing to play. A missing file or a text file shows one message with the path.
// Scan-end notification is on, so the Play button is enabled; the test above shows it disabled
// when off.
TEST_F(PrefDlgTest, PlayTellsWhenTheSoundFileCannotBePlayed) {
    SetSoundOutputFactory([] { return std::make_unique<CSilentOutput>(); });
    TempFolder temp;
    const std::string good = temp.Path("end.wav");
    WriteSilentWave(good);
    const std::string text = temp.Path("end.txt");
    std::ofstream(text) << "not a sound";
    const struct {
        std::string file;
        bool told;
    } cases[] = {
        {good, false},
        {temp.Path("missing.wav"), true},
        {text, true},
        {"", false}, // nothing to play
    };
    ScriptedMessageBox boxes;
    CScriptedPrefDlg dlg(nullptr);
    dlg.m_bNotifyScanEnd = 1;
    ASSERT_TRUE(dlg.Create(IDD_PREFERENCES)) << dlg.GetTemplateError();
    for (const auto& c : cases) {
        // Cleared for each case, so the count checked below belongs to that file alone.
        boxes.Clear();
        dlg.SetDlgItemText(IDC_PREF_SOUND_FILE, c.file.c_str());
        Command(dlg, IDC_PREF_PLAY, BN_CLICKED);
        ASSERT_EQ(boxes.Calls().size(), c.told ? 1u : 0u) << c.file;
        if (c.told) {
            EXPECT_EQ(boxes.LastText(),
                      "The sound file cannot be played:\n" + CString(c.file.c_str()));
        }
    }
    dlg.DestroyWindow();
    // Waits up to 10000 ms for any playback to finish before removing the factory. This leaves no
    // test factory installed for later tests.
    WaitForSoundIdle(10000);
    SetSoundOutputFactory(nullptr);
}

} // namespace
