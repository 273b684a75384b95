// The ALSA sound output. libasound is loaded at run time, so that a module
// that never plays a sound does not depend on it and a machine without it
// stays silent instead of failing to start.
#include "platform/core/system/SoundOutput.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

#include <chrono>
#include <thread>

namespace {

// How long a write or drain waits for the device before looking at the stop flag.
constexpr int kWaitMilliseconds = 20;
// The device's buffer, in microseconds: short, so that a stopped sound ends soon.
constexpr unsigned kLatencyMicroseconds = 200000;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// The entry points of libasound used here.
struct AlsaLibrary {
    decltype(&snd_pcm_open) open = nullptr;
    decltype(&snd_pcm_set_params) setParams = nullptr;
    decltype(&snd_pcm_writei) writei = nullptr;
    decltype(&snd_pcm_recover) recover = nullptr;
    decltype(&snd_pcm_wait) wait = nullptr;
    decltype(&snd_pcm_drain) drain = nullptr;
    decltype(&snd_pcm_state) state = nullptr;
    decltype(&snd_pcm_drop) drop = nullptr;
    decltype(&snd_pcm_close) close = nullptr;

    // The library, loaded once and kept for the life of the process (its own
    // clean-up at exit must find it); null when it is not installed.
    static const AlsaLibrary* Get() {
        static const AlsaLibrary* const library = Load();
        return library;
    }

private:
    template <typename Function>
    static bool Bind(void* handle, const char* name, Function& function) {
        function = reinterpret_cast<Function>(dlsym(handle, name));
        return function != nullptr;
    }

    static const AlsaLibrary* Load() {
        void* handle = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            return nullptr;
        }
        static AlsaLibrary library;
        decltype(&snd_lib_error_set_handler) setErrorHandler = nullptr;
        const bool bound = Bind(handle, "snd_pcm_open", library.open) &&
                           Bind(handle, "snd_pcm_set_params", library.setParams) &&
                           Bind(handle, "snd_pcm_writei", library.writei) &&
                           Bind(handle, "snd_pcm_recover", library.recover) &&
                           Bind(handle, "snd_pcm_wait", library.wait) &&
                           Bind(handle, "snd_pcm_drain", library.drain) &&
                           Bind(handle, "snd_pcm_state", library.state) &&
                           Bind(handle, "snd_pcm_drop", library.drop) &&
                           Bind(handle, "snd_pcm_close", library.close) &&
                           Bind(handle, "snd_lib_error_set_handler", setErrorHandler);
        if (!bound) {
            return nullptr;
        }
        // A machine without a sound card is normal: ALSA's complaints about it
        // are not printed.
        setErrorHandler(&IgnoreAlsaError);
        return &library;
    }
};

snd_pcm_format_t AlsaFormatOf(const WaveFormat& format) {
    if (format.formatTag == WAVE_FORMAT_IEEE_FLOAT) {
        return SND_PCM_FORMAT_FLOAT_LE;
    }
    switch (format.bitsPerSample) {
    case 8:
        return SND_PCM_FORMAT_U8;
    case 16:
        return SND_PCM_FORMAT_S16_LE;
    case 24:
        return SND_PCM_FORMAT_S24_3LE;
    default:
        return SND_PCM_FORMAT_S32_LE;
    }
}

class CAlsaSoundOutput final : public ISoundOutput {
public:
    explicit CAlsaSoundOutput(std::string device) : m_device(std::move(device)) {}

    ~CAlsaSoundOutput() override {
        if (m_pcm != nullptr) {
            m_alsa->drop(m_pcm);
            m_alsa->close(m_pcm);
        }
    }

    bool Open(const WaveFormat& format) override {
        m_alsa = AlsaLibrary::Get();
        if (m_alsa == nullptr || m_pcm != nullptr) {
            return false;
        }
        // Opened without blocking: a device held by another program fails at
        // once instead of holding the sound thread.
        if (m_alsa->open(&m_pcm, m_device.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
            m_pcm = nullptr;
            return false;
        }
        m_blockAlign = format.blockAlign;
        return m_alsa->setParams(m_pcm, AlsaFormatOf(format), SND_PCM_ACCESS_RW_INTERLEAVED,
                                 format.channels, format.samplesPerSec, 1,
                                 kLatencyMicroseconds) == 0;
    }

    bool Write(const BYTE* frames, std::size_t frameCount, const std::atomic<bool>& stop) override {
        while (frameCount > 0 && !stop) {
            snd_pcm_sframes_t written = m_alsa->writei(m_pcm, frames, frameCount);
            if (written == -EAGAIN) {
                m_alsa->wait(m_pcm, kWaitMilliseconds);
                continue;
            }
            if (written < 0) {
                // An underrun or a suspended device is recovered from once.
                if (m_alsa->recover(m_pcm, static_cast<int>(written), 1) < 0) {
                    return false;
                }
                continue;
            }
            frames += static_cast<std::size_t>(written) * m_blockAlign;
            frameCount -= static_cast<std::size_t>(written);
        }
        return true;
    }

    void Drain(const std::atomic<bool>& stop) override {
        // Without blocking, drain starts the device if the sound was shorter
        // than its start threshold and returns at once; the state says when
        // the last frame has been heard.
        if (m_alsa->drain(m_pcm) != -EAGAIN) {
            return;
        }
        while (!stop && m_alsa->state(m_pcm) == SND_PCM_STATE_DRAINING) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kWaitMilliseconds));
        }
    }

private:
    std::string m_device;
    const AlsaLibrary* m_alsa = nullptr;
    snd_pcm_t* m_pcm = nullptr;
    std::size_t m_blockAlign = 1;
};

} // namespace

std::unique_ptr<ISoundOutput> CreateAlsaSoundOutput(const std::string& device) {
    return std::make_unique<CAlsaSoundOutput>(device);
}
