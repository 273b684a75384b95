#include "platform/ui/qt/MenuWidgets.h"

#include "platform/ui/controls/Controls.h"
#include "platform/ui/frames/FrameMessages.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/qt/MenuModel.h"
#include "platform/ui/windows/Wnd.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWidgetAction>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

namespace {

// An owner-drawn item: its size comes from WM_MEASUREITEM, its picture from
// WM_DRAWITEM on a memory DC, both answered by the owner.
class OwnerDrawItemWidget : public QWidget {
public:
    OwnerDrawItemWidget(const MenuItemData& item, HWND owner, QAction* action, QWidget* parent)
        : QWidget(parent), m_id(item.id), m_data(item.itemData), m_owner(owner), m_action(action) {
        MEASUREITEMSTRUCT measure{ODT_MENU, 0, m_id, 0, 0, m_data};
        ::SendMessage(m_owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
        m_size = QSize(static_cast<int>(measure.itemWidth), static_cast<int>(measure.itemHeight));
        setMouseTracking(true);
    }
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent*) override {
        const int width = std::max(1, this->width());
        const int height = std::max(1, this->height());
        CDC dc;
        CBitmap bitmap;
        if (!dc.CreateCompatibleDC(nullptr) || !bitmap.CreateCompatibleBitmap(&dc, width, height)) {
            return;
        }
        CBitmap* old = dc.SelectObject(&bitmap);
        const bool selected = m_action->isEnabled() && underMouse();
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = m_id;
        draw.itemAction = ODA_DRAWENTIRE;
        draw.itemState = (selected ? ODS_SELECTED : 0) | (m_action->isEnabled() ? 0 : ODS_DISABLED);
        draw.pDC = &dc;
        draw.rcItem = RECT{0, 0, width, height};
        draw.itemData = m_data;
        ::SendMessage(m_owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
        dc.SelectObject(old);
        const BitmapPixels& pixels = *bitmap.m_pixels;
        const QImage image(pixels.memory.data(), pixels.width, pixels.height, pixels.stride,
                           QImage::Format_RGB32);
        QPainter painter(this);
        painter.drawImage(0, 0, pixels.bottomUp ? image.mirrored() : image);
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }
    void mouseReleaseEvent(QMouseEvent*) override {
        if (m_action->isEnabled()) {
            m_action->trigger();
        }
    }

private:
    UINT m_id;
    ULONG_PTR m_data;
    HWND m_owner;
    QAction* m_action;
    QSize m_size;
};

QString TextOf(const MenuItemData& item) {
    return QString::fromUtf8(item.text.c_str());
}

bool Enabled(UINT flags) {
    return (flags & (MF_GRAYED | MF_DISABLED)) == 0;
}

// Commands of a tracked pop-up with TPM_RETURNCMD are returned, not posted.
void WireItem(QAction* action, UINT id, HWND owner, bool post) {
    action->setData(static_cast<uint>(id));
    if (post) {
        QObject::connect(action, &QAction::triggered, action, [owner, id] {
            ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
        });
    }
}

// Tells the owner which item of the menu the user is on (WM_MENUSELECT with
// the item's id and state; a pop-up entry by its position with MF_POPUP, a
// separator with MF_SEPARATOR), once each time the item changes. A menu makes
// only enabled items its active one, which keyboard moves and the pointer do
// alike; the pointer's moves are followed as well, so that a disabled item
// reports itself too and the owner never keeps the text of an item left.
// What the owner was told last is kept once for a menu and the sub-menus
// opened from it: the pointer going back from a sub-menu onto the entry
// that opened it, or from there onto the item of the sub-menu it was on
// before, is a change of item too. When the pointer leaves the menu and no
// item of it stays highlighted, the owner is told that none is
// (WM_MENUSELECT with item 0 and no flags).
class MenuSelectReporter : public QObject {
public:
    MenuSelectReporter(QMenu* menu, HWND owner) : QObject(menu), m_menu(menu), m_owner(owner) {
        menu->installEventFilter(this);
        QObject::connect(menu, &QMenu::hovered, this, [this](QAction* action) { Report(action); });
        QObject::connect(menu, &QMenu::aboutToShow, this, [this] {
            m_last = nullptr;
            m_told = nullptr;
        });
    }

    // The reporter of the menu, if it has one.
    static MenuSelectReporter* Of(QObject* menu) {
        for (QObject* child : menu->children()) {
            if (auto* reporter = dynamic_cast<MenuSelectReporter*>(child)) {
                return reporter;
            }
        }
        return nullptr;
    }

    // The menu has handled a move of the pointer to pos, or the pointer's
    // leaving it (no pos): when no item is under the pointer and none is
    // highlighted (the menu takes the highlight off an item the pointer
    // leaves, unless the item's sub-menu is open), the user is on none.
    void PointerMoved(const std::optional<QPoint>& pos) {
        if (m_last == nullptr || m_menu->activeAction() != nullptr ||
            (pos.has_value() && m_menu->actionAt(*pos) != nullptr)) {
            return;
        }
        m_last = nullptr;
        First()->m_told = nullptr;
        ::SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0), 0);
    }

    // Tells the owner once more which item of the menu the user is on: a
    // sub-menu of it has closed while it stays open, and the owner shows the
    // menu's item again rather than the closed sub-menu's or none.
    void ReportAgain() {
        if (m_last != nullptr) {
            Send(m_last);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_menu && event->type() == QEvent::MouseMove) {
            Report(m_menu->actionAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
        }
        return false;
    }

private:
    // The reporter of the menu the open sub-menus started from (the menu
    // bar's pop-up, or a tracked one), which keeps what the owner was told.
    MenuSelectReporter* First() {
        QWidget* menu = m_menu;
        while (qobject_cast<QMenu*>(menu->parentWidget()) != nullptr) {
            menu = menu->parentWidget();
        }
        MenuSelectReporter* first = Of(menu);
        return first != nullptr ? first : this;
    }

    void Report(QAction* action) {
        if (action == nullptr) {
            return;
        }
        m_last = action;
        if (action != First()->m_told) {
            Send(action);
        }
    }

    void Send(QAction* action) {
        First()->m_told = action;
        UINT flags = action->isEnabled() ? 0 : MF_GRAYED;
        UINT id = 0;
        if (action->isSeparator()) {
            flags |= MF_SEPARATOR;
        } else if (action->menu<QMenu*>() != nullptr) {
            flags |= MF_POPUP;
            id = static_cast<UINT>(m_menu->actions().indexOf(action));
        } else {
            id = action->data().toUInt();
        }
        ::SendMessage(m_owner, WM_MENUSELECT,
                      MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(flags)), 0);
    }

    QMenu* m_menu;
    HWND m_owner;
    QPointer<QAction> m_last; // the item of this menu the user is on
    QPointer<QAction> m_told; // the item the owner was told of last (first menu only)
};

// A pop-up that lets its reporter look at the highlight after each move of
// the pointer over it and when the pointer leaves it.
class ReportingMenu : public QMenu {
public:
    using QMenu::QMenu;

protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        QMenu::mouseMoveEvent(event);
        if (MenuSelectReporter* reporter = MenuSelectReporter::Of(this)) {
            reporter->PointerMoved(event->position().toPoint());
        }
    }
    void leaveEvent(QEvent* event) override {
        QMenu::leaveEvent(event);
        if (MenuSelectReporter* reporter = MenuSelectReporter::Of(this)) {
            reporter->PointerMoved(std::nullopt);
        }
    }
};

QMenu* CreatePopup(HMENU hMenu, int index, HWND owner, bool post, QWidget* parent);

void FillPopup(QMenu* menu, HMENU hMenu, HWND owner, bool post) {
    menu->clear();
    const MenuData* data = LookupMenu(hMenu);
    if (data == nullptr) {
        return;
    }
    // A copy: the owner's handlers may change the menu while items are made.
    const std::vector<MenuItemData> items = data->items;
    for (int index = 0; index < static_cast<int>(items.size()); ++index) {
        const MenuItemData& item = items[index];
        if (item.flags & MF_SEPARATOR) {
            menu->addSeparator();
        } else if (item.popup != nullptr) {
            QMenu* sub = CreatePopup(item.popup, index, owner, post, menu);
            sub->setTitle(TextOf(item));
            sub->menuAction()->setEnabled(Enabled(item.flags));
            menu->addMenu(sub);
        } else if (item.flags & MF_OWNERDRAW) {
            auto* action = new QWidgetAction(menu);
            action->setEnabled(Enabled(item.flags));
            action->setDefaultWidget(new OwnerDrawItemWidget(item, owner, action, menu));
            WireItem(action, item.id, owner, post);
            menu->addAction(action);
        } else {
            QAction* action = menu->addAction(TextOf(item));
            action->setEnabled(Enabled(item.flags));
            if (item.flags & MF_CHECKED) {
                action->setCheckable(true);
                action->setChecked(true);
            }
            WireItem(action, item.id, owner, post);
        }
    }
}

QMenu* CreatePopup(HMENU hMenu, int index, HWND owner, bool post, QWidget* parent) {
    auto* menu = new ReportingMenu(parent);
    new MenuSelectReporter(menu, owner);
    QObject::connect(menu, &QMenu::aboutToShow, menu, [menu, hMenu, index, owner, post] {
        ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(hMenu), index);
        FillPopup(menu, hMenu, owner, post);
    });
    QObject::connect(menu, &QMenu::aboutToHide, menu, [menu, owner] {
        // A sub-menu closing while the menu it opened from stays open (the
        // pointer went on to another item of that menu) leaves the menu
        // system open: only the last menu to close tells the owner so.
        auto* opener = qobject_cast<QMenu*>(menu->parentWidget());
        if (opener != nullptr && opener->isVisible()) {
            if (MenuSelectReporter* reporter = MenuSelectReporter::Of(opener)) {
                reporter->ReportAgain();
            }
            return;
        }
        ::SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    });
    return menu;
}

} // namespace

QMenu* CreatePopupWidget(HMENU hMenu, int index, HWND owner, QWidget* parent) {
    return CreatePopup(hMenu, index, owner, true, parent);
}

void SyncMenuBar(QMenuBar* bar, HMENU hMenu, HWND owner) {
    bar->clear();
    for (QMenu* old : bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
        old->deleteLater();
    }
    MenuData* data = LookupMenu(hMenu);
    if (data == nullptr) {
        return;
    }
    for (int index = 0; index < static_cast<int>(data->items.size()); ++index) {
        const MenuItemData& item = data->items[index];
        if (item.popup != nullptr) {
            QMenu* menu = CreatePopupWidget(item.popup, index, owner, bar);
            menu->setTitle(TextOf(item));
            menu->menuAction()->setEnabled(Enabled(item.flags));
            bar->addMenu(menu);
        } else if ((item.flags & MF_SEPARATOR) == 0) {
            QAction* action = bar->addAction(TextOf(item));
            action->setEnabled(Enabled(item.flags));
            const UINT id = item.id;
            QObject::connect(action, &QAction::triggered, bar, [owner, id] {
                ::PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
            });
        }
    }
}

} // namespace ui

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pOwner, LPCRECT) {
    if (ui::LookupMenu(m_hMenu) == nullptr || pOwner == nullptr) {
        return FALSE;
    }
    const bool returnCommand = (nFlags & TPM_RETURNCMD) != 0;
    std::unique_ptr<QMenu> menu(
        ui::CreatePopup(m_hMenu, 0, pOwner->m_hWnd, !returnCommand, nullptr));
    QAction* chosen = menu->exec(QPoint(x, y));
    if (returnCommand) {
        return chosen != nullptr ? static_cast<BOOL>(chosen->data().toUInt()) : 0;
    }
    return TRUE;
}
