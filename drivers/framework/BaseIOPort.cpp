/*
 * Keeps a port's settings record under a mutex and builds its NUL-separated port list. SetPortName
 * reads the current settings through GetState, changes only the name and writes them back through
 * SetState. GetSettings hands out a copy taken under the lock, and CopyPortNames is the shared
 * body of a derived port's GetPortNames.
 */
#include "drivers/framework/BaseIOPort.h"

#include <algorithm>
#include <cstring>

CBaseIOPort::CBaseIOPort() {
    std::memset(&m_Settings, 0, sizeof m_Settings);
    m_Settings.nSize = sizeof(tagIOPORT_SETTINGS);
    std::strcpy(m_Settings.szPortName, "COM1");
    m_Settings.nReadTimeout = 10000;
    m_Settings.nWriteTimeoutConst = 1000;
    m_Settings.nReserved[0] = 1;
    m_Settings.nReserved[1] = 1;
}

BOOL CBaseIOPort::SetPortName(const char* name) {
    if (name == nullptr)
        return FALSE;
    tagIOPORT_SETTINGS settings;
    GetState(&settings);
    // At most IOPORT_NAME_SIZE - 1 characters are copied and the field is ended here, since
    // strncpy leaves a longer name unterminated.
    std::strncpy(settings.szPortName, name, IOPORT_NAME_SIZE - 1);
    settings.szPortName[IOPORT_NAME_SIZE - 1] = 0;
    return SetState(&settings);
}

BOOL CBaseIOPort::GetState(tagIOPORT_SETTINGS* settings) {
    if (settings == nullptr)
        return FALSE;
    *settings = GetSettings();
    return TRUE;
}

BOOL CBaseIOPort::SetState(const tagIOPORT_SETTINGS* settings) {
    if (settings == nullptr)
        return FALSE;
    std::lock_guard<std::mutex> lock(m_SettingsMutex);
    m_Settings = *settings;
    // nSize and the name's last byte are forced, whatever the caller passed.
    m_Settings.nSize = sizeof(tagIOPORT_SETTINGS);
    m_Settings.szPortName[IOPORT_NAME_SIZE - 1] = 0;
    return TRUE;
}

tagIOPORT_SETTINGS CBaseIOPort::GetSettings() const {
    std::lock_guard<std::mutex> lock(m_SettingsMutex);
    return m_Settings;
}

int CBaseIOPort::CopyPortNames(const std::vector<std::string>& names, char* buffer, int len,
                               int* count) {
    m_PortNames.clear();
    for (const std::string& name : names) {
        m_PortNames.insert(m_PortNames.end(), name.begin(), name.end());
        m_PortNames.push_back(0);
    }
    m_nPortCount = static_cast<int>(names.size());
    int size = static_cast<int>(m_PortNames.size());
    // Without a buffer only the size is returned and *count is left alone. {"COM1","COM3"} gives
    // 10 bytes; a negative len copies nothing, and a short one cuts the list mid-name.
    if (buffer == nullptr)
        return size;
    int copied = std::clamp(len, 0, size);
    std::memcpy(buffer, m_PortNames.data(), static_cast<size_t>(copied));
    if (count != nullptr)
        *count = m_nPortCount;
    return copied;
}
