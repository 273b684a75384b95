/*
 * Picks the scan-end sound file, starts it without waiting, and builds or shows the message for a
 * file that cannot be played.
 */
#include "app/shell/ScanEndSound.h"

#include "document/Preference.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Sound.h"
#include "stringids/SkavoStringIds.h"

CString ScanEndSoundFile(const CString& file, const CPreference& pref) {
    return !file.IsEmpty() ? file : pref.GetSoundFile();
}

BOOL PlayScanEndSound(const CString& file, const CPreference& pref) {
    const CString sound = ScanEndSoundFile(file, pref);
    // Nothing to play is not a failure, so no message follows.
    if (sound.IsEmpty())
        return TRUE;
    // SND_NODEFAULT keeps the system's default sound from playing in place of a failing file, so
    // failure shows only as FALSE.
    return PlaySound(sound, nullptr, SND_ASYNC | SND_FILENAME | SND_NODEFAULT);
}

CString UnplayableSoundMessage(const CString& file) {
    CString text;
    AfxFormatString1(text, IDS_SOUND_CANNOT_PLAY, file);
    return text;
}

void SayUnplayableSound(const CString& file) {
    AfxMessageBox(UnplayableSoundMessage(file), MB_OK | MB_ICONEXCLAMATION);
}
