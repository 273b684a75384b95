/*
 * Keeps a modal window's owner disabled while a ModalOwner lives, and finds the default owner from
 * Qt's active window.
 */
#include "platform/ui/qt/ModalOwner.h"

#include "platform/ui/qt/WndRegistry.h"
#include "platform/ui/windows/Wnd.h"

#include <QApplication>
#include <QWidget>

namespace ui {

ModalOwner::ModalOwner(HWND owner) : m_owner(owner) {
    CWnd* wnd = CWnd::FromHandle(owner);
    // An owner that is already disabled is left alone and is not enabled afterwards.
    if (wnd != nullptr && wnd->IsWindowEnabled()) {
        wnd->EnableWindow(FALSE);
        m_disabled = true;
    }
}

ModalOwner::~ModalOwner() {
    // Looked up again: the owner may have gone meanwhile.
    if (CWnd* wnd = m_disabled ? CWnd::FromHandle(m_owner) : nullptr) {
        wnd->EnableWindow(TRUE);
    }
}

HWND DefaultOwner() {
    QWidget* active = QApplication::activeWindow();
    return active != nullptr ? HandleOfWidget(active->window()) : nullptr;
}

} // namespace ui
