#include "viewengine/engine/DrawThreadCtrl.h"

#include "platform/core/threads/Thread.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/windows/GuiThread.h"
#include "viewengine/engine/IDrawEngine.h"

// What the GUI thread needs to deliver a completion: the generation of the
// drawing it belongs to and whether that drawing's completion is outstanding.
// Touched on the GUI thread only.
struct CDrawThreadCtrl::Delivery {
    CDrawThreadCtrl* owner = nullptr;
    unsigned generation = 0;
    bool outstanding = false;
};

CDrawThreadCtrl g_drawThreadCtrl;

CDrawThreadCtrl::CDrawThreadCtrl() : m_request{}, m_delivery(std::make_shared<Delivery>()) {
    m_delivery->owner = this;
}

CDrawThreadCtrl::~CDrawThreadCtrl() {
    Stop();
    m_delivery->owner = nullptr;
}

void CDrawThreadCtrl::SetRequest(const tagGLVIEW_DRAW_REQUEST* request) {
    Stop();
    m_request = *request;
}

BOOL CDrawThreadCtrl::IsBusy() const {
    return m_delivery->outstanding ? TRUE : FALSE;
}

int CDrawThreadCtrl::Start(DrawThreadBody body, DrawThreadCompletion completion) {
    Stop();
    m_worker.reset();
    m_completion = completion;
    m_abort = false;
    ++m_delivery->generation;
    m_delivery->outstanding = true;
    if (!m_request.threaded) {
        body(this);
        return 1;
    }
    m_worker = std::make_unique<CWinThread>(body, this);
    m_worker->m_bAutoDelete = FALSE;
    if (!m_worker->CreateThread(CREATE_SUSPENDED)) {
        m_worker.reset();
        Deliver(m_delivery->generation, FALSE);
        return 0;
    }
    m_worker->ResumeThread();
    return 1;
}

void CDrawThreadCtrl::Done(BOOL complete) {
    const unsigned generation = m_delivery->generation;
    if (!m_request.threaded) {
        Deliver(generation, complete);
        return;
    }
    // On the worker: the GUI thread delivers, unless Stop settled the drawing first.
    std::shared_ptr<Delivery> delivery = m_delivery;
    ui::PostToGuiThread([delivery, generation, complete] {
        if (delivery->owner != nullptr) {
            delivery->owner->Deliver(generation, complete);
        }
    });
}

void CDrawThreadCtrl::Deliver(unsigned generation, BOOL complete) {
    if (generation != m_delivery->generation || !m_delivery->outstanding) {
        return; // settled already (stopped, or superseded by a newer drawing)
    }
    m_delivery->outstanding = false;
    if (m_completion != nullptr) {
        m_completion(complete && !IsAborted() ? TRUE : FALSE, &m_request);
    }
}

void CDrawThreadCtrl::Stop() {
    if (m_worker) {
        if (WaitForSingleObject(m_worker->m_hThread, 0) != WAIT_OBJECT_0) {
            m_abort = true;
            // The drawing thread only posts to the GUI; messages other
            // threads send are served meanwhile, nothing else re-enters.
            WaitPumpingMessages(m_worker->m_hThread, INFINITE, QS_SENDMESSAGE);
        }
    }
    if (m_delivery->outstanding) {
        Deliver(m_delivery->generation, FALSE);
    }
}

UINT DrawThreadProc(LPVOID param) {
    auto* ctrl = static_cast<CDrawThreadCtrl*>(param);
    IGLViewDrawEngine* engine = ctrl->GetEngine();
    const int result = engine != nullptr ? engine->Draw3D(ctrl) : 1;
    ctrl->Done(result == 0 && !ctrl->IsAborted() ? TRUE : FALSE);
    return static_cast<UINT>(result);
}
