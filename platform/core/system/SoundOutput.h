// Where sounds are heard: a sound device that takes interleaved frames of a
// WAV format. The system's device is reached through ALSA; a program can put
// another output in its place (tests record what would be heard).
#pragma once

#include "platform/core/files/WaveFile.h"

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

class ISoundOutput {
public:
    virtual ~ISoundOutput() = default;
    // Prepares the device for the format; false when it cannot play it (no
    // device, device busy, format refused).
    virtual bool Open(const WaveFormat& format) = 0;
    // Plays the frames. May wait for room in the device's buffer, but returns
    // soon after stop becomes true. False on a device error.
    virtual bool Write(const BYTE* frames, std::size_t frameCount,
                       const std::atomic<bool>& stop) = 0;
    // Waits until every frame written has been heard, or stop becomes true;
    // unplayed frames are dropped when the output is destroyed.
    virtual void Drain(const std::atomic<bool>& stop) = 0;
};

using SoundOutputFactory = std::function<std::unique_ptr<ISoundOutput>()>;

// An output on the ALSA device of the name ("default": the desktop's sound).
// ALSA's library is loaded when first needed; without it, or without the
// device, Open fails and nothing is heard.
std::unique_ptr<ISoundOutput> CreateAlsaSoundOutput(const std::string& device);
