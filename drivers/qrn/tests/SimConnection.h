// The family-QRN driver on a simulated machine, as the scan tests use it:
// the simulator started, its port chosen with a short read time-out, and
// the driver initialised with a recorder's callbacks whose line callback
// fetches each line (GetRawScanDataEx) as the program does; and the lines
// the machine measured, as the program gets them.
#pragma once

#include "drivers/framework/tests/ScanRecorder.h"
#include "drivers/qrn/QRNDrv.h"
#include "tools/qrn-sim/QrnSimulator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

inline void ConnectToSim(CQRNDrv& drv, std::unique_ptr<CQrnSimulator>& sim, ScanRecorder& rec,
                         const QrnSimConfig& config, int readTimeoutMs = 300) {
    sim = std::make_unique<CQrnSimulator>(config);
    ASSERT_TRUE(sim->Start());
    ASSERT_TRUE(drv.SelectIOPort(sim->SlavePath().c_str()));
    tagIOPORT_SETTINGS settings;
    ASSERT_TRUE(drv.GetIOPortState(&settings));
    settings.nReadTimeout = readTimeoutMs;
    ASSERT_TRUE(drv.SetIOPortState(&settings));
    rec.m_fetch = [&drv](tagPOINT3D* buffer, int n) {
        std::vector<tagSCAN_POINT> points(static_cast<size_t>(n));
        const int size = drv.GetRawScanDataEx(points.data(), static_cast<unsigned>(n * 16));
        const int count = std::min(n, size / 16);
        for (int i = 0; i < count; ++i)
            buffer[i] = {points[i].x, points[i].y, points[i].z};
        return count * static_cast<int>(sizeof(tagPOINT3D));
    };
    const tagDRV_CALLBACKS callbacks = rec.Callbacks();
    ASSERT_TRUE(drv.InitSkavo(&callbacks));
}

// The lines the machine streamed so far, as the program gets them.
inline std::vector<std::vector<tagPOINT3D>> MeasuredLines(const CQrnSimulator& sim) {
    std::vector<std::vector<tagPOINT3D>> lines;
    for (const auto& line : sim.StreamedLines()) {
        lines.emplace_back();
        for (const QrnSimPoint& p : line)
            lines.back().push_back({p.x, p.y, p.z});
    }
    return lines;
}
