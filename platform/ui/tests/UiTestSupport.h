// Shared set-up of the windowing tests: the Qt application, dialogs from
// templates written in the test, and input delivered as Qt delivers it.
#pragma once

#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/Dialog.h"
#include "platform/ui/dialogs/DialogTemplate.h"

#include <gtest/gtest.h>

#include <string>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureQtApplication(); }
};

// A template given as text (failing the test when malformed).
inline DialogTemplate ParsedTemplate(const char* text) {
    DialogTemplate parsed;
    std::string error;
    EXPECT_TRUE(ParseDialogTemplate(text, parsed, error)) << error;
    return parsed;
}

#include <functional>

class QMessageBox;
class QPoint;
class QWidget;

// A left click at pos of window, on the widget Qt finds there (the topmost
// child that takes the mouse), as a user's click arrives.
void ClickAt(QWidget* window, const QPoint& pos);

// Once a message box shows, look(box) runs and the button it returns (a
// QMessageBox::StandardButton) is clicked. The box is looked for every few
// milliseconds by a timer of the GUI thread, so the caller runs the box.
void AnswerNextMessageBox(std::function<int(QMessageBox& box)> look);
