// The sound played when a scan ends ("NotifyScanEnd"). It plays
// asynchronously: neither the GUI thread nor the driver thread waiting in the
// scan-end callback is held up by it. A file that cannot be played is told
// to the user (Preferences' Play and the scan end), naming the file.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CPreference;

// The file to play: file when it is not empty, else the "SoundFile"
// preference; empty when both are.
CString ScanEndSoundFile(const CString& file, const CPreference& pref);
// Starts playing that file, if any. FALSE when a file is named but cannot be
// played (missing, unreadable, not a WAV file); TRUE otherwise.
BOOL PlayScanEndSound(const CString& file, const CPreference& pref);
// The text that tells the user the sound file cannot be played.
CString UnplayableSoundMessage(const CString& file);
// Shows that text in a message box owned by the active window.
void SayUnplayableSound(const CString& file);
