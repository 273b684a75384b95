// Shared set-up of the windowing tests: the Qt application and a hidden window.
#pragma once

#include "platform/ui/QtApplication.h"

#include <gtest/gtest.h>

class UiTest : public ::testing::Test {
protected:
    void SetUp() override { ui::EnsureQtApplication(); }
};
