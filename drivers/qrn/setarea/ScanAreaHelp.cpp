/*
 * Builds the pop-up help source path from the library folder, cut to MAX_PATH characters.
 */
#include "drivers/qrn/setarea/ScanAreaHelp.h"

#include "drivers/framework/ModuleFolder.h"

#include <cstdio>

void FormatPopupHelpPath(char* path) {
    std::snprintf(path, MAX_PATH, "%s/QRNDrv.chm::/qrndrv_popup.txt",
                  static_cast<LPCTSTR>(GetModuleFolder()));
}
