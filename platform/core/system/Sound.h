// Playing WAV sounds from a file or a module's resources (sounds/<id>.wav).
// Playing never blocks the calling thread: the call checks the WAV file's
// headers, hands the sound to the sound thread and returns; the sound thread
// plays it on the sound output (the desktop's ALSA device unless one is set).
// One sound plays at a time: a new sound stops the one playing. Without a
// sound device nothing is heard and nothing fails.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/resources/Resources.h"
#include "platform/core/system/Module.h"
#include "platform/core/system/SoundOutput.h"

// Flags of PlaySound. Every sound is played asynchronously, SND_SYNC included.
constexpr DWORD SND_SYNC = 0x0000;
constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_NODEFAULT = 0x0002; // no default sound is ever played in its place
constexpr DWORD SND_PURGE = 0x0040;     // stop the sound playing
constexpr DWORD SND_FILENAME = 0x00020000;
constexpr DWORD SND_RESOURCE = 0x00040004;

// Plays the sound: a file name, or with SND_RESOURCE the id
// (MAKEINTRESOURCE) of a sound of the current resource module (hmod is not
// used). A null sound or SND_PURGE stops the sound playing. TRUE when the
// sound was handed to the sound thread; FALSE (the sound playing goes on) when
// the file or resource is missing or is not a playable WAV file.
BOOL PlaySound(LPCSTR pszSound, HMODULE hmod, DWORD fdwSound);
// PlaySound of a file name.
BOOL sndPlaySound(LPCSTR pszSound, UINT fuSound);

// Puts the output of the following sounds in place (null: the desktop's
// device). A sound already playing keeps its output.
void SetSoundOutputFactory(SoundOutputFactory factory);
// Waits until no sound is playing or waiting; FALSE when the time ran out first.
BOOL WaitForSoundIdle(DWORD dwMilliseconds);
