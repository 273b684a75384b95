/*
 * Standard cursors are handed out as small integers (1 + their index in kCursors), while cursors
 * from a module's resources are decoded once per (module, id), cached under a mutex and handed out
 * as pointers to heap objects. SetCursor and GetCursor keep the current handle in the shared
 * process state and apply it to the widget registered as the cursor target: a handle from 1 to 14
 * is read as a standard shape, any other non-null handle as a resource cursor. ClipCursor stores
 * the confining rectangle in the same state and moves the pointer inside at once, and
 * GetClipCursor reads it back or reports the virtual desktop. CWaitCursor pushes one
 * application-wide override cursor and pops it once.
 */
#include "platform/ui/gdi/Cursor.h"

#include "platform/core/resources/IconResource.h"
#include "platform/core/resources/Resources.h"
#include "platform/ui/qt/CursorClip.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/WndRegistry.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QWidget>

#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

namespace {

struct StandardCursor {
    int id;
    Qt::CursorShape shape;
};

// The order of this table fixes the handle values: IDC_ARROW at index 0 becomes handle 1, which is
// the fallback returned as HandleOf(0). The ids are not sorted, so lookups scan the table.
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
    // The +1 keeps zero free for the null handle, so null never names a standard cursor; IDC_WAIT
    // at index 2 becomes handle 3.
    return reinterpret_cast<HCURSOR>(index + 1);
}

const StandardCursor* EntryOf(HCURSOR cursor) {
    // This is the inverse of HandleOf: handle 3 gives &kCursors[2], and 0 or any value above 14
    // gives null, which SetCursor then treats as a resource cursor or as no cursor.
    const auto index = reinterpret_cast<std::uintptr_t>(cursor);
    return index >= 1 && index <= kCursors.size() ? &kCursors[index - 1] : nullptr;
}

} // namespace

// A cursor of a module's resources, kept while the module is loaded.
struct HCURSOR__ {
    QCursor cursor;
};

namespace {

std::mutex g_resourceCursorsMutex;
// The key holds the module name as well as the id, so the same id in two modules gives two
// cursors. The handed-out pointer stays the same for as long as its entry exists.
std::map<std::pair<std::string, UINT>, std::unique_ptr<HCURSOR__>> g_resourceCursors;

} // namespace

HCURSOR LoadCursor(UINT id) {
    const std::string module = AfxGetResourceModule();
    // The lock covers the lookup, the load and the insert together, so two threads loading the
    // same id build only one entry.
    std::lock_guard lock(g_resourceCursorsMutex);
    auto found = g_resourceCursors.find({module, id});
    if (found != g_resourceCursors.end()) {
        return found->second.get();
    }
    CursorResource resource;
    std::string error;
    // A missing resource, or one without image data, gives null and caches nothing, so a later
    // call tries the load again.
    if (!LoadCursorResource(module.c_str(), id, resource, error) ||
        resource.image.file == nullptr) {
        return nullptr;
    }
    const QImage image = QImage::fromData(resource.image.file->begin,
                                          static_cast<int>(resource.image.file->GetSize()));
    if (image.isNull()) {
        return nullptr;
    }
    // The entry is added only after decoding succeeds, so a failed load never leaves an empty slot
    // in the map.
    auto& slot = g_resourceCursors[{module, id}];
    slot = std::make_unique<HCURSOR__>(
        HCURSOR__{QCursor(QPixmap::fromImage(image), resource.hotSpot.x, resource.hotSpot.y)});
    return slot.get();
}

HCURSOR LoadStandardCursor(int cursorId) {
    for (size_t i = 0; i < kCursors.size(); ++i) {
        if (kCursors[i].id == cursorId) {
            return HandleOf(i);
        }
    }
    // An id that is not in the table gives the arrow.
    return HandleOf(0);
}

// The cursor belongs to the process: a library's window handler shapes the
// cursor over the window the mouse is in, whichever module made that window.
HCURSOR SetCursor(HCURSOR cursor) {
    ui::ProcessState* state = ui::SharedState();
    if (state == nullptr) {
        return HandleOf(0);
    }
    // The previous cursor is never returned as null: a stored null is reported as the arrow's
    // handle.
    const HCURSOR previous = state->cursor != nullptr ? state->cursor : HandleOf(0);
    state->cursor = cursor;
    const StandardCursor* entry = EntryOf(cursor);
    // If no widget is registered as the target, the handle is only stored and takes effect later.
    if (QWidget* target = ui::LookupWidget(state->cursorTarget)) {
        if (entry != nullptr) {
            target->setCursor(entry->shape);
        } else if (cursor != nullptr) {
            target->setCursor(cursor->cursor);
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
    // m_bActive starts true, so exactly one Restore (or the destructor) balances this push.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    Restore();
}

void CWaitCursor::Restore() {
    // The flag makes an explicit Restore followed by the destructor pop the override only once.
    if (m_bActive) {
        m_bActive = false;
        QApplication::restoreOverrideCursor();
    }
}

BOOL ClipCursor(const RECT* rect) {
    ui::ProcessState* state = ui::SharedState();
    if (state == nullptr) {
        return FALSE;
    }
    // A null rect clears the flag, so GetClipCursor then reports the whole screen.
    state->cursorClipped = rect != nullptr;
    if (rect != nullptr) {
        state->cursorClip = *rect;
        const QPoint pos = QCursor::pos();
        const QPoint inside = ui::ConfinedPoint(*rect, pos);
        if (inside != pos) {
            QCursor::setPos(inside);
        }
    }
    return TRUE;
}

BOOL GetClipCursor(LPRECT rect) {
    ui::ProcessState* state = ui::SharedState();
    if (rect == nullptr) {
        return FALSE;
    }
    if (state != nullptr && state->cursorClipped) {
        *rect = state->cursorClip;
        return TRUE;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect all = screen != nullptr ? screen->virtualGeometry() : QRect();
    *rect = RECT{all.left(), all.top(), all.right() + 1, all.bottom() + 1};
    return TRUE;
}
