// The application's profile: settings under
// HKEY_CURRENT_USER\Software\<company>\<application>\<section>, kept by the
// settings store (SettingsStore.h). Each program or library object that keeps
// settings (its application object) owns one and names the company with
// SetRegistryKey; the application name is its title.
#pragma once

#include "platform/core/strings/String.h"

#include <optional>
#include <string>

class CProfileStore {
public:
    CProfileStore() = default;
    explicit CProfileStore(LPCTSTR applicationName) : m_strProfileName(applicationName) {}

    // Names the company key; settings are kept only once it is set.
    void SetRegistryKey(LPCTSTR company);
    // Names the application key (default: the name given at construction).
    void SetProfileName(LPCTSTR applicationName);
    const CString& GetRegistryKey() const { return m_strRegistryKey; }
    const CString& GetProfileName() const { return m_strProfileName; }

    // A 32-bit number value, or nDefault when absent or not a number value.
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) const;
    // A text value, or the default (empty for null) when absent or not text.
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault = nullptr) const;
    // A binary value in a new[] block the caller delete[]s; FALSE (and null,
    // 0) when absent or not binary.
    BOOL GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** ppData, UINT* pBytes) const;

    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue);
    // A null entry removes the whole section; a null value removes the entry.
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue);
    BOOL WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* pData, UINT nBytes);

    // The file the profile lives in (empty before SetRegistryKey).
    std::string GetFilePath() const;

private:
    // The data of the value when it exists with the given type.
    std::optional<std::string> ReadValue(LPCTSTR section, LPCTSTR entry, DWORD type) const;

    CString m_strRegistryKey;
    CString m_strProfileName;
};
