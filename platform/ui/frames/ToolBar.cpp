/*
 * Builds the toolbar on a QToolBar: the buttons live in Impl as plain records (id, style, image
 * index, state), and RebuildButtons turns them into QActions, one per button or separator, with
 * icons cut from one image strip. LoadToolBar and SetButtonInfo rebuild the actions; AddBitmap
 * only grows the strip, so its images reach the bar at the next rebuild. States set through
 * SetButtonState, mostly by OnUpdateCmdUI's command route at idle, are kept in the records and
 * copied onto the actions. Clicks, hovers and the mouse leaving the bar become frame messages,
 * found again through the bar's HWND.
 */
#include "platform/ui/frames/ToolBar.h"

#include "platform/core/resources/ToolBarTemplate.h"
#include "platform/core/strings/String.h"
#include "platform/ui/frames/FrameWnd.h"
#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/ImageList.h"
#include "platform/ui/qt/FrameWidgets.h"
#include "platform/ui/qt/ProcessState.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/qt/WndRegistry.h"

#include <QAction>
#include <QEvent>
#include <QIcon>
#include <QImage>
#include <QLayout>
#include <QPixmap>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// Loads command nID's string and returns the part before '\n' (tip false) or after it (tip true);
// "Open\nOpen file" gives "Open" or "Open file". Without a newline the whole string is the prompt
// and there is no tip; id 0 or a missing string gives an empty string.
CString PartOfCommandString(UINT nID, bool tip) {
    CString text;
    if (nID == 0 || !text.LoadString(nID)) {
        return CString();
    }
    const int newline = text.Find('\n');
    if (newline < 0) {
        return tip ? CString() : text;
    }
    return tip ? text.Mid(newline + 1) : text.Left(newline);
}

// A separator that hosts a child window: the child follows it when the bar
// lays out its buttons anew. The slot lies over the child it hosts (it is made
// later), so the mouse passes through it to the child.
class HostSlot : public QWidget {
public:
    // The slot is fixed to the separator's width and the given height; m_last starts at the bar's
    // origin, so the first move carries along a child lying there.
    HostSlot(int width, int height, QWidget* bar)
        : QWidget(bar), m_bar(bar), m_last(0, 0, width, height) {
        setFixedSize(width, height);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Each direct child of the bar that is a window of this layer and overlaps the slot's previous
    // rectangle is shifted by the slot's offset: a slot moving from x=40 to x=64 moves a hosted
    // window from x=42 to x=66. Children that do not overlap the old rectangle stay put.
    void moveEvent(QMoveEvent*) override {
        const QRect now = geometry();
        for (QWidget* child : m_bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child != this && ui::WindowOfWidget(child) != nullptr &&
                child->geometry().intersects(m_last)) {
                child->move(child->pos() + now.topLeft() - m_last.topLeft());
            }
        }
        m_last = now;
    }

private:
    QWidget* m_bar;
    QRect m_last;
};

// The status bar's prompt of a button ends when the mouse leaves the bar.
class FlyByEnd : public QObject {
public:
    // Keeps the bar's handle and looks the bar up again on each event.
    FlyByEnd(HWND bar, QObject* parent) : QObject(parent), m_bar(bar) {}

protected:
    // Returning false lets every event, Leave included, still reach the bar.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Leave) {
            auto* toolBar = dynamic_cast<CControlBar*>(CWnd::FromHandle(m_bar));
            if (CFrameWnd* frame = toolBar != nullptr ? toolBar->GetDockingFrame() : nullptr) {
                frame->SetMessageText(AFX_IDS_IDLEMESSAGE);
            }
        }
        return false;
    }

private:
    HWND m_bar;
};

} // namespace

// The bar's own record of its buttons; the QActions are rebuilt from it, so enabled and checked
// states survive a rebuild.
struct CToolBar::Impl {
    struct Button {
        UINT id = 0;
        UINT style = TBBS_BUTTON;
        // -1 means no icon: IconOf gives an empty one for it.
        int image = -1; // the separator's width for a separator
        bool enabled = true;
        bool checked = false;
        // Set by RebuildButtons and replaced on each rebuild.
        QAction* action = nullptr;
    };
    std::vector<Button> buttons;
    // Image i occupies the columns from i times the image width.
    QImage strip; // the button images side by side
    QSize imageSize{16, 15};
    int imageCount = 0;

    // With 16x15 images, image 3 is the 16x15 block at x=48; an index outside 0..imageCount-1
    // gives an empty icon.
    QIcon IconOf(int image) const {
        if (image < 0 || image >= imageCount) {
            return QIcon();
        }
        return QIcon(QPixmap::fromImage(
            strip.copy(image * imageSize.width(), 0, imageSize.width(), imageSize.height())));
    }
};

namespace {

// A toolbar button's state through the command route.
class CToolCmdUI : public CCmdUI {
public:
    // OnUpdateCmdUI sets m_nIndex before each DoUpdate.
    explicit CToolCmdUI(CToolBar* bar) : m_pBar(bar) {}

protected:
    // Enabling keeps the button's check, and ApplyCheck keeps its enabled state, so each call
    // changes only one of the two.
    void ApplyEnable(BOOL bOn) override {
        m_pBar->SetButtonState(static_cast<int>(m_nIndex), bOn,
                               m_pBar->IsButtonChecked(static_cast<int>(m_nIndex)));
    }
    void ApplyCheck(int nCheck) override {
        m_pBar->SetButtonState(static_cast<int>(m_nIndex),
                               m_pBar->IsButtonEnabled(static_cast<int>(m_nIndex)), nCheck);
    }

private:
    CToolBar* m_pBar;
};

// Wraps the bitmap's pixels as 32-bit RGB without copying, flips bottom-up rows, and copies so the
// result owns its pixels after the bitmap goes at return; a null image when loading fails.
QImage ImageOfBitmap(UINT nIDBitmap) {
    CBitmap bitmap;
    if (!LoadBitmapResource(bitmap, nIDBitmap, LR_LOADMAP3DCOLORS) || !bitmap.m_pixels) {
        return QImage();
    }
    const BitmapPixels& pixels = *bitmap.m_pixels;
    const QImage image(pixels.memory.data(), pixels.width, pixels.height, pixels.stride,
                       QImage::Format_RGB32);
    return (pixels.bottomUp ? image.mirrored() : image).copy();
}

} // namespace

CToolBar::CToolBar() : m_pToolBar(std::make_unique<Impl>()) {}

CToolBar::~CToolBar() = default;

// The control style is not used.
BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD, DWORD dwStyle, UINT nID) {
    if (!CreateBar(ui::WidgetClass::ToolBar, pParentWnd, dwStyle, nID)) {
        return FALSE;
    }
    if (auto* bar = qobject_cast<QToolBar*>(ui::WidgetOf(this))) {
        bar->setObjectName(QString("ToolBar%1").arg(nID)); // names it in the saved bar state
        bar->setIconSize(m_pToolBar->imageSize);
        if (dwStyle & CBRS_FLYBY) {
            // The filter is a child of the bar, so it goes with it.
            bar->installEventFilter(new FlyByEnd(m_hWnd, bar));
        }
    }
    return TRUE;
}

// FALSE when the template does not load (nothing changes) or its bitmap does not; otherwise the
// buttons, images and their size are all the template's.
BOOL CToolBar::LoadToolBar(UINT nIDResource) {
    ToolBarTemplate toolBar;
    std::string error;
    if (!LoadToolBarTemplate(nullptr, nIDResource, toolBar, error)) {
        return FALSE;
    }
    Impl& impl = *m_pToolBar;
    impl.strip = ImageOfBitmap(toolBar.bitmapId);
    if (impl.strip.isNull()) {
        return FALSE;
    }
    impl.imageSize = QSize(toolBar.buttonWidth, toolBar.buttonHeight);
    // A strip 160 wide with 16-wide images gives 10 images; a partial image at the end is dropped.
    impl.imageCount = impl.strip.width() / toolBar.buttonWidth;
    impl.buttons.clear();
    // Images are numbered over the commands that are not separators: commands {A, 0, B} give A
    // image 0, a plain separator of width 0, and B image 1.
    int image = 0;
    for (UINT command : toolBar.commands) {
        Impl::Button button;
        button.id = command;
        if (command == 0) {
            button.style = TBBS_SEPARATOR;
            button.image = 0;
        } else {
            button.image = image++;
        }
        impl.buttons.push_back(button);
    }
    if (auto* bar = qobject_cast<QToolBar*>(ui::WidgetOf(this))) {
        bar->setIconSize(impl.imageSize);
    }
    RebuildButtons();
    return TRUE;
}

// The bitmap must be as high as the images and at least one image wide. The old images are copied
// into a new strip and the new ones after them: with 10 images 16 wide, a 48-wide bitmap adds
// images 10 to 12 and returns 10. The bar is not rebuilt.
int CToolBar::AddBitmap(UINT nIDBitmap) {
    Impl& impl = *m_pToolBar;
    const QImage added = ImageOfBitmap(nIDBitmap);
    if (added.isNull() || added.height() != impl.imageSize.height() ||
        added.width() < impl.imageSize.width()) {
        return -1;
    }
    const int first = impl.imageCount;
    const int count = added.width() / impl.imageSize.width();
    QImage strip(impl.imageSize.width() * (first + count), impl.imageSize.height(),
                 QImage::Format_RGB32);
    strip.fill(Qt::black);
    for (int x = 0; x < first * impl.imageSize.width(); ++x) {
        for (int y = 0; y < impl.imageSize.height(); ++y) {
            strip.setPixel(x, y, impl.strip.pixel(x, y));
        }
    }
    for (int x = 0; x < count * impl.imageSize.width(); ++x) {
        for (int y = 0; y < impl.imageSize.height(); ++y) {
            strip.setPixel(first * impl.imageSize.width() + x, y, added.pixel(x, y));
        }
    }
    impl.strip = strip;
    impl.imageCount = first + count;
    return first;
}

int CToolBar::GetCount() const {
    return static_cast<int>(m_pToolBar->buttons.size());
}

// The first button with that id, -1 when none has it.
int CToolBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_pToolBar->buttons[i].id == nIDFind) {
            return i;
        }
    }
    return -1;
}

UINT CToolBar::GetItemID(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_pToolBar->buttons[nIndex].id : 0;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    auto* bar = qobject_cast<QToolBar*>(ui::WidgetOf(this));
    if (bar == nullptr || nIndex < 0 || nIndex >= GetCount()) {
        return;
    }
    if (bar->layout() != nullptr) {
        // Lays out pending changes first, so the button's geometry is current.
        bar->layout()->activate();
    }
    QWidget* widget = bar->widgetForAction(m_pToolBar->buttons[nIndex].action);
    if (widget != nullptr) {
        const QRect r = widget->geometry();
        *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
    }
}

// An index out of range gives all zeros.
void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    if (nIndex < 0 || nIndex >= GetCount()) {
        nID = nStyle = 0;
        iImage = 0;
        return;
    }
    const Impl::Button& button = m_pToolBar->buttons[nIndex];
    nID = button.id;
    nStyle = button.style;
    iImage = button.image;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    if (nIndex < 0 || nIndex >= GetCount()) {
        return;
    }
    Impl::Button& button = m_pToolBar->buttons[nIndex];
    button.id = nID;
    button.style = nStyle;
    button.image = iImage;
    // All actions are rebuilt, so a changed style or separator width takes effect at once.
    RebuildButtons();
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() ? m_pToolBar->buttons[nIndex].style : 0;
}

BOOL CToolBar::IsButtonEnabled(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() && m_pToolBar->buttons[nIndex].enabled;
}

BOOL CToolBar::IsButtonChecked(int nIndex) const {
    return nIndex >= 0 && nIndex < GetCount() && m_pToolBar->buttons[nIndex].checked;
}

// The record changes even for a separator or a button with no action yet; the action is touched
// only where it differs. A check makes the action checkable, and nothing here makes it uncheckable
// again.
void CToolBar::SetButtonState(int nIndex, BOOL bEnabled, int nCheck) {
    if (nIndex < 0 || nIndex >= GetCount()) {
        return;
    }
    Impl::Button& button = m_pToolBar->buttons[nIndex];
    button.enabled = bEnabled != FALSE;
    button.checked = nCheck != 0;
    if (QAction* action = button.action; action != nullptr && !(button.style & TBBS_SEPARATOR)) {
        if (action->isEnabled() != button.enabled) {
            action->setEnabled(button.enabled);
        }
        if (button.checked && !action->isCheckable()) {
            action->setCheckable(true);
        }
        if (action->isChecked() != button.checked) {
            action->setChecked(button.checked);
        }
    }
}

// Separators are skipped; m_nIndexMax is the full button count.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state(this);
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (int i = 0; i < GetCount(); ++i) {
        const Impl::Button& button = m_pToolBar->buttons[i];
        if (button.style & TBBS_SEPARATOR) {
            continue;
        }
        state.m_nIndex = static_cast<UINT>(i);
        state.m_nID = button.id;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
}

void CToolBar::RebuildButtons() {
    auto* bar = qobject_cast<QToolBar*>(ui::WidgetOf(this));
    if (bar == nullptr) {
        return;
    }
    Impl& impl = *m_pToolBar;
    // deleteLater frees the old actions only when control returns to the event loop.
    for (QAction* old : bar->actions()) {
        bar->removeAction(old);
        old->deleteLater();
    }
    // A slot is as high as the tallest window it may host.
    int slotHeight = impl.imageSize.height() + 7;
    // The slot height grows to the tallest window already hosted by the bar.
    for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (ui::WindowOfWidget(child) != nullptr) {
            slotHeight = std::max(slotHeight, child->height());
        }
    }
    const HWND self = m_hWnd;
    const bool tips = (GetBarStyle() & CBRS_TOOLTIPS) != 0;
    const bool flyBy = (GetBarStyle() & CBRS_FLYBY) != 0;
    for (Impl::Button& button : impl.buttons) {
        if (button.style & TBBS_SEPARATOR) {
            // A separator with a width and a nonzero id hosts a child window; any other is a plain
            // separator.
            if (button.image > 0 && button.id != 0) {
                button.action = bar->addWidget(new HostSlot(button.image, slotHeight, bar));
            } else {
                button.action = bar->addSeparator();
            }
            continue;
        }
        // Icon only: the action has no text.
        QAction* action = bar->addAction(impl.IconOf(button.image), QString());
        const UINT id = button.id;
        if (tips) {
            action->setToolTip(
                QString::fromUtf8(static_cast<LPCTSTR>(PartOfCommandString(id, true))));
        }
        action->setEnabled(button.enabled);
        // Checkable when the style is TBBS_CHECKBOX or the button is checked now.
        action->setCheckable(button.checked || (button.style & TBBS_CHECKBOX));
        action->setChecked(button.checked);
        // The handler captures the handle and id, not the index, and looks the button up on each
        // click.
        QObject::connect(action, &QAction::triggered, bar, [self, id, action](bool) {
            // The bar shows the state the command route gives, not the click's.
            CWnd* wnd = CWnd::FromHandle(self);
            auto* toolBar = dynamic_cast<CToolBar*>(wnd);
            if (toolBar == nullptr) {
                return;
            }
            const int index = toolBar->CommandToIndex(id);
            // The click has already toggled the action: it gets back the recorded check until the
            // command route sets a new one.
            action->setChecked(toolBar->IsButtonChecked(index));
            if (CFrameWnd* frame = toolBar->GetDockingFrame()) {
                frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
            }
        });
        // The mouse over a button is over the bar: the bar shapes the cursor
        // (the buttons show the bar's).
        QObject::connect(action, &QAction::hovered, bar, [self] {
            // The bar becomes the cursor's target, then is asked for its cursor as for a move over
            // its client area.
            ui::GuiState().cursorTarget = self;
            ::SendMessage(self, WM_SETCURSOR, reinterpret_cast<WPARAM>(self),
                          MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        });
        if (flyBy) {
            // With CBRS_FLYBY the frame shows the command's prompt while the mouse rests on the
            // button; FlyByEnd restores the idle text.
            QObject::connect(action, &QAction::hovered, bar, [self, id] {
                auto* toolBar = dynamic_cast<CToolBar*>(CWnd::FromHandle(self));
                if (CFrameWnd* frame = toolBar != nullptr ? toolBar->GetDockingFrame() : nullptr) {
                    frame->SetMessageText(id);
                }
            });
        }
        button.action = action;
    }
}
