// The firmware-model check before a rescan.
#include "app/rescan/RescanScannerCheck.h"

#include "model/scan/ScanDriverIf.h"
#include "platform/core/MessageBox.h"
#include "platform/core/strings/String.h"
#include "stringids/SkavoStringIds.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

// The timeout for each of the two firmware queries below, in milliseconds.
constexpr int FIRMWARE_TIMEOUT_MS = 2000;

} // namespace

UINT RescanScannerProblem(IScanDriverIf& driver, const char* pszMachineName) {
    // The first call, with a null buffer and size 0, yields the text's length; zero or less means
    // no answer.
    const int length = driver.GetFirmVersion(nullptr, 0, FIRMWARE_TIMEOUT_MS);
    if (length <= 0) {
        return IDS_CANNOT_COMMUNICATE;
    }
    // The extra zeroed byte keeps the text terminated for strchr and strcmp even when the driver
    // fills all length bytes.
    std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
    if (driver.GetFirmVersion(text.data(), length, FIRMWARE_TIMEOUT_MS) <= 0) {
        return IDS_CANNOT_COMMUNICATE;
    }
    // The model is everything after the first blank and must match pszMachineName exactly, case
    // included.
    const char* blank = std::strchr(text.data(), ' ');
    if (blank == nullptr) {
        return IDS_CANNOT_COMMUNICATE;
    }
    if (std::strcmp(blank + 1, pszMachineName) != 0) {
        return IDS_OTHER_SCANNER_MODEL;
    }
    return 0;
}

BOOL CheckRescanScanner(IScanDriverIf& driver, const char* pszMachineName) {
    const UINT problem = RescanScannerProblem(driver, pszMachineName);
    if (problem == 0) {
        return TRUE;
    }
    // A communication failure gets the stop icon, and a model mismatch gets the exclamation icon.
    const UINT icon = problem == IDS_CANNOT_COMMUNICATE ? MB_ICONSTOP : MB_ICONEXCLAMATION;
    AfxMessageBox(LoadStringResource(problem), MB_OK | icon);
    return FALSE;
}
