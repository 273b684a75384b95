#include "platform/ui/Cursor.h"

#include "platform/ui/CursorTarget.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>
#include <QWidget>

#include <array>
#include <utility>

namespace {

struct StandardCursor {
    int id;
    Qt::CursorShape shape;
};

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
    return index >= 1 && index <= kCursors.size() ? &kCursors[index - 1] : nullptr;
}

QPointer<QWidget> g_target;
HCURSOR g_current = HandleOf(0);

} // namespace

namespace ui {

void SetCursorTarget(QWidget* widget) {
    g_target = widget;
}

} // namespace ui

HCURSOR LoadStandardCursor(int cursorId) {
    for (size_t i = 0; i < kCursors.size(); ++i) {
        if (kCursors[i].id == cursorId) {
            return HandleOf(i);
        }
    }
    return HandleOf(0);
}

HCURSOR SetCursor(HCURSOR cursor) {
    const HCURSOR previous = std::exchange(g_current, cursor);
    const StandardCursor* entry = EntryOf(cursor);
    if (g_target != nullptr) {
        if (entry != nullptr) {
            g_target->setCursor(entry->shape);
        } else {
            g_target->setCursor(Qt::BlankCursor); // a null cursor hides it
        }
    }
    return previous;
}

HCURSOR GetCursor() {
    return g_current;
}

CWaitCursor::CWaitCursor() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    Restore();
}

void CWaitCursor::Restore() {
    if (m_bActive) {
        m_bActive = false;
        QApplication::restoreOverrideCursor();
    }
}
