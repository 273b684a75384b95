// While a modal window (dialog, message box) runs, its owner is disabled, and
// only its owner: other top-level windows, the program's modeless windows
// among them, stay usable, as on the original platform.
#pragma once

#include "platform/ui/windows/Handles.h"

class QWidget;

namespace ui {

class ModalOwner {
public:
    // Disables the owner (when it is enabled) until this object goes.
    explicit ModalOwner(HWND owner);
    ~ModalOwner();
    ModalOwner(const ModalOwner&) = delete;
    ModalOwner& operator=(const ModalOwner&) = delete;

private:
    HWND m_owner;
    bool m_disabled = false;
};

// The top-level window a window without a parent is owned by: the active
// window's (a program's frame for a library's dialog), or none.
HWND DefaultOwner();

} // namespace ui
