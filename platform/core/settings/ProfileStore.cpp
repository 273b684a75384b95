/*
 * Keeps the profile's values in the settings file named by the company and the application, each
 * value stored as a registry type with its data as a byte string. The getters go through
 * ReadValue, which parses the file and returns the data only when the stored type matches the
 * requested one. The writers call EditSettingsFile with a callback that changes the parsed file.
 * Nothing is read or written until SetRegistryKey has named a company, because GetFilePath is
 * empty before that.
 */
#include "platform/core/settings/ProfileStore.h"

#include "platform/core/settings/SettingsStore.h"

#include <cstring>

namespace {

// REG_DWORD data is four bytes with the lowest first: 0x01020304 becomes 04 03 02 01.
std::string DwordBytes(DWORD value) {
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i) {
        bytes[static_cast<std::size_t>(i)] = static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return bytes;
}

// Reads up to four little-endian bytes and leaves missing high bytes at zero, so the two bytes 2C
// 01 give 300.
DWORD DwordOf(const std::string& bytes) {
    DWORD value = 0;
    for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) {
        value |= static_cast<DWORD>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

} // namespace

void CProfileStore::SetRegistryKey(LPCTSTR company) {
    m_strRegistryKey = company;
}

void CProfileStore::SetProfileName(LPCTSTR applicationName) {
    m_strProfileName = applicationName;
}

std::string CProfileStore::GetFilePath() const {
    if (m_strRegistryKey.IsEmpty()) {
        return {};
    }
    return GetSettingsFilePath(SettingsRoot::CurrentUser, m_strRegistryKey.View(),
                               m_strProfileName.View());
}

std::optional<std::string> CProfileStore::ReadValue(LPCTSTR section, LPCTSTR entry,
                                                    DWORD type) const {
    const std::string path = GetFilePath();
    // A null section or entry, or no company, counts as absent, so the callers return their
    // defaults.
    if (path.empty() || section == nullptr || entry == nullptr) {
        return std::nullopt;
    }
    const CIniFile file = ReadSettingsFile(path);
    // A type mismatch counts as absent, e.g. a text value read through GetProfileInt.
    const CRegValue* value = file.Find(section, entry);
    if (value == nullptr || value->type != type) {
        return std::nullopt;
    }
    return value->data;
}

UINT CProfileStore::GetProfileInt(LPCTSTR section, LPCTSTR entry, int nDefault) const {
    const auto data = ReadValue(section, entry, REG_DWORD);
    // The default is returned as a UINT, so a default of -1 comes back as 0xFFFFFFFF.
    return data ? DwordOf(*data) : static_cast<UINT>(nDefault);
}

CString CProfileStore::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszDefault) const {
    const auto data = ReadValue(section, entry, REG_SZ);
    return data ? CString(std::string_view(*data))
                : CString(lpszDefault != nullptr ? lpszDefault : "");
}

BOOL CProfileStore::GetProfileBinary(LPCTSTR section, LPCTSTR entry, BYTE** ppData,
                                     UINT* pBytes) const {
    if (ppData == nullptr || pBytes == nullptr) {
        return FALSE;
    }
    *ppData = nullptr;
    *pBytes = 0;
    const auto data = ReadValue(section, entry, REG_BINARY);
    if (!data) {
        return FALSE;
    }
    *ppData = new BYTE[data->empty() ? 1 : data->size()];
    std::memcpy(*ppData, data->data(), data->size());
    *pBytes = static_cast<UINT>(data->size());
    return TRUE;
}

BOOL CProfileStore::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int nValue) {
    const std::string path = GetFilePath();
    if (path.empty() || section == nullptr || entry == nullptr) {
        return FALSE;
    }
    return EditSettingsFile(path, [&](CIniFile& file) {
        // The int is stored as the bytes of its 32-bit two's-complement value, so -1 reads back
        // from GetProfileInt as 0xFFFFFFFF.
        file.Set(section, entry, {REG_DWORD, DwordBytes(static_cast<DWORD>(nValue))});
        return true;
    });
}

BOOL CProfileStore::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR lpszValue) {
    const std::string path = GetFilePath();
    if (path.empty() || section == nullptr) {
        return FALSE;
    }
    return EditSettingsFile(path, [&](CIniFile& file) {
        if (entry == nullptr) {
            // The callback passes the result of the removal back to EditSettingsFile, whereas a
            // Set always reports true.
            return file.RemoveSection(section);
        }
        if (lpszValue == nullptr) {
            return file.Remove(section, entry);
        }
        file.Set(section, entry, {REG_SZ, lpszValue});
        return true;
    });
}

BOOL CProfileStore::WriteProfileBinary(LPCTSTR section, LPCTSTR entry, const BYTE* pData,
                                       UINT nBytes) {
    const std::string path = GetFilePath();
    if (path.empty() || section == nullptr || entry == nullptr ||
        (pData == nullptr && nBytes > 0)) {
        return FALSE;
    }
    return EditSettingsFile(path, [&](CIniFile& file) {
        file.Set(section, entry,
                 {REG_BINARY, nBytes > 0 ? std::string(reinterpret_cast<const char*>(pData), nBytes)
                                         : std::string()});
        return true;
    });
}
