// Raised at a cancel point when the user cancelled the meshing. Reporting it
// shows nothing, so the handlers that report every caught exception end a
// cancelled command silently.
#pragma once

#include "platform/core/Exceptions.h"

class CProgressException : public CException {
public:
    using CException::CException;
    int ReportError(UINT type = MB_OK, UINT messageId = 0) override;
};
