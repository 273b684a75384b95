// Opaque window handle: what a window is to code that only passes it on
// (message-box owners, message targets). The windowing layer gives it meaning.
#pragma once

struct HWND__;
using HWND = HWND__*;
