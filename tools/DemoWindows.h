// Small helpers of the demo programs: letting windows show for a while, and
// saving a picture of a window as "<folder>/<name>-<language>.png".
#pragma once

#include "platform/core/resources/Language.h"
#include "platform/core/threads/Event.h"
#include "platform/core/threads/Wait.h"
#include "platform/ui/windows/WindowImage.h"

#include <cstdio>
#include <string>

// Pumps the GUI's messages for the time given.
inline void PumpDemoMessages(DWORD milliseconds) {
    CEvent never;
    WaitPumpingMessages(never.m_hObject, milliseconds);
}

inline void SaveDemoPicture(const CWnd& wnd, const std::string& folder, const char* name) {
    const std::string path = folder + "/" + name + "-" + GetResourceLanguage() + ".png";
    const bool saved = SaveWindowImage(wnd, path.c_str());
    std::printf("%s %s\n", saved ? "saved" : "could not save", path.c_str());
}
