// Which file the scan-end sound plays, whether it can be played, the sound
// the build ships where the "SoundFile" preference points by default, and
// the message that names a file that cannot be played.
#include "app/shell/ScanEndSound.h"
#include "app/shell/ProgramPaths.h"
#include "document/Preference.h"
#include "platform/core/ScriptedMessageBox.h"
#include "platform/core/resources/Language.h"
#include "platform/core/settings/ProfileStore.h"
#include "platform/core/system/Module.h"
#include "platform/core/system/Sound.h"
#include "platform/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <memory>

namespace {

// Takes the frames and plays nothing: the tests need no sound device.
class CCountingOutput final : public ISoundOutput {
public:
    explicit CCountingOutput(std::atomic<std::size_t>& frames) : m_frames(frames) {}
    bool Open(const WaveFormat&) override { return true; }
    bool Write(const BYTE*, std::size_t frameCount, const std::atomic<bool>&) override {
        m_frames += frameCount;
        return true;
    }
    void Drain(const std::atomic<bool>&) override {}

private:
    std::atomic<std::size_t>& m_frames;
};

class ScanEndSound : public ::testing::Test {
protected:
    void SetUp() override {
        SetResourceLanguage("en");
        SetSoundOutputFactory([this] { return std::make_unique<CCountingOutput>(m_frames); });
    }
    void TearDown() override {
        WaitForSoundIdle(10000);
        SetSoundOutputFactory(nullptr);
        SetResourceLanguage(nullptr);
    }
    std::atomic<std::size_t> m_frames{0};
};

TEST_F(ScanEndSound, GivenFileFirstThenThePreference) {
    const struct {
        const char* file;
        const char* preference;
        const char* played;
    } cases[] = {
        {"/tmp/a.wav", "/tmp/b.wav", "/tmp/a.wav"},
        {"", "/tmp/b.wav", "/tmp/b.wav"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        CPreference pref;
        pref.m_strSoundFile = c.preference;
        EXPECT_EQ(ScanEndSoundFile(c.file, pref), c.played) << c.file << "|" << c.preference;
    }
}

TEST_F(ScanEndSound, TheDefaultPathHoldsTheShippedSoundAndItPlays) {
    // The program's first start: no stored preferences, the File Open folder
    // beside the program's folder, as the application object sets it.
    const CString folder = DefaultFileOpenFolder(GetProgramFilePath().c_str());
    CPreference pref;
    pref.Load(CProfileStore(), folder);
    EXPECT_EQ(pref.GetSoundFile(), folder + "/skavo.wav");
    EXPECT_TRUE(PlayScanEndSound(CString(), pref)) << pref.GetSoundFile();
    ASSERT_TRUE(WaitForSoundIdle(10000));
    // A short sound: a tenth of a second to a second at 22050 frames a second.
    EXPECT_GT(m_frames.load(), 2205u);
    EXPECT_LT(m_frames.load(), 22050u);
}

TEST_F(ScanEndSound, AFileThatCannotBePlayedIsReportedAndNoFileIsNoFault) {
    TempFolder temp;
    const std::string text = temp.Path("notes.wav");
    std::ofstream(text) << "not a sound";
    CPreference pref;
    for (const std::string& file : {temp.Path("missing.wav"), text, temp.Path("")}) {
        pref.m_strSoundFile = file.c_str();
        EXPECT_FALSE(PlayScanEndSound(CString(), pref)) << file;
    }
    pref.m_strSoundFile = "";
    EXPECT_TRUE(PlayScanEndSound(CString(), pref)) << "nothing named, nothing to report";
    EXPECT_EQ(m_frames.load(), 0u);
}

TEST_F(ScanEndSound, TheMessageNamesTheFileInEachLanguage) {
    const CString file = "/home/u/sounds/end.wav";
    for (const char* language : {"en", "de", "ja"}) {
        SetResourceLanguage(language);
        const CString text = UnplayableSoundMessage(file);
        EXPECT_NE(text.Find(file), -1) << language << ": " << text;
        EXPECT_EQ(text.Find("%1"), -1) << language;
    }
    SetResourceLanguage("en");
    EXPECT_EQ(UnplayableSoundMessage(file), "The sound file cannot be played:\n" + file);
    ScriptedMessageBox boxes;
    SayUnplayableSound(file);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.LastText(), UnplayableSoundMessage(file));
    EXPECT_NE(boxes.Calls()[0].type & MB_ICONEXCLAMATION, 0u);
}

} // namespace
