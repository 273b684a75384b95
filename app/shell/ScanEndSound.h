// The sound played when a scan ends ("NotifyScanEnd"). It plays
// asynchronously: neither the GUI thread nor the driver thread waiting in the
// scan-end callback is held up by it.
#pragma once

#include "platform/core/strings/String.h"

class CPreference;

// The file to play: file when it is not empty, else the "SoundFile"
// preference; empty when both are.
CString ScanEndSoundFile(const CString& file, const CPreference& pref);
// Starts playing that file, if any; a sound that cannot be played is ignored.
void PlayScanEndSound(const CString& file, const CPreference& pref);
