/*
 * Defaults, loads and saves the preferences through one list, ForEachPreference, which hands each
 * field, its profile name and its default to a visitor. DefaultSetter writes the defaults,
 * ProfileReader reads the profile and ProfileWriter writes it, so the three always agree on names
 * and order. The reader falls back to each field's current value, which is why Load sets the
 * defaults first. A marker in "BackColor1" then tells apart a profile that lacks it.
 */
#include "document/Preference.h"

#include "platform/core/settings/ProfileStore.h"

#include <cstring>

namespace {

constexpr COLORREF DEFAULT_BACK_COLOR = 0xA0A0A0;
constexpr COLORREF DEFAULT_BACK_COLOR1 = 0xF0F0F0;
constexpr COLORREF DEFAULT_CUSTOM_COLOR = 0xFFFFFF;
// Read as the default of "BackColor1": the value is absent.
constexpr int ABSENT_MARKER = -1;
// Sixteen colours of four bytes each, lowest byte first, make a 64-byte stored block.
constexpr UINT CUSTOM_COLORS_BYTES = PREFERENCE_CUSTOM_COLORS * 4;

// Sets every value to its default.
struct DefaultSetter {
    void Bool(const char*, BOOL& value, BOOL def) const { value = def; }
    void Int(const char*, int& value, int def) const { value = def; }
    void Color(const char*, COLORREF& value, COLORREF def) const { value = def; }
    void String(const char*, CString& value, const char* def) const { value = def; }
    void Colors(const char*, COLORREF (&values)[PREFERENCE_CUSTOM_COLORS]) const {
        for (COLORREF& value : values)
            value = DEFAULT_CUSTOM_COLOR;
    }
};

// Reads every value, its current value (the default) when absent.
struct ProfileReader {
    const CProfileStore& profile;
    void Bool(const char* name, BOOL& value, BOOL) const {
        // The field's current value is the fallback, so an absent name keeps the default Load set
        // just before, and any nonzero stored number reads as TRUE.
        value = profile.GetProfileInt(CPreference::SECTION, name, value) != 0 ? TRUE : FALSE;
    }
    void Int(const char* name, int& value, int) const {
        value = static_cast<int>(profile.GetProfileInt(CPreference::SECTION, name, value));
    }
    void Color(const char* name, COLORREF& value, COLORREF) const {
        // The value passes through int and back, so an absent name with the marker as fallback
        // comes back as the same 32-bit value.
        value = profile.GetProfileInt(CPreference::SECTION, name, static_cast<int>(value));
    }
    void String(const char* name, CString& value, const char*) const {
        value = profile.GetProfileString(CPreference::SECTION, name, value);
    }
    void Colors(const char* name, COLORREF (&values)[PREFERENCE_CUSTOM_COLORS]) const {
        BYTE* data = nullptr;
        UINT bytes = 0;
        // Only a block of exactly 64 bytes is taken; a missing block or one of any other length
        // leaves all sixteen colours as they were. The buffer is freed either way, and delete[] of
        // null does nothing.
        if (profile.GetProfileBinary(CPreference::SECTION, name, &data, &bytes) &&
            bytes == CUSTOM_COLORS_BYTES) {
            for (int i = 0; i < PREFERENCE_CUSTOM_COLORS; ++i) {
                const BYTE* p = data + 4 * i;
                // Byte 4i is the colour's lowest byte: bytes 10 20 30 00 give 0x00302010. The top
                // byte is widened to DWORD first so that a byte of 0x80 or more shifted by 24 does
                // not overflow int.
                values[i] = static_cast<COLORREF>(p[0] | (p[1] << 8) | (p[2] << 16) |
                                                  (static_cast<DWORD>(p[3]) << 24));
            }
        }
        delete[] data;
    }
};

// Writes every value.
struct ProfileWriter {
    CProfileStore& profile;
    void Bool(const char* name, const BOOL& value, BOOL) const {
        // Any nonzero BOOL is stored as 1, so the profile holds only 0 or 1.
        profile.WriteProfileInt(CPreference::SECTION, name, value != 0 ? 1 : 0);
    }
    void Int(const char* name, const int& value, int) const {
        profile.WriteProfileInt(CPreference::SECTION, name, value);
    }
    void Color(const char* name, const COLORREF& value, COLORREF) const {
        profile.WriteProfileInt(CPreference::SECTION, name, static_cast<int>(value));
    }
    void String(const char* name, const CString& value, const char*) const {
        profile.WriteProfileString(CPreference::SECTION, name, value);
    }
    void Colors(const char* name, const COLORREF (&values)[PREFERENCE_CUSTOM_COLORS]) const {
        BYTE data[CUSTOM_COLORS_BYTES];
        for (int i = 0; i < PREFERENCE_CUSTOM_COLORS; ++i) {
            for (int b = 0; b < 4; ++b)
                data[4 * i + b] = static_cast<BYTE>(values[i] >> (8 * b));
        }
        profile.WriteProfileBinary(CPreference::SECTION, name, data, CUSTOM_COLORS_BYTES);
    }
};

} // namespace

// Every value with its name and default, in the stored order.
template <class Preference, class Visitor>
static void ForEachPreference(Preference& p, const Visitor& v) {
    v.Bool("DispData", p.m_bDispData, TRUE);
    v.Bool("DispDataFast", p.m_bDispDataFast, FALSE);
    v.Bool("FitToScrnScan", p.m_bFitToScrnScan, TRUE);
    v.Bool("Triangle", p.m_bTriangle, FALSE);
    v.Bool("UseNotOnPitch", p.m_bUseNotOnPitch, FALSE);
    v.Bool("BinaryFormat", p.m_bBinaryFormat, FALSE);
    v.String("Port", p.m_strPort, "");
    v.Bool("NotifyScanEnd", p.m_bNotifyScanEnd, FALSE);
    // The constructor keeps this default; Load replaces it with the last File Open folder before
    // reading.
    v.String("SoundFile", p.m_strSoundFile, "/skavo.wav");
    v.Int("GL", p.m_nGL, 1);
    v.Color("ForeColor", p.m_crForeColor, 0x000000);
    v.Color("FaceColor", p.m_crFaceColor, 0xFF8000);
    v.Color("BackColor", p.m_crBackColor, DEFAULT_BACK_COLOR);
    v.Color("BackColor1", p.m_crBackColor1, DEFAULT_BACK_COLOR1);
    v.Color("EdgeColor", p.m_crEdgeColor, 0xFF00FF);
    v.Colors("CustomColors", p.m_crCustomColors);
    v.Bool("RendBackFace", p.m_bRendBackFace, TRUE);
    v.Int("UndoMaxCount", p.m_nUndoMaxCount, 5);
    v.Int("STLType", p.m_nSTLType, 0);
    v.Int("PGDelimiter", p.m_nPGDelimiter, 0);
    // Millimetres: this system has no measurement setting that asks for inches.
    v.Int("Unit", p.m_nUnit, 1);
    v.Int("RescanAlloc", p.m_nRescanAlloc, 0);
    v.Int("LastUseDrvID", p.m_nLastUseDrvID, 0);
}

CPreference::CPreference() {
    // No profile is touched: every field takes the default listed in ForEachPreference.
    ForEachPreference(*this, DefaultSetter{});
}

void CPreference::Load(const CProfileStore& profile, const CString& fileOpenFolder) {
    // Defaults come first, since the reader uses each field's current value as its fallback.
    ForEachPreference(*this, DefaultSetter{});
    m_strSoundFile = fileOpenFolder + "/skavo.wav";
    // The marker is set after the defaults and before reading, so if "BackColor1" is absent the
    // reader passes it through unchanged.
    m_crBackColor1 = static_cast<COLORREF>(ABSENT_MARKER);
    ForEachPreference(*this, ProfileReader{profile});
    if (m_crBackColor1 == static_cast<COLORREF>(ABSENT_MARKER)) {
        // Profiles without the second background colour predate the gradient
        // background: both colours start from their defaults.
        m_crBackColor = DEFAULT_BACK_COLOR;
        m_crBackColor1 = DEFAULT_BACK_COLOR1;
    }
}

void CPreference::Save(CProfileStore& profile) const {
    ForEachPreference(*this, ProfileWriter{profile});
}
