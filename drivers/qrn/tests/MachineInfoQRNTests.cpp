// The machine record of a family-QRN machine, asked from the simulated
// machine on a pseudo-terminal: capability flags, packet info and modes,
// the fixed pitch of one model, the A/C-axis unit and refused answers.
#include "HeldKeys.h"

#include "drivers/qrn/IOPortQRN.h"
#include "drivers/qrn/MachineInfoQRN.h"
#include "drivers/qrn/QRNRecords.h"
#include "platform/core/ScriptedMessageBox.h"
#include "tools/qrn-sim/QrnSimulator.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

// Each test starts its own simulator through Start, so the port, the machine info built over it
// and the scripted message boxes are fresh per test while the simulator is made only when a test
// asks for one.
class MachineInfoQRNTest : public ::testing::Test {
protected:
    // Assigning a new simulator destroys the one before, so a test can Stop and Start again with
    // another config; the port's current settings are read first so only the name and read timeout
    // change, and strncpy copies at most IOPORT_NAME_SIZE - 1 bytes, leaving the last byte as
    // GetState left it. An ASSERT failing here ends only this helper, not the calling test.
    void Start(QrnSimConfig config = {}) {
        m_sim = std::make_unique<CQrnSimulator>(config);
        ASSERT_TRUE(m_sim->Start());
        tagIOPORT_SETTINGS settings;
        m_port.GetState(&settings);
        std::strncpy(settings.szPortName, m_sim->SlavePath().c_str(), IOPORT_NAME_SIZE - 1);
        settings.nReadTimeout = 300;
        ASSERT_TRUE(m_port.SetState(&settings));
    }
    // Returns the mode record as the machine sent it (GetRead), not the converted one
    // (GetConverted); the reference points into the record that m_info holds.
    const tagSCANMODEINFO& Read(tagMACHINEINFO* machine, int mode) {
        return machine->pScanModes->GetAt(mode)->GetRead();
    }

    std::unique_ptr<CQrnSimulator> m_sim;
    CIOPortQRN m_port;
    // Members are built in declaration order, so m_port exists before m_info takes its address.
    CMachineInfoQRN m_info{&m_port};
    ScriptedMessageBox m_boxes;
};

TEST_F(MachineInfoQRNTest, RecordIsBuiltFromTheMachinesAnswers) {
    QrnSimConfig config;
    config.caps[2] = 1;
    Start(config);
    // Load opens the port, asks the machine and keeps the record, which GetMachine then returns.
    tagMACHINEINFO* machine = m_info.Load("QRN-410");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine, m_info.GetMachine());
    EXPECT_EQ(machine->nSize, 2 * 80 - 44);
    EXPECT_EQ(machine->CanGetStatus, 1);
    EXPECT_EQ(machine->CanGetSetViewStat, 1);
    EXPECT_EQ(machine->PacketSize, 128);
    EXPECT_EQ(machine->ComBaudRate, 38400);
    ASSERT_EQ(machine->pScanModes->GetSize(), 2);
    const tagSCANMODEINFO& rotary = Read(machine, 0);
    EXPECT_EQ(rotary.CoordSys[0], ROTARY);
    EXPECT_EQ(rotary.Resolution[0], 3600);
    EXPECT_EQ(rotary.HardClip[3], 3600);
    EXPECT_EQ(rotary.RotMaxPitch, 600);
    EXPECT_EQ(rotary.MinPitch[0], 1);
    EXPECT_EQ(rotary.MinPitch[1], 1);
    // The planar mode as read, and converted to a length across the plane.
    const CScanModeInfo& planar = *machine->pScanModes->GetAt(1);
    EXPECT_EQ(planar.GetRead().CoordSys[0], PLANAR);
    EXPECT_EQ(planar.GetRead().SensorToTargetPlaneLength, 8000);
    EXPECT_EQ(planar.GetConverted().CoordSys[0], RECTANGULAR);
    EXPECT_EQ(planar.GetConverted().Resolution[0], 1016);
    // Load closes the port it opened, so a later Load opens it again.
    EXPECT_FALSE(m_port.IsOpen()) << "the port is closed again";
    // QRN-410 is not asked for an A/C unit.
    EXPECT_EQ(m_sim->CountCommand("@MI;"), 0);
}

TEST_F(MachineInfoQRNTest, ModelQrn520HasAFixedRotaryPitch) {
    Start();
    tagMACHINEINFO* machine = m_info.Load("QRN-520");
    ASSERT_NE(machine, nullptr);
    // The fixed pitch stands in both modes, whatever the simulator sent.
    EXPECT_EQ(Read(machine, 0).RotMaxPitch, CMachineInfoQRN::FIXED_ROT_MAX_PITCH);
    EXPECT_EQ(Read(machine, 1).RotMaxPitch, CMachineInfoQRN::FIXED_ROT_MAX_PITCH);
}

TEST_F(MachineInfoQRNTest, ACUnitMachineGetsItsUnitInEveryMode) {
    QrnSimConfig config;
    config.acUnit = true;
    Start(config);
    tagMACHINEINFO* machine = m_info.Load("QRN-930F");
    ASSERT_NE(machine, nullptr);
    // The unit is asked once, and its values go into each A/C-axis mode.
    EXPECT_EQ(m_sim->CountCommand("@MI;"), 1);
    EXPECT_EQ(Read(machine, 0).RotateAxis, 0) << "a rotary mode keeps its axis";
    EXPECT_EQ(Read(machine, 1).RotateAxis, ROTATE_AXIS_AC);
    // A mode record keeps the unit's values when it is an A/C-axis mode.
    EXPECT_EQ(Read(machine, 1).ACUnit[AC_A_STEPS_PER_TURN], 3600);
    EXPECT_EQ(Read(machine, 1).ACUnit[AC_A_HIGHEST], 900);
    EXPECT_EQ(Read(machine, 1).ACUnit[AC_C_HIGHEST], 3600);
    EXPECT_EQ(Read(machine, 1).ACUnit[AC_A_CENTRE_DIVISOR + 2], 1);
    EXPECT_EQ(machine->pScanModes->GetAt(1)->GetConverted().ACUnit[AC_C_STEPS_PER_TURN], 3600);
}

TEST_F(MachineInfoQRNTest, UnitIsAskedOnlyOfAnACModelWhoseStatusSaysSo) {
    QrnSimConfig config;
    config.acUnit = false;
    Start(config);
    tagMACHINEINFO* machine = m_info.Load("QRN-930F");
    ASSERT_NE(machine, nullptr);
    // The simulator reports no unit, so the model alone does not lead to the question and the mode
    // keeps the axis the machine sent.
    EXPECT_EQ(m_sim->CountCommand("@MI;"), 0);
    EXPECT_EQ(Read(machine, 1).RotateAxis, 1) << "as the machine sent it";

    // Start after Stop points the port at the new simulator's slave path.
    m_sim->Stop();
    config.acUnit = true;
    Start(config);
    {
        // The block ends the HeldKeys, which clears the key-state source again, so the later check
        // and other tests see no held key.
        HeldKeys keys{'F'};
        ASSERT_NE(m_info.Load("QRN-930"), nullptr);
    }
    EXPECT_EQ(m_sim->CountCommand("@MI;"), 1) << "the F key makes any model an A/C model";
}

TEST_F(MachineInfoQRNTest, BusyOrUnusableMachineFailsTheLoad) {
    QrnSimConfig busy;
    busy.statusOverride = 0x41;
    Start(busy);
    EXPECT_EQ(m_info.Load("QRN-520"), nullptr);
    // The load stops on the status before ON; is ever sent.
    EXPECT_EQ(m_sim->CountCommand("ON;"), 0);
    m_sim->Stop();

    QrnSimConfig noModes;
    noModes.modes.clear();
    Start(noModes);
    EXPECT_EQ(m_info.Load("QRN-520"), nullptr) << "a machine without modes";
    m_sim->Stop();

    QrnSimConfig noResolution;
    noResolution.modes[1].values[5] = 0;
    Start(noResolution);
    EXPECT_EQ(m_info.Load("QRN-520"), nullptr) << "a mode without a resolution";
    m_sim->Stop();

    QrnSimConfig planarWithoutDistance;
    planarWithoutDistance.modes[1].values[14] = 0;
    Start(planarWithoutDistance);
    EXPECT_EQ(m_info.Load("QRN-520"), nullptr) << "a planar mode without its distance";
}

TEST_F(MachineInfoQRNTest, PortThatCannotBeOpenedFailsTheLoad) {
    tagIOPORT_SETTINGS settings;
    m_port.GetState(&settings);
    // The path cannot be opened because /dev/null is not a directory, so Load fails before any
    // simulator is needed.
    std::strcpy(settings.szPortName, "/dev/null/none");
    m_port.SetState(&settings);
    EXPECT_EQ(m_info.Load("QRN-520"), nullptr);
}

TEST_F(MachineInfoQRNTest, ShiftAndCtrlUseTheMachineLibraryAlone) {
    Start();
    // Held to the end of the test, so both loads below use the library alone.
    HeldKeys keys{VK_SHIFT, VK_CONTROL};
    tagMACHINEINFO* machine = m_info.Load("QRN-0");
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(m_sim->Commands().empty()) << "nothing is asked of the machine";
    ASSERT_EQ(machine->pScanModes->GetSize(), 2);
    EXPECT_EQ(Read(machine, 0).CoordSys[0], ROTARY);
    EXPECT_EQ(Read(machine, 1).CoordSys[0], PLANAR);
    // The same held keys make a model without a library fail the load.
    EXPECT_EQ(m_info.Load("QRN-999"), nullptr) << "no library of that model";
}

} // namespace
