// The pointer walked over the items of open menus as a user's moves it, with
// the status bar's text read after each move: the tests of the prompts the
// frame shows for the item under the pointer.
#pragma once

#include "platform/core/Types.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace menu_walk {

// Finds an item of an open menu. A pop-up's items are made anew each time it
// opens, so a step names its item by what it is.
using ItemOf = std::function<QAction*(QMenu*)>;

// The item of the menu giving the command.
inline QAction* CommandItem(QMenu* menu, UINT id) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator() && action->menu<QMenu*>() == nullptr &&
            action->data().toUInt() == id) {
            return action;
        }
    }
    return nullptr;
}
inline ItemOf ByCommand(UINT id) {
    return [id](QMenu* menu) { return CommandItem(menu, id); };
}

// The menu's first entry that opens a sub-menu (File's Export).
inline QAction* SubMenuEntry(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (action->menu<QMenu*>() != nullptr) {
            return action;
        }
    }
    return nullptr;
}
inline ItemOf BySubMenu() {
    return SubMenuEntry;
}

// No item: the step moves the pointer off every open menu, below the menu
// it names, the last one opened; that menu then highlights no item.
inline ItemOf OffTheMenus() {
    return nullptr;
}

// The pointer onto an item of a menu, or off the menus; the item's state and
// the status bar's text then.
struct PointerStep {
    QMenu* menu;
    ItemOf item;
    bool enabled;
    std::string prompt;
};

// A point on the screen below every open menu, level with the menu's left.
inline QPoint BelowTheOpenMenus(QMenu* menu) {
    int bottom = menu->geometry().bottom();
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMenu*>(widget) != nullptr && widget->isVisible()) {
            bottom = std::max(bottom, widget->geometry().bottom());
        }
    }
    return QPoint(menu->geometry().left() + 10, bottom + 40);
}

// Moves the pointer off the menus from where it is, as a user's leaves them.
inline void MoveOffTheMenus(QMenu* menu) {
    QTest::mouseMove(menu, menu->mapFromGlobal(BelowTheOpenMenus(menu)));
    QApplication::processEvents();
}

// Moves the pointer onto each step's item in turn, a sub-menu's item once
// the sub-menu has opened from its entry (the step before), or off the
// menus, and expects the item's state and the prompt that text() reads.
inline void WalkThePointer(const std::vector<PointerStep>& steps,
                           const std::function<std::string()>& text) {
    for (size_t i = 0; i < steps.size(); ++i) {
        const PointerStep& step = steps[i];
        SCOPED_TRACE("step " + std::to_string(i) + ": " + step.prompt);
        if (!step.item) {
            MoveOffTheMenus(step.menu);
            EXPECT_EQ(step.menu->activeAction(), nullptr) << "an item stays highlighted";
            EXPECT_EQ(text(), step.prompt);
            continue;
        }
        if (!step.menu->isVisible()) {
            // The pointer rests on the entry a moment: the sub-menu opens.
            auto* opener = qobject_cast<QMenu*>(step.menu->parentWidget());
            ASSERT_NE(opener, nullptr);
            ASSERT_EQ(opener->activeAction(), step.menu->menuAction());
            opener->setActiveAction(step.menu->menuAction());
            ASSERT_TRUE(QTest::qWaitForWindowExposed(step.menu));
        }
        QAction* item = step.item(step.menu);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->isEnabled(), step.enabled);
        // From a pixel beside the item's middle: the pointer may rest on
        // the middle already (the pop-up opened under it), and a move to
        // where it is is none.
        const QPoint middle = step.menu->actionGeometry(item).center();
        QTest::mouseMove(step.menu, middle + QPoint(1, 1));
        QTest::mouseMove(step.menu, middle);
        QApplication::processEvents();
        EXPECT_EQ(text(), step.prompt);
    }
}

} // namespace menu_walk
