// Driver bindings for the scan tests whose exports are the functions of this
// file, answering from one shared state: the firmware text (after a number of
// silent length queries), the scan modes with their records and parameter
// blocks, and the blocks the document gives back.
#pragma once

#include "drvclient/QRNDrvIf.h"
#include "drvclient/SkavoBaseDrvIf.h"
#include "model/tests/ScanBlocks.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

struct ScanFakeDriverState {
    std::string firmware = "V1.15 ABC-123";
    int silentLengthQueries = 0; // length queries answered with 0 first
    int lengthQueries = 0;
    std::vector<CFakeScanDriver::Mode> modes;
    std::map<int, std::vector<int32_t>> sent; // blocks given back, by mode

    void AddMode(const tagSCANMODEINFO& info, ScanBlock block) {
        modes.push_back({info, block.Words()});
    }
};

inline ScanFakeDriverState& ScanFakeDriver() {
    static ScanFakeDriverState state;
    return state;
}

namespace scan_fake_exports {

inline int GetFirmVersion(char* buffer, int length, int) {
    ScanFakeDriverState& s = ScanFakeDriver();
    if (buffer == nullptr) {
        ++s.lengthQueries;
        if (s.silentLengthQueries > 0) {
            --s.silentLengthQueries;
            return 0;
        }
        return static_cast<int>(s.firmware.size()) + 1;
    }
    std::strncpy(buffer, s.firmware.c_str(), static_cast<size_t>(length));
    return length;
}

inline int GetNumberOfScanModes() {
    return static_cast<int>(ScanFakeDriver().modes.size());
}

inline int GetScanModeInfo(int mode, tagSCANMODEINFO* buffer, unsigned length) {
    std::memcpy(buffer, &ScanFakeDriver().modes.at(mode).info,
                std::min<size_t>(length, sizeof(tagSCANMODEINFO)));
    return 1;
}

inline int GetScanParam(int mode, tagSCAN_PARAM* buffer, unsigned length) {
    const std::vector<int32_t>& block = ScanFakeDriver().modes.at(mode).block;
    const unsigned size = static_cast<unsigned>(block.size() * 4);
    if (buffer != nullptr)
        std::memcpy(buffer, block.data(), std::min(size, length));
    return static_cast<int>(size);
}

inline int SetScanParam(int mode, const tagSCAN_PARAM* param) {
    std::vector<int32_t> words(static_cast<size_t>(param->nSize) / 4);
    std::memcpy(words.data(), param, words.size() * 4);
    ScanFakeDriver().sent[mode] = words;
    return 1;
}

} // namespace scan_fake_exports

// Points the scanning exports of a binding at the fakes above.
inline void InstallScanFakeExports(CSkavoBaseDrvIf& drvIf) {
    drvIf.m_pfnGetFirmVersion = scan_fake_exports::GetFirmVersion;
    drvIf.m_pfnGetNumberOfScanModes = scan_fake_exports::GetNumberOfScanModes;
    drvIf.m_pfnGetScanModeInfo = scan_fake_exports::GetScanModeInfo;
    drvIf.m_pfnGetScanParam = scan_fake_exports::GetScanParam;
    drvIf.m_pfnSetScanParam = scan_fake_exports::SetScanParam;
}

// A family-VEK binding without a library. Constructing one resets the state.
class CScanFakeDrvIf : public CSkavoBaseDrvIf {
public:
    CScanFakeDrvIf() {
        ScanFakeDriver() = ScanFakeDriverState();
        InstallScanFakeExports(*this);
    }
    void BindExports() override {}
};

// A family-QRN binding of a stand-in library (built with the tests), its
// scanning exports pointed at the fakes. Constructing one resets the state.
class CScanFakeQRNDrvIf : public CQRNDrvIf {
public:
    CScanFakeQRNDrvIf() : CQRNDrvIf(SCAN_FAKE_QRN_DIR) {
        ScanFakeDriver() = ScanFakeDriverState();
        InstallScanFakeExports(*this);
    }
};
