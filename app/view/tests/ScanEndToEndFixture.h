// The set-up of whole scans from the program's side: the real driver library
// of the family, bound and connected as the program does it, on the simulated
// machine on a pseudo-terminal, with the main view as the target of the
// driver's callbacks; a task on the GUI thread presses a button of the
// library's scan-area dialog once it shows.
#pragma once

#include "ViewTestSupport.h"

#include "app/shell/DriverConnection.h"
#include "drivers/framework/tests/ScanRecorder.h"
#include "tools/qrn-sim/QrnSimulator.h"
#include "tools/vek-sim/VekSimulator.h"

#include <memory>
#include <optional>
#include <vector>

class C3DObject;

class ScanEndToEndFixture : public ViewTest {
protected:
    // Items of the library's plane scan-area dialog.
    static constexpr int kScanButton = 1011;
    static constexpr int kAreaList = 27029;
    static constexpr int kViewPicture = 1086;

    void TearDown() override;
    // The machine, the program's connection to it and the view as the
    // callbacks' target; the driver keeps the area as its mode-0 block, or
    // without one the default blocks it made for its modes.
    void Connect(const std::optional<tagSCAN_AREA>& area, VekSimConfig config = {});
    // The same with the family-QRN machine.
    void ConnectQrn(const std::optional<tagSCAN_AREA>& area, QrnSimConfig config = {});
    // The connected interface.
    CSkavoBaseDrvIf* DrvIf() const;
    // Once the library's dialog is up (a window with the button and the
    // marking items), presses its button.
    void WhenTheDialogShows(int button, std::vector<int> marks = {kAreaList, kViewPicture});
    // Pumps until the given number of scans has ended.
    bool WaitForScanEnd(int ends = 1);
    // The rows of the object as the driver's points.
    static std::vector<std::vector<tagPOINT3D>> LinesOf(const C3DObject& object);
    // The rows of the document's first object.
    std::vector<std::vector<tagPOINT3D>> DocumentLines() const;
    // The vertices of every display buffer of the view.
    int DisplayedVertices() const;

    std::unique_ptr<CVekSimulator> m_sim;
    std::unique_ptr<CQrnSimulator> m_qrnSim;
    std::unique_ptr<CDriverConnection> m_connection;
    bool m_bDialogShown = false;

private:
    // The program connected to the machine on the port, the area sent.
    void ConnectTo(const std::string& port, const std::optional<tagSCAN_AREA>& area);
    static CWnd* ShownDialog(int button, const std::vector<int>& marks);
};
