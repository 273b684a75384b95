// The pop-up help of the family-QRN scan-area dialogs: the help source of
// both dialogs (the topics file beside the library) and the topic that
// marks a control without help in their tables.
#pragma once

#include "platform/core/Types.h"

constexpr DWORD NO_TOPIC = static_cast<DWORD>(-1);

// "<library folder>/QRNDrv.chm::/qrndrv_popup.txt" into path (MAX_PATH).
void FormatPopupHelpPath(char* path);
