// The message boxes of a fuzz target: each answers at once with OK and shows
// nothing, so that a reader that reports a refused input goes on at once.
#pragma once

#include "platform/core/MessageBox.h"

// Installs the silent service for the rest of the process; later calls do
// nothing.
inline void SilenceMessageBoxes() {
    class CSilentMessageBox : public IMessageBoxService {
    public:
        int Show(HWND, const CString&, const CString&, UINT, UINT) override { return IDOK; }
    };
    static CSilentMessageBox silent;
    static IMessageBoxService* const previous = IMessageBoxService::Install(&silent);
    (void)previous;
}
