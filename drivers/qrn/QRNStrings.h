// Ids of the family-QRN library's own texts (resources/QRNDrv/strings).
#pragma once

#include "platform/core/Types.h"

// "%1 min.": the estimated scan time in minutes.
constexpr UINT IDS_QRN_MINUTES = 104;
// "Scanning": the caption of the preview's progress dialog.
constexpr UINT IDS_QRN_SCANNING = 105;
// "QRN-0": the model of the built-in simulated machine.
constexpr UINT IDS_QRN_SIMULATED_MODEL = 106;
// "Communication Error.\nTry again?" (Yes/No).
constexpr UINT IDS_QRN_COMM_ERROR = 203;
// "Reset the scanner."
constexpr UINT IDS_QRN_RESET_SCANNER = 205;
// "Scanning was interrupted."
constexpr UINT IDS_QRN_SCAN_INTERRUPTED = 206;
// The A/C-axis motors are busy, so the scan is not started: the same
// Japanese text in every language.
constexpr UINT IDS_QRN_AC_UNIT_BUSY = 207;
