/*
 * Sets up each head test on a fake that the head object takes ownership of. The fake's travel and
 * position are set before the head opens, so the opening device-info read takes kMin as logical 0.
 * UseZeroOrigin rereads that info after moving the origin.
 */
#include "Kb90HeadFixture.h"

void Kb90HeadTest::SetUp() {
    auto fake = std::make_unique<CFakeKb90Head>();
    m_fake = fake.get();
    m_fake->SetTravel(kMin, kMax, kResolution);
    m_fake->SetPosition({kMin.x, kMin.y, kMax.z});
    m_head = std::make_unique<CKb90VekUsb>(std::move(fake));
    m_head->SetWaitLimits(300, 3000);
    ASSERT_TRUE(m_head->Open(CFakeKb90Head::kName));
    ASSERT_TRUE(m_head->GetDeviceInfo(nullptr, nullptr, nullptr));
}

bool Kb90HeadTest::WaitForWorker() {
    return m_head->WaitForWorkerEnd(kWaitLimitMs) && !m_head->IsWorkerRunning();
}

void Kb90HeadTest::UseZeroOrigin() {
    m_fake->SetTravel({0, 0, 0}, kMax, kResolution);
    m_fake->SetPosition({0, 0, kMax.z});
    ASSERT_TRUE(m_head->GetDeviceInfo(nullptr, nullptr, nullptr));
}
