// CLinkAppInfo: where the three sibling programs of the company are installed
// and whether their versions are recent enough for the File menu's commands.
// Each program names its folder in the registry stand-in under
// "Software\Mestiv VZ Corporation\<program>\Folder", value "Path".
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

enum LINK_APP {
    LINK_APP_FRAVEN_PLAYER = 0,
    LINK_APP_MESH_TAILOR = 1,
    LINK_APP_RELIEF_CARVER = 2,
    LINK_APP_COUNT = 3,
};

class CLinkAppInfo {
public:
    // All paths empty, all flags 1.
    CLinkAppInfo();

    // Looks the three programs up, in the order FRAVEN Player, Mesh Tailor,
    // Relief Carver. A program found sets its path and, when its file has a
    // version record, its flag from the version; otherwise both stay.
    void Lookup();

    CString m_strPath[LINK_APP_COUNT];
    // FRAVEN Player: 1 for a version that takes the newer hand-over format;
    // the other two: 1 when the version is enough to run the command.
    int m_bVersionOK[LINK_APP_COUNT];
};

// The record the application looked up at start-up, for the commands that
// start a sibling program; a record with no program found until one is
// installed (NULL: back to that).
const CLinkAppInfo& GetInstalledLinkApps();
void InstallLinkApps(const CLinkAppInfo* pInfo);
