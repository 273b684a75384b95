// A USB scanning head object talking to the in-process fake head.
#pragma once

#include "FakeKb90Head.h"
#include "drivers/vek/Kb90VekUsb.h"

#include <gtest/gtest.h>

#include <memory>

class Kb90HeadTest : public ::testing::Test {
protected:
    // Travel of the fake (device units): logical 0 lies at x 100, y 200, z 0.
    static constexpr _tagKB90POINT kMin{100, 200, 0};
    static constexpr _tagKB90POINT kMax{900, 1000, 3000};
    static constexpr _tagKB90POINT kResolution{2000, 2000, 1000};

    // How long a wait for the head gives up after.
    static constexpr DWORD kWaitLimitMs = 60000;

    void SetUp() override;
    // Waits up to the wait limit for the worker to end; true when it did.
    bool WaitForWorker();
    // The fake's travel minimum is 0 on every axis (device and logical grids
    // share their origin).
    void UseZeroOrigin();

    CFakeKb90Head* m_fake = nullptr; // owned by m_head
    std::unique_ptr<CKb90VekUsb> m_head;
};
