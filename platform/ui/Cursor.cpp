/*
 * Maps Win32-style cursor ids to Qt cursor shapes through a fixed table and hands out handles that
 * are one plus a table index, so handles need no allocation. SetCursor records the handle in the
 * shared process state and applies its shape to the widget registered as the cursor target.
 * CWaitCursor uses Qt's application-wide override cursor stack instead.
 */
#include "platform/ui/Cursor.h"

#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/WndRegistry.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include <array>

namespace {

struct StandardCursor {
    int id;
    Qt::CursorShape shape;
};

// The table order fixes the handles: entry 0 is the arrow, which every fallback below returns as
// handle 1.
constexpr std::array<StandardCursor, 14> kCursors{{
    {IDC_ARROW, Qt::ArrowCursor},
    {IDC_IBEAM, Qt::IBeamCursor},
    {IDC_WAIT, Qt::WaitCursor},
    {IDC_CROSS, Qt::CrossCursor},
    {IDC_UPARROW, Qt::UpArrowCursor},
    {IDC_SIZEALL, Qt::SizeAllCursor},
    {IDC_SIZENWSE, Qt::SizeFDiagCursor},
    {IDC_SIZENESW, Qt::SizeBDiagCursor},
    {IDC_SIZEWE, Qt::SizeHorCursor},
    {IDC_SIZENS, Qt::SizeVerCursor},
    {IDC_NO, Qt::ForbiddenCursor},
    {IDC_HAND, Qt::PointingHandCursor},
    {IDC_APPSTARTING, Qt::BusyCursor},
    {IDC_HELP, Qt::WhatsThisCursor},
}};

// A cursor handle is 1 + the index of its entry.
HCURSOR HandleOf(size_t index) {
    return reinterpret_cast<HCURSOR>(index + 1);
}

const StandardCursor* EntryOf(HCURSOR cursor) {
    const auto index = reinterpret_cast<std::uintptr_t>(cursor);
    // Zero, and so a null handle, and any value past the table give nullptr; handle 3 gives the
    // wait entry at index 2.
    return index >= 1 && index <= kCursors.size() ? &kCursors[index - 1] : nullptr;
}

} // namespace

HCURSOR LoadStandardCursor(int cursorId) {
    for (size_t i = 0; i < kCursors.size(); ++i) {
        if (kCursors[i].id == cursorId) {
            return HandleOf(i);
        }
    }
    // Unknown ids fall back to the arrow handle rather than null.
    return HandleOf(0);
}

// The cursor belongs to the process: a library's window handler shapes the
// cursor over the window the mouse is in, whichever module made that window.
HCURSOR SetCursor(HCURSOR cursor) {
    ui::ProcessState* state = ui::SharedState();
    if (state == nullptr) {
        return HandleOf(0);
    }
    // Before any SetCursor the state holds null, which is reported as the arrow.
    const HCURSOR previous = state->cursor != nullptr ? state->cursor : HandleOf(0);
    state->cursor = cursor;
    const StandardCursor* entry = EntryOf(cursor);
    // When no widget is registered for the target, the handle is still stored so GetCursor reports
    // it, but nothing on screen changes.
    if (QWidget* target = ui::LookupWidget(state->cursorTarget)) {
        if (entry != nullptr) {
            target->setCursor(entry->shape);
        } else {
            target->setCursor(Qt::BlankCursor); // a null cursor hides it
        }
    }
    return previous;
}

HCURSOR GetCursor() {
    ui::ProcessState* state = ui::SharedState();
    return state != nullptr && state->cursor != nullptr ? state->cursor : HandleOf(0);
}

CWaitCursor::CWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    Restore();
}

void CWaitCursor::Restore() {
    // The flag makes the pop happen once, so calling Restore before destruction does not pop a
    // second override.
    if (m_bActive) {
        m_bActive = false;
        QApplication::restoreOverrideCursor();
    }
}
