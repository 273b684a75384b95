/*
 * Binds the family-VEK client to a script by replacing each export pointer the view calls with a
 * captureless lambda. Each lambda reaches the newest instance through the static s_pCurrent, which
 * the constructor sets and the destructor clears. The constructor scripts one mode record and a
 * block with one area of 10 lines. Tests then change the public fields or queue lines, and the
 * exports answer from them while counting or recording each call.
 */
#include "ScriptedDrvIf.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

CScriptedDrvIf* CScriptedDrvIf::s_pCurrent = nullptr;

namespace {

// The lambdas cannot capture, so this is their only way to the instance.
CScriptedDrvIf& Current() {
    return *CScriptedDrvIf::s_pCurrent;
}

const char kFirmware[] = "V1.00 VEK-0";

} // namespace

namespace {

// The folder the base class loads the library from.
CString LibraryFolder() {
    const char* dir = std::getenv("SKAVO_BIN_DIR");
    return dir != nullptr ? CString(dir) : CQ3DIDrvIf::GetProgramFolder();
}

} // namespace

CScriptedDrvIf::CScriptedDrvIf() : CVEKDrvIf(LibraryFolder()) {
    s_pCurrent = this;
    // Mode 0's record, the only one unless a test adds more.
    tagSCANMODEINFO plane{};
    plane.Resolution[0] = plane.Resolution[1] = plane.Resolution[2] = 1016;
    plane.HardClip[3] = plane.HardClip[4] = plane.HardClip[5] = 10000;
    plane.MinPitch[0] = plane.MinPitch[1] = 1;
    m_modes.push_back(plane);
    SetAreaLines({10});
    // A null buffer is the length query: it answers from m_firmwareLengths in order, then with the
    // string's size including its terminator. A buffer gets at most len bytes.
    m_pfnGetFirmVersion = [](char* buffer, int len, int) {
        CScriptedDrvIf& drv = Current();
        ++drv.m_nFirmwareQueries;
        if (buffer == nullptr) {
            if (!drv.m_firmwareLengths.empty()) {
                const int answer = drv.m_firmwareLengths.front();
                drv.m_firmwareLengths.pop_front();
                return answer;
            }
            return static_cast<int>(sizeof kFirmware);
        }
        const int n = std::min(len, static_cast<int>(sizeof kFirmware));
        std::memcpy(buffer, kFirmware, static_cast<size_t>(n));
        return n;
    };
    m_pfnGetNumberOfScanModes = [] { return static_cast<int>(Current().m_modes.size()); };
    // Answers 0 when told to fail or for a mode outside m_modes. Otherwise it copies no more than
    // one record but reports len.
    m_pfnGetScanModeInfo = [](int mode, tagSCANMODEINFO* buffer, unsigned len) {
        CScriptedDrvIf& drv = Current();
        if (drv.m_bModeInfoFails || mode < 0 || mode >= static_cast<int>(drv.m_modes.size())) {
            return 0;
        }
        std::memcpy(buffer, &drv.m_modes[static_cast<size_t>(mode)],
                    std::min<size_t>(len, sizeof(tagSCANMODEINFO)));
        return static_cast<int>(len);
    };
    // Always reports the block's full size in bytes; a null buffer only asks for it.
    m_pfnGetScanParam = [](int, tagSCAN_PARAM* buffer, unsigned len) {
        CScriptedDrvIf& drv = Current();
        const auto size = static_cast<unsigned>(drv.m_block.size() * sizeof(int32_t));
        if (buffer != nullptr) {
            std::memcpy(buffer, drv.m_block.data(), std::min(len, size));
        }
        return static_cast<int>(size);
    };
    m_pfnSetScanParam = [](int, const tagSCAN_PARAM*) { return 1; };
    m_pfnShowScanParamDialog = [](int mode) {
        Current().m_dialogModes.push_back(mode);
        return 1;
    };
    m_pfnStopScanning = [] {
        ++Current().m_nStopCalls;
        return 1;
    };
    // A null buffer peeks at the front line without taking it. With a buffer the line is taken and
    // at most maxPoints points are copied, but the full line's byte size is still returned.
    m_pfnGetRawScanData = [](tagPOINT3D* buffer, int maxPoints) {
        CScriptedDrvIf& drv = Current();
        if (drv.m_queue.empty()) {
            return 0;
        }
        const std::vector<tagPOINT3D> line = drv.m_queue.front();
        if (buffer == nullptr) {
            return static_cast<int>(line.size() * sizeof(tagPOINT3D));
        }
        drv.m_queue.pop_front();
        const size_t n = std::min(line.size(), static_cast<size_t>(std::max(maxPoints, 0)));
        std::copy_n(line.begin(), n, buffer);
        return static_cast<int>(line.size() * sizeof(tagPOINT3D));
    };
    m_pfnSetViewStat = [](int on) {
        Current().m_viewCalls.push_back(on);
        return Current().m_nViewAnswer;
    };
    m_bInitialized = 1;
}

CScriptedDrvIf::~CScriptedDrvIf() {
    s_pCurrent = nullptr;
}

// The block is 32-bit words, zero-filled: the header, then one area per count, stacked along y.
// For {10, 20} the areas span y 0–90 and 100–290.
void CScriptedDrvIf::SetAreaLines(const std::vector<int>& lines, int points) {
    tagSCAN_PARAM header{};
    header.nAreas = static_cast<int32_t>(lines.size());
    header.nSize =
        static_cast<int32_t>(sizeof(tagSCAN_PARAM) + lines.size() * sizeof(tagSCAN_AREA));
    m_block.assign(static_cast<size_t>(header.nSize) / sizeof(int32_t), 0);
    std::memcpy(m_block.data(), &header, sizeof header);
    auto* items = reinterpret_cast<tagSCAN_AREA*>(m_block.data() + sizeof(tagSCAN_PARAM) / 4);
    int y = 0;
    for (size_t k = 0; k < lines.size(); ++k) {
        tagSCAN_AREA& area = items[k];
        area.nSize = sizeof(tagSCAN_AREA);
        area.nPitchX = area.nPitchY = 10;
        area.nLineMode = 1;
        area.nLines = lines[k];
        area.nAreaForm = SCAN_AREA_BOX;
        area.x1 = 0;
        area.y1 = y;
        area.z1 = 400;
        area.x2 = 10 * (points - 1);
        area.y2 = y + 10 * (lines[k] - 1);
        area.z2 = 5000;
        y += 10 * lines[k];
    }
}

// Rows are numbered over every line queued, so y steps by 10 per line like the areas' pitch, while
// z varies over seven values.
void CScriptedDrvIf::QueueLine(int nPoints) {
    std::vector<tagPOINT3D> line;
    const int row = m_nLinesQueued++;
    for (int i = 0; i < nPoints; ++i) {
        line.push_back(tagPOINT3D{10 * i, 10 * row, 400 + (i + row) % 7});
    }
    m_queue.push_back(line);
}
