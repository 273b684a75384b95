// Reading registry keys by path, for the few places that read keys other than
// the application's profile. Keys "Software\<company>\<application>[\<section>]"
// map onto the settings store (SettingsStore.h): HKEY_CURRENT_USER onto the
// user's files, HKEY_LOCAL_MACHINE onto the read-only machine folder. Other
// keys do not exist here.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/files/IniFile.h"

struct RegistryKeyTag;
using HKEY = RegistryKeyTag*;
using REGSAM = DWORD;

inline HKEY const HKEY_CLASSES_ROOT =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000000));
inline HKEY const HKEY_CURRENT_USER =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001));
inline HKEY const HKEY_LOCAL_MACHINE =
    reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002));

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_MORE_DATA = 234;

constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_READ = 0x20019;
constexpr REGSAM KEY_WRITE = 0x20006;
constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

// Opens the key subKey (backslash-separated) under an open or predefined key.
// Only reading is offered: an access that asks to set values gives
// ERROR_ACCESS_DENIED. ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyEx(HKEY hKey, LPCTSTR lpSubKey, DWORD ulOptions, REGSAM samDesired, HKEY* phkResult);
// Reads a value: its type, and its data when lpData is given (a text with its
// terminating zero; a number as 4 bytes). ERROR_MORE_DATA with the size needed
// when *lpcbData is too small. A null or empty name is the key's own value.
LONG RegQueryValueEx(HKEY hKey, LPCTSTR lpValueName, DWORD* lpReserved, DWORD* lpType, BYTE* lpData,
                     DWORD* lpcbData);
LONG RegCloseKey(HKEY hKey);
