/*
 * Tests play sounds through the sound API with each output replaced by a RecordingOutput. SetUp
 * installs a factory that makes one RecordingOutput per opened sound, and every output records its
 * format, written bytes and drain into the fixture's shared Heard. The first write of the first
 * output can be held, which keeps the sound thread busy. That lets tests check that calls return
 * at once, that a new sound or a stop cuts the held one off, and that refused requests leave it
 * playing. TearDown releases any hold, stops playback, waits for idle and restores the default
 * factory; the last test drives the ALSA output directly and through the sound thread.
 */
#include "platform/core/system/Sound.h"

#include "TempFolder.h"

#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;

// What the outputs of the test heard. The first output's first write can be
// held until the test releases it, as a device with a full buffer holds it.
struct Heard {
    // Guards every field below; changed is notified whenever a field that a waiter polls is set.
    std::mutex lock;
    std::condition_variable changed;
    // Counts Open calls; the count before the increment is the output's index into formats, bytes
    // and drained.
    int opened = 0;
    bool holdFirstWrite = false;
    bool firstWriteEntered = false;
    bool released = false;
    bool heldTooLong = false;
    std::vector<WaveFormat> formats;
    std::vector<std::vector<BYTE>> bytes; // per output
    std::vector<bool> drained;            // per output

    // Gives up after 10 s and returns false, so a broken player fails the test instead of hanging
    // it.
    template <typename Predicate> bool WaitFor(Predicate predicate) {
        std::unique_lock<std::mutex> guard(lock);
        return changed.wait_for(guard, 10s, predicate);
    }
};

class RecordingOutput final : public ISoundOutput {
public:
    explicit RecordingOutput(Heard& heard) : m_heard(heard) {}

    bool Open(const WaveFormat& format) override {
        std::lock_guard<std::mutex> guard(m_heard.lock);
        // The index is taken under the lock, so the outputs of successive sounds get 0, 1 and so
        // on.
        m_index = static_cast<std::size_t>(m_heard.opened++);
        m_heard.formats.push_back(format);
        m_heard.bytes.emplace_back();
        m_heard.drained.push_back(false);
        m_heard.changed.notify_all();
        return true;
    }

    bool Write(const BYTE* frames, std::size_t frameCount, const std::atomic<bool>& stop) override {
        std::unique_lock<std::mutex> guard(m_heard.lock);
        // Only output 0's first write is held; once firstWriteEntered is set, every later write
        // passes straight through.
        if (m_index == 0 && m_heard.holdFirstWrite && !m_heard.firstWriteEntered) {
            m_heard.firstWriteEntered = true;
            m_heard.changed.notify_all();
            const auto deadline = std::chrono::steady_clock::now() + 10s;
            // The stop flag is looked at often, as a device's wait for room does.
            while (!m_heard.released && !stop) {
                if (std::chrono::steady_clock::now() > deadline) {
                    m_heard.heldTooLong = true;
                    break;
                }
                // A short timed wait rather than a plain one, because stop is an atomic that the
                // player sets without notifying changed.
                m_heard.changed.wait_for(guard, 5ms);
            }
            // A write stopped while held returns without appending, which is why a cut-off sound
            // leaves its bytes empty. A write that timed out or was released goes on to append.
            if (stop) {
                return true; // cut off: nothing of this piece is heard
            }
        }
        // frameCount counts frames, so it is multiplied by the block size of the format this
        // output opened. For the 16-bit mono tone, blockAlign is 2 and 800 frames give 1600 bytes.
        const std::size_t size = frameCount * m_heard.formats[m_index].blockAlign;
        m_heard.bytes[m_index].insert(m_heard.bytes[m_index].end(), frames, frames + size);
        return true;
    }

    void Drain(const std::atomic<bool>&) override {
        std::lock_guard<std::mutex> guard(m_heard.lock);
        // Drain only marks the output; tests expect the mark to stay false when the sound was cut
        // off.
        m_heard.drained[m_index] = true;
    }

private:
    Heard& m_heard;
    std::size_t m_index = 0;
};

// Sounds of a test go to its recording outputs; the desktop's device again after.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The factory captures this, so it must be replaced before the fixture is destroyed, as
        // TearDown does.
        SetSoundOutputFactory([this] { return std::make_unique<RecordingOutput>(m_heard); });
        m_file = m_folder.Path("tone.wav");
        // The resource is copied to a file so that the file and resource requests play the same
        // bytes.
        const CResourceFile* tone = FindModuleResource("test", "sounds/1.wav");
        ASSERT_NE(tone, nullptr);
        std::ofstream(m_file, std::ios::binary)
            .write(reinterpret_cast<const char*>(tone->begin),
                   static_cast<std::streamsize>(tone->GetSize()));
    }

    void TearDown() override {
        {
            std::lock_guard<std::mutex> guard(m_heard.lock);
            // The hold is released before the stop so the sound thread can end even if a test left
            // its write held.
            m_heard.released = true;
            m_heard.changed.notify_all();
        }
        // A null name stops whatever is playing.
        PlaySound(nullptr, nullptr, 0);
        EXPECT_TRUE(WaitForSoundIdle(10000));
        SetSoundOutputFactory(nullptr);
    }

    // The samples of the tone: its data chunk.
    static std::vector<BYTE> ToneSamples() {
        const CResourceFile* tone = FindModuleResource("test", "sounds/1.wav");
        // Relies on the tone's data chunk being its last 1600 bytes.
        return std::vector<BYTE>(tone->end - 1600, tone->end);
    }

    TempFolder m_folder;
    std::string m_file;
    Heard m_heard;
};

TEST_F(SoundTest, PlayingReturnsAtOnceWhileTheSoundIsStillBeingPlayed) {
    // Set before playing so the sound thread's first write blocks.
    m_heard.holdFirstWrite = true;
    ASSERT_TRUE(PlaySound(m_file.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
    // The call came back while the sound thread is held inside the device.
    ASSERT_TRUE(m_heard.WaitFor([this] { return m_heard.firstWriteEntered; }));
    {
        std::lock_guard<std::mutex> guard(m_heard.lock);
        EXPECT_FALSE(m_heard.heldTooLong);
        m_heard.released = true;
        m_heard.changed.notify_all();
    }
    // Once released, the held write appends the whole tone and the sound is drained.
    ASSERT_TRUE(WaitForSoundIdle(10000));
    ASSERT_EQ(m_heard.opened, 1);
    EXPECT_EQ(m_heard.formats[0].samplesPerSec, 8000u);
    EXPECT_EQ(m_heard.formats[0].channels, 1);
    EXPECT_EQ(m_heard.formats[0].bitsPerSample, 16);
    EXPECT_EQ(m_heard.bytes[0], ToneSamples());
    EXPECT_TRUE(m_heard.drained[0]);
}

TEST_F(SoundTest, SynchronousRequestsArePlayedAsynchronouslyToo) {
    m_heard.holdFirstWrite = true;
    // The synchronous request must come back while its write is still held; TearDown releases it.
    ASSERT_TRUE(sndPlaySound(m_file.c_str(), SND_SYNC));
    ASSERT_TRUE(m_heard.WaitFor([this] { return m_heard.firstWriteEntered; }));
    std::lock_guard<std::mutex> guard(m_heard.lock);
    EXPECT_FALSE(m_heard.heldTooLong);
}

TEST_F(SoundTest, ANewSoundStopsTheOnePlaying) {
    m_heard.holdFirstWrite = true;
    ASSERT_TRUE(PlaySound(m_file.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
    ASSERT_TRUE(m_heard.WaitFor([this] { return m_heard.firstWriteEntered; }));
    {
        // The scope selects the module whose resource id 1 is played, and it ends at the brace.
        CResourceModuleScope scope("test");
        ASSERT_TRUE(PlaySound(MAKEINTRESOURCE(1), nullptr, SND_ASYNC | SND_RESOURCE));
    }
    ASSERT_TRUE(WaitForSoundIdle(10000));
    // The second sound opened its own output, with index 1.
    ASSERT_EQ(m_heard.opened, 2);
    // The first sound was stopped inside its held write, so it appended nothing and was never
    // drained.
    EXPECT_TRUE(m_heard.bytes[0].empty());
    EXPECT_FALSE(m_heard.drained[0]);
    EXPECT_EQ(m_heard.bytes[1], ToneSamples());
    EXPECT_TRUE(m_heard.drained[1]);
    std::lock_guard<std::mutex> guard(m_heard.lock);
    EXPECT_FALSE(m_heard.heldTooLong);
}

TEST_F(SoundTest, PurgeAndNullStopTheSoundPlaying) {
    // Both stops are tried: a purge with a name and a null name.
    for (const bool purge : {true, false}) {
        // Heard is shared by both rounds; clearing opened and firstWriteEntered re-arms the hold
        // for the new output 0, while released stays false until TearDown.
        m_heard.firstWriteEntered = false;
        m_heard.opened = 0;
        m_heard.formats.clear();
        m_heard.bytes.clear();
        m_heard.drained.clear();
        m_heard.holdFirstWrite = true;
        ASSERT_TRUE(PlaySound(m_file.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
        ASSERT_TRUE(m_heard.WaitFor([this] { return m_heard.firstWriteEntered; }));
        EXPECT_TRUE(purge ? PlaySound(m_file.c_str(), nullptr, SND_PURGE)
                          : PlaySound(nullptr, nullptr, SND_ASYNC));
        ASSERT_TRUE(WaitForSoundIdle(10000));
        EXPECT_EQ(m_heard.opened, 1);
        EXPECT_TRUE(m_heard.bytes[0].empty());
        EXPECT_FALSE(m_heard.drained[0]);
    }
    std::lock_guard<std::mutex> guard(m_heard.lock);
    EXPECT_FALSE(m_heard.heldTooLong);
}

TEST_F(SoundTest, MissingOrBadSoundsAreRefusedAndTheSoundPlayingGoesOn) {
    const std::string malformed = m_folder.Path("text.wav");
    // Text with a RIFF/WAVE header but no valid chunk after it.
    std::ofstream(malformed) << "RIFF....WAVEnot a chunk";
    const std::string pipe = m_folder.Path("pipe.wav");
    // A named pipe, which would block a reader that opened it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    m_heard.holdFirstWrite = true;
    ASSERT_TRUE(PlaySound(m_file.c_str(), nullptr, SND_ASYNC | SND_FILENAME));
    ASSERT_TRUE(m_heard.WaitFor([this] { return m_heard.firstWriteEntered; }));
    // A pipe would block a reader: it is refused without being read.
    for (const std::string& name :
         {m_folder.Path("missing.wav"), malformed, pipe, m_folder.Path(""), std::string()}) {
        EXPECT_FALSE(PlaySound(name.c_str(), nullptr, SND_ASYNC | SND_FILENAME)) << name;
    }
    {
        // The scope lets resource ids be looked up in the test module.
        CResourceModuleScope scope("test");
        EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(3), nullptr, SND_RESOURCE)); // none
        EXPECT_FALSE(PlaySound(MAKEINTRESOURCE(2), nullptr, SND_RESOURCE)); // malformed
        EXPECT_FALSE(PlaySound("sounds/1.wav", nullptr, SND_RESOURCE));     // not an id
    }
    {
        std::lock_guard<std::mutex> guard(m_heard.lock);
        m_heard.released = true;
        m_heard.changed.notify_all();
    }
    ASSERT_TRUE(WaitForSoundIdle(10000));
    // None of the refused requests opened an output or stopped the held sound, which then ends
    // whole.
    EXPECT_EQ(m_heard.opened, 1);
    EXPECT_EQ(m_heard.bytes[0], ToneSamples());
    EXPECT_TRUE(m_heard.drained[0]);
}

TEST(AlsaSound, PlaysOnAlsaDevicesAndFailsHarmlesslyWithoutOne) {
    // ALSA's null device takes any format and discards the frames.
    const std::vector<BYTE> silence(4 * 8 * 1000, 0);
    for (const auto& [tag, bits] : {std::pair<WORD, WORD>{WAVE_FORMAT_PCM, 8},
                                    {WAVE_FORMAT_PCM, 16},
                                    {WAVE_FORMAT_PCM, 24},
                                    {WAVE_FORMAT_PCM, 32},
                                    {WAVE_FORMAT_IEEE_FLOAT, 32}}) {
        // blockAlign is channels times bytes per sample; at 24 bits that is 6, so 32000 / 6 writes
        // 5333 whole frames.
        WaveFormat format{tag, 2, 22050, bits, static_cast<WORD>(2 * bits / 8)};
        auto output = CreateAlsaSoundOutput("null");
        ASSERT_TRUE(output->Open(format)) << bits;
        const std::atomic<bool> stop{false};
        EXPECT_TRUE(output->Write(silence.data(), silence.size() / format.blockAlign, stop));
        output->Drain(stop);
    }
    auto missing = CreateAlsaSoundOutput("skavo_no_such_device");
    // Opening a device that does not exist fails instead of throwing or hanging.
    EXPECT_FALSE(missing->Open(WaveFormat{WAVE_FORMAT_PCM, 1, 8000, 16, 2}));

    // Through the sound thread: on the null device, on a device that does not
    // exist, and on the desktop's device, whatever this machine has.
    CResourceModuleScope scope("test");
    // A null entry restores the default factory. PlaySound is expected to succeed on every device,
    // even when the sound thread's Open then fails, and the thread must still go idle.
    for (const char* device : {"null", "skavo_no_such_device", static_cast<const char*>(nullptr)}) {
        if (device != nullptr) {
            SetSoundOutputFactory([device] { return CreateAlsaSoundOutput(device); });
        } else {
            SetSoundOutputFactory(nullptr);
        }
        EXPECT_TRUE(PlaySound(MAKEINTRESOURCE(1), nullptr, SND_ASYNC | SND_RESOURCE));
        EXPECT_TRUE(WaitForSoundIdle(10000)) << (device != nullptr ? device : "default");
    }
    // Leaves the default factory for later tests.
    SetSoundOutputFactory(nullptr);
}

} // namespace
