// Port base: the port settings and the port list.
#pragma once

#include "drivers/framework/IOPort.h"

#include <mutex>
#include <string>
#include <vector>

class CBaseIOPort : public IIOPort {
public:
    CBaseIOPort();

    BOOL SetPortName(const char* name) override;
    BOOL GetState(tagIOPORT_SETTINGS* settings) override;
    BOOL SetState(const tagIOPORT_SETTINGS* settings) override;
    std::mutex& ExchangeLock() override { return m_ExchangeMutex; }

protected:
    // Rebuilds the list from names (each followed by one NUL) and copies it
    // out as GetPortNames does.
    int CopyPortNames(const std::vector<std::string>& names, char* buffer, int len, int* count);
    tagIOPORT_SETTINGS GetSettings() const;

    int m_nPortCount = 0;
    std::vector<char> m_PortNames;

private:
    mutable std::mutex m_SettingsMutex;
    std::mutex m_ExchangeMutex;
    tagIOPORT_SETTINGS m_Settings;
};
