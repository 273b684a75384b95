// CDrawThreadCtrl: runs one paint at a time. It holds the current request,
// runs the engine's drawing either on a worker thread (software engine on the
// screen) or inline (OpenGL engine, printing), lets the GUI thread abort a
// running drawing, and delivers the drawing's completion on the GUI thread:
// the worker only renders, the GUI thread presents.
//
// Every drawing that was started ends in exactly one call of the completion:
// with TRUE when it finished and was not superseded, with FALSE when it was
// aborted or stopped before its completion could be delivered, so the caller's
// busy state is always cleared.
#pragma once

#include "platform/core/Types.h"
#include "viewengine/engine/DrawRequest.h"

#include <atomic>
#include <cstddef>
#include <memory>

class CWinThread;
class IGLViewDrawEngine;

// The drawing itself; it receives the control (as the thread parameter) and
// returns the engine's result (0 complete).
using DrawThreadBody = UINT (*)(LPVOID ctrl);
// Called on the GUI thread when a drawing ended.
using DrawThreadCompletion = void (*)(BOOL complete, const tagGLVIEW_DRAW_REQUEST* request);

class CDrawThreadCtrl {
public:
    CDrawThreadCtrl();
    virtual ~CDrawThreadCtrl();
    CDrawThreadCtrl(const CDrawThreadCtrl&) = delete;
    CDrawThreadCtrl& operator=(const CDrawThreadCtrl&) = delete;

    const tagGLVIEW_DRAW_REQUEST* GetRequest() const { return &m_request; }
    // Stops the running drawing, then takes a copy of the request.
    void SetRequest(const tagGLVIEW_DRAW_REQUEST* request);
    // Runs body on a new worker (threaded request) or at once on the calling
    // thread (inline request). Returns 1, or 0 when no worker could be started
    // (the completion is then delivered with FALSE).
    int Start(DrawThreadBody body, DrawThreadCompletion completion);
    // Called by the body when the drawing ends. On a worker the completion is
    // posted to the GUI thread; inline it runs at once.
    void Done(BOOL complete);
    // Aborts a running threaded drawing and waits until its worker has ended;
    // a drawing whose completion is still outstanding completes with FALSE.
    // GUI thread only.
    void Stop();
    // TRUE once Stop asked the running drawing to end; polled per element.
    BOOL IsAborted() const { return m_abort.load() ? TRUE : FALSE; }
    // TRUE from Start until the completion has been delivered.
    BOOL IsBusy() const;

    // The engine whose Draw3D DrawThreadProc runs; set by the engine's StartDraw.
    void SetEngine(IGLViewDrawEngine* engine) { m_pEngine = engine; }
    IGLViewDrawEngine* GetEngine() const { return m_pEngine; }

private:
    struct Delivery;

    void Deliver(unsigned generation, BOOL complete);

    tagGLVIEW_DRAW_REQUEST m_request;
    DrawThreadCompletion m_completion = nullptr;
    IGLViewDrawEngine* m_pEngine = nullptr;
    std::atomic<bool> m_abort{false};
    std::unique_ptr<CWinThread> m_worker;
    // Shared with completions posted to the GUI thread, which may run after
    // this control is gone.
    std::shared_ptr<Delivery> m_delivery;
};

// Whether the drawing was aborted, polled only on every 256th step of a long
// loop over small items (step 0 included), so that the loop stays fast and
// still ends promptly.
inline bool IsAbortedEvery(const CDrawThreadCtrl* ctrl, size_t step) {
    return (step & 0xFFu) == 0 && ctrl->IsAborted();
}

// The worker body the engines start: the control's engine's Draw3D, then Done
// with TRUE when it returned 0 and no abort was asked. Returns Draw3D's result.
UINT DrawThreadProc(LPVOID ctrl);
// The completion the engines use: the request's view's OnDrawFinished.
void DrawThreadDone(BOOL complete, const tagGLVIEW_DRAW_REQUEST* request);

// The process's one control.
extern CDrawThreadCtrl g_drawThreadCtrl;
