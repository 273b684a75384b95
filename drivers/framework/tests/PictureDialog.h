// The dialog of the view-screen tests: modeless, off-screen, with nothing
// but the picture control (1086) the view is drawn on.
#pragma once

#include "platform/ui/QtApplication.h"
#include "platform/ui/dialogs/Dialog.h"

#include <gtest/gtest.h>

#include <string>

constexpr int kPictureControl = 1086;

inline void CreatePictureDialog(CDialog& dialog) {
    ui::EnsureQtApplication();
    DialogTemplate t;
    std::string error;
    ASSERT_TRUE(ParseDialogTemplate("dialog 0 0 300 200\n"
                                    "control static 1086 10 10 220 150 "
                                    "WS_CHILD|WS_VISIBLE|SS_BLACKFRAME\n",
                                    t, error))
        << error;
    dialog.SetTemplate(t);
    ASSERT_TRUE(dialog.Create(0));
}
