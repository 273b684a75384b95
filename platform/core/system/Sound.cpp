/*
 * Plays WAV sounds on one background thread so that callers never wait for audio. PlaySound checks
 * the file or resource headers on the caller's thread and builds a SoundRequest. It hands the
 * request to the CSoundPlayer singleton, which keeps it in m_pending and raises m_stop to end the
 * sound playing. Run takes each request, opens an output from the factory or ALSA, and PlayOn
 * writes it in pieces of about a twentieth of a second, checking m_stop between them. m_pending,
 * m_bPlaying, m_bQuit and the factory are shared under m_lock, and WaitIdle waits on the same
 * condition variable that Run notifies.
 */
#include "platform/core/system/Sound.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// A sound is handed to the output in pieces of this many seconds' frames, so
// that a stop is heard soon.
constexpr DWORD kPiecesPerSecond = 20;

// A file opened for reading, closed with the object.
class CSoundFile {
public:
    explicit CSoundFile(const std::string& path)
        : m_fd(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK)) {}
    ~CSoundFile() {
        if (m_fd >= 0) {
            close(m_fd);
        }
    }
    CSoundFile(const CSoundFile&) = delete;
    CSoundFile& operator=(const CSoundFile&) = delete;

    // The size of a regular file; false for anything else (a pipe or device
    // could block the reader).
    bool GetRegularSize(std::uint64_t& size) const {
        struct stat status = {};
        if (m_fd < 0 || fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            return false;
        }
        size = static_cast<std::uint64_t>(status.st_size);
        return true;
    }

    // Returns the bytes read, fewer than count at end of file or on error; a short read continues
    // at offset + done and EINTR retries. Example: count 8820 with 1000 bytes left past offset
    // returns 1000.
    std::size_t ReadAt(std::uint64_t offset, BYTE* buffer, std::size_t count) const {
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got =
                pread(m_fd, buffer + done, count - done, static_cast<off_t>(offset + done));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            done += static_cast<std::size_t>(got);
        }
        return done;
    }

private:
    int m_fd;
};

// Only one of path and resource is used, chosen by whether resource is null; layout comes from
// ReadWaveLayout.
struct SoundRequest {
    std::string path;                        // the file; empty for a resource
    const CResourceFile* resource = nullptr; // the resource
    WaveLayout layout;
};

class CSoundPlayer {
public:
    static CSoundPlayer& Get() {
        // The function-local static is built on first use, and its destructor at exit stops and
        // joins the thread.
        static CSoundPlayer player;
        return player;
    }

    ~CSoundPlayer() {
        {
            std::lock_guard<std::mutex> guard(m_lock);
            // m_bQuit and m_stop are set under the lock so that Run ends after its current piece
            // instead of taking another request.
            m_bQuit = true;
            m_pending.reset();
            m_stop = true;
        }
        m_changed.notify_all();
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    // Stops the sound playing and plays the request; false when no thread
    // could be started for it.
    bool Play(SoundRequest request) {
        std::lock_guard<std::mutex> guard(m_lock);
        // The thread starts on the first Play; if it cannot be created, the request is dropped and
        // false is returned.
        if (!m_thread.joinable()) {
            try {
                m_thread = std::thread([this] { Run(); });
            } catch (const std::system_error&) {
                return false;
            }
        }
        // A request not yet taken by Run is replaced; Run clears m_stop only when it takes the new
        // one.
        m_pending = std::move(request);
        m_stop = true;
        m_changed.notify_all();
        return true;
    }

    void Stop() {
        std::lock_guard<std::mutex> guard(m_lock);
        m_pending.reset();
        m_stop = true;
        m_changed.notify_all();
    }

    void SetFactory(SoundOutputFactory factory) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_factory = std::move(factory);
    }

    bool WaitIdle(DWORD milliseconds) {
        std::unique_lock<std::mutex> guard(m_lock);
        // Zero milliseconds checks once; true only when nothing is playing and nothing waits.
        return m_changed.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                  [this] { return !m_bPlaying && !m_pending; });
    }

private:
    CSoundPlayer() = default;

    void Run() {
        std::unique_lock<std::mutex> guard(m_lock);
        while (true) {
            m_changed.wait(guard, [this] { return m_bQuit || m_pending.has_value(); });
            if (m_bQuit) {
                return;
            }
            const SoundRequest request = std::move(*m_pending);
            m_pending.reset();
            m_stop = false;
            m_bPlaying = true;
            // The factory is copied under the lock, so SetFactory during playback affects only
            // later sounds.
            const SoundOutputFactory factory = m_factory;
            // Unlocked while playing so that Play and Stop can raise m_stop.
            guard.unlock();
            std::unique_ptr<ISoundOutput> output =
                factory ? factory() : CreateAlsaSoundOutput("default");
            if (output && output->Open(request.layout.format)) {
                PlayOn(request, *output);
            }
            // The output is destroyed before m_bPlaying is cleared, so WaitIdle returns only once
            // the device is closed.
            output.reset();
            guard.lock();
            m_bPlaying = false;
            m_changed.notify_all();
        }
    }

    void PlayOn(const SoundRequest& request, ISoundOutput& output) {
        const WaveLayout& layout = request.layout;
        const std::size_t frameSize = layout.format.blockAlign;
        // At 44100 Hz this is 2205 frames (8820 bytes at blockAlign 4); rates under 20 Hz give 0,
        // which is raised to 1.
        const std::size_t pieceFrames =
            std::max<DWORD>(layout.format.samplesPerSec / kPiecesPerSecond, 1);
        std::optional<CSoundFile> file;
        std::vector<BYTE> buffer;
        if (request.resource == nullptr) {
            file.emplace(request.path);
            buffer.resize(pieceFrames * frameSize);
        }
        for (std::uint64_t done = 0; done < layout.frameCount && !m_stop;) {
            std::size_t frames = static_cast<std::size_t>(
                std::min<std::uint64_t>(pieceFrames, layout.frameCount - done));
            const std::uint64_t offset = layout.dataOffset + done * frameSize;
            const BYTE* piece = nullptr;
            if (file) {
                // The file may have shrunk since it was checked: play what is there.
                frames = file->ReadAt(offset, buffer.data(), frames * frameSize) / frameSize;
                piece = buffer.data();
            } else {
                piece = request.resource->begin + offset;
            }
            if (frames == 0 || !output.Write(piece, frames, m_stop)) {
                return;
            }
            done += frames;
        }
        // A stopped sound skips Drain, so its unplayed frames are dropped with the output.
        if (!m_stop) {
            output.Drain(m_stop);
        }
    }

    std::mutex m_lock;
    std::condition_variable m_changed;
    std::optional<SoundRequest> m_pending;
    bool m_bPlaying = false;
    bool m_bQuit = false;
    // Atomic because outputs read it while m_lock is not held.
    std::atomic<bool> m_stop{false};
    SoundOutputFactory m_factory;
    std::thread m_thread;
};

bool PrepareFile(LPCSTR path, SoundRequest& request) {
    if (path[0] == '\0') {
        return false;
    }
    const CSoundFile file(path);
    std::uint64_t size = 0;
    std::string error;
    // The error text is not used; any failure makes PlaySound return FALSE.
    if (!file.GetRegularSize(size) ||
        !ReadWaveLayout([&file](std::uint64_t offset, BYTE* buffer,
                                std::size_t count) { return file.ReadAt(offset, buffer, count); },
                        size, request.layout, error)) {
        return false;
    }
    // The file is closed on return; PlayOn opens it again by path.
    request.path = path;
    return true;
}

bool PrepareResource(LPCSTR name, SoundRequest& request) {
    if (!IS_INTRESOURCE(name)) {
        return false;
    }
    const UINT id = static_cast<UINT>(reinterpret_cast<UINT_PTR>(name));
    // Id 5 looks for "sounds/5.wav".
    const std::string path = "sounds/" + std::to_string(id) + ".wav";
    request.resource = FindResourceFile(path.c_str());
    std::string error;
    return request.resource != nullptr &&
           ReadWaveLayout(request.resource->begin, request.resource->GetSize(), request.layout,
                          error);
}

} // namespace

BOOL PlaySound(LPCSTR pszSound, HMODULE, DWORD fdwSound) {
    CSoundPlayer& player = CSoundPlayer::Get();
    if (pszSound == nullptr || (fdwSound & SND_PURGE) != 0) {
        player.Stop();
        return TRUE;
    }
    SoundRequest request;
    // Both bits of SND_RESOURCE must be set, so a flag with only one of them is taken as a file
    // name.
    const bool prepared = (fdwSound & SND_RESOURCE) == SND_RESOURCE
                              ? PrepareResource(pszSound, request)
                              : PrepareFile(pszSound, request);
    return prepared && player.Play(std::move(request)) ? TRUE : FALSE;
}

BOOL sndPlaySound(LPCSTR pszSound, UINT fuSound) {
    // Clearing SND_RESOURCE makes the string always a file name.
    return PlaySound(pszSound, nullptr, (fuSound & ~SND_RESOURCE) | SND_FILENAME);
}

void SetSoundOutputFactory(SoundOutputFactory factory) {
    CSoundPlayer::Get().SetFactory(std::move(factory));
}

BOOL WaitForSoundIdle(DWORD dwMilliseconds) {
    return CSoundPlayer::Get().WaitIdle(dwMilliseconds) ? TRUE : FALSE;
}
