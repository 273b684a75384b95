#include "app/shell/ScanEndSound.h"

#include "document/Preference.h"
#include "platform/core/system/Sound.h"

CString ScanEndSoundFile(const CString& file, const CPreference& pref) {
    return !file.IsEmpty() ? file : pref.GetSoundFile();
}

void PlayScanEndSound(const CString& file, const CPreference& pref) {
    const CString sound = ScanEndSoundFile(file, pref);
    if (!sound.IsEmpty())
        PlaySound(sound, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}
