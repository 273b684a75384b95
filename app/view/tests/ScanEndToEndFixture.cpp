// The set-up of whole scans through the real family-VEK library on the
// simulated machine (ScanEndToEndFixture.h).
#include "ScanEndToEndFixture.h"

#include "app/shell/DriverCallbacks.h"
#include "drvclient/QRNDrvIf.h"
#include "drvclient/VEKDrvIf.h"
#include "model/mesh/Vertex.h"
#include "model/objects/3DObject.h"
#include "model/objects/ObjComplex.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/windows/GuiThread.h"
#include "viewengine/buffers/IVertexArray.h"
#include "viewengine/buffers/IVertexBuffer.h"
#include "viewengine/buffers/IVertexBufferCtrl.h"
#include "viewengine/engine/IDevice.h"

#include <cstdlib>

namespace {

// Limit for a whole scan to end, longer than the 10000 ms allowed for a dialog to show.
constexpr DWORD kScanTimeoutMs = 30000;

// Directory handed to CDriverConnection; SKAVO_BIN_DIR overrides it, otherwise the current
// directory is used.
CString BinDir() {
    const char* dir = std::getenv("SKAVO_BIN_DIR");
    return dir != nullptr ? CString(dir) : CString(".");
}

} // namespace

// The callback target is cleared first so driver callbacks are no longer aimed at the view, the
// connection is dropped before the view test tears down, and only then is the simulator stopped.
void ScanEndToEndFixture::TearDown() {
    SetDriverCallbackTarget(nullptr);
    m_connection.reset();
    ViewTest::TearDown();
    // Only the simulator that Connect or ConnectQrn started is set, so each is checked.
    if (m_sim) {
        m_sim->Stop();
    }
    if (m_qrnSim) {
        m_qrnSim->Stop();
    }
}

void ScanEndToEndFixture::Connect(const std::optional<tagSCAN_AREA>& area, VekSimConfig config) {
    m_sim = std::make_unique<CVekSimulator>(config);
    ASSERT_TRUE(m_sim->Start());
    ConnectTo(m_sim->SlavePath(), area);
    // The cast checks that the connection bound the family-VEK interface for this machine; a fatal
    // assertion here returns only from this helper, which is why callers wrap Connect in
    // ASSERT_NO_FATAL_FAILURE.
    ASSERT_NE(dynamic_cast<CVEKDrvIf*>(DrvIf()), nullptr);
}

void ScanEndToEndFixture::ConnectQrn(const std::optional<tagSCAN_AREA>& area, QrnSimConfig config) {
    m_qrnSim = std::make_unique<CQrnSimulator>(config);
    ASSERT_TRUE(m_qrnSim->Start());
    ConnectTo(m_qrnSim->SlavePath(), area);
    ASSERT_NE(dynamic_cast<CQRNDrvIf*>(DrvIf()), nullptr);
}

void ScanEndToEndFixture::ConnectTo(const std::string& port,
                                    const std::optional<tagSCAN_AREA>& area) {
    // Port and unit are set before the connection is built, because the connection is constructed
    // from these preferences.
    m_host.m_pref.m_strPort = port.c_str();
    m_host.m_pref.m_nUnit = 1;
    m_connection = std::make_unique<CDriverConnection>(m_host.m_pref, BinDir());
    // Unlike the scripted hook, both flags are passed on to the real connection.
    m_host.m_getDrvIf = [this](BOOL bInit, BOOL bConnect) {
        return m_connection->GetDrvIf(bInit, bConnect);
    };
    OpenProgram();
    SetDriverCallbackTarget(View()->m_hWnd);
    CSkavoBaseDrvIf* drv = DrvIf();
    ASSERT_NE(drv, nullptr);
    if (!area)
        return;
    // The block is kept in a vector of int32 values and reinterpreted as the parameter struct; it
    // stays alive for the whole call, and index 0 makes it the mode-0 block.
    std::vector<int32_t> block = MakeScanBlock({*area});
    ASSERT_TRUE(drv->SetScanParam(0, reinterpret_cast<tagSCAN_PARAM*>(block.data())));
}

CSkavoBaseDrvIf* ScanEndToEndFixture::DrvIf() const {
    // Always asks with both flags TRUE; m_connection must already exist, so this is only valid
    // after Connect.
    return m_connection->GetDrvIf(TRUE, TRUE);
}

void ScanEndToEndFixture::WhenTheDialogShows(int button, std::vector<int> marks) {
    // The marks are captured by value because the task runs after this method has returned.
    ui::PostToGuiThread([this, button, marks] {
        CWnd* dialog = nullptr;
        PumpMessagesUntil([&] { return (dialog = ShownDialog(button, marks)) != nullptr; }, 10000);
        m_bDialogShown = dialog != nullptr;
        if (dialog != nullptr) {
            // Non-null here, since ShownDialog only returns a window that has the button.
            CWnd* pressed = dialog->GetDlgItem(button);
            dialog->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                                reinterpret_cast<LPARAM>(pressed->m_hWnd));
        }
    });
}

CWnd* ScanEndToEndFixture::ShownDialog(int button, const std::vector<int>& marks) {
    CWnd* focus = CWnd::GetFocus();
    CWnd* top = focus != nullptr ? focus->GetTopLevelParent() : nullptr;
    // The button alone is not enough: every mark must also be present, which singles out the
    // scan-area dialog from other windows using the same button id.
    if (top == nullptr || top->GetDlgItem(button) == nullptr) {
        return nullptr;
    }
    for (const int mark : marks) {
        if (top->GetDlgItem(mark) == nullptr) {
            return nullptr;
        }
    }
    return top;
}

bool ScanEndToEndFixture::WaitForScanEnd(int ends) {
    // m_nScanEnds counts across scans, so a second scan in the same test waits for 2.
    return PumpMessagesUntil([&] { return m_host.m_nScanEnds >= ends; }, kScanTimeoutMs);
}

std::vector<std::vector<tagPOINT3D>> ScanEndToEndFixture::LinesOf(const C3DObject& object) {
    std::vector<std::vector<tagPOINT3D>> lines;
    for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
        std::vector<tagPOINT3D> line;
        const CVertexArray* row = object.m_grid.GetAt(r);
        for (INT_PTR i = 0; i < row->GetSize(); ++i) {
            const CVertex& v = row->GetAt(i);
            // Raw coordinates are copied, one line per grid row in row order; an empty grid gives
            // no lines.
            line.push_back(tagPOINT3D{v.m_ptRaw.x, v.m_ptRaw.y, v.m_ptRaw.z});
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::vector<tagPOINT3D>> ScanEndToEndFixture::DocumentLines() const {
    // Assumes at least one object; callers assert the object count first.
    return LinesOf(*Doc()->m_pObjects->GetAt(0));
}

int ScanEndToEndFixture::DisplayedVertices() const {
    int total = 0;
    IGLViewVertexBufferCtrl* buffers = View()->GetDevice()->GetVertexBufferCtrl();
    for (auto it = buffers->Begin(); it != buffers->End(); ++it) {
        // The counts add up over all buffers, so the 5 x 3 surface gives 15.
        total += (*it)->GetVertexArray()->GetCount();
    }
    return total;
}
