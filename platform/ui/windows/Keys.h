// Virtual key codes carried by key messages: the same codes GetKeyState takes.
#pragma once

#include "platform/core/system/KeyState.h"
