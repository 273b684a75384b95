#include "platform/ui/qt/FrameSizing.h"

#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/qt/X11Window.h"
#include "platform/ui/windows/Wnd.h"

#include <QGuiApplication>
#include <QWidget>

namespace ui {

namespace {

// How often the end of a sizing is looked for.
constexpr int SIZING_POLL_MS = 25;

bool (*g_buttonQuery)() = nullptr;

} // namespace

bool PointerButtonHeldOutside() {
    if (g_buttonQuery != nullptr) {
        return g_buttonQuery();
    }
    // A button the program saw go down is held in one of its own windows.
    return QGuiApplication::mouseButtons() == Qt::NoButton && XPointerButtonHeld();
}

void SetPointerButtonQuery(bool (*query)()) {
    g_buttonQuery = query;
}

FrameSizing::FrameSizing(QWidget* frame) : QObject(frame), m_pFrame(frame) {
    m_poll.setInterval(SIZING_POLL_MS);
    QObject::connect(&m_poll, &QTimer::timeout, this, [this] { Poll(); });
}

void FrameSizing::OnResize(bool bySystem) {
    if (m_bSizing || !bySystem || !m_pFrame->isVisible() || !PointerButtonHeldOutside()) {
        return;
    }
    m_bSizing = true;
    m_poll.start();
    Notify(WM_ENTERSIZEMOVE);
}

void FrameSizing::Poll() {
    if (PointerButtonHeldOutside()) {
        return;
    }
    m_poll.stop();
    m_bSizing = false;
    Notify(WM_EXITSIZEMOVE);
}

void FrameSizing::Notify(unsigned message) {
    if (const HWND frame = HandleOfWidget(m_pFrame)) {
        ::SendMessage(frame, message, 0, 0);
    }
}

} // namespace ui
