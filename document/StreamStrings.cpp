/*
 * Loads a stream message from the resources; when that fails it uses the built-in English text, or
 * an empty string for an ID without one.
 */
#include "document/StreamStrings.h"

namespace {

const char* EnglishText(UINT nID) {
    switch (nID) {
    case IDS_OLD_VERSION_FILE:
        return "This file was saved using an older version of Skavo.\nColor information is lost.";
    case IDS_NO_SCAN_DATA:
        return "This is a VEK file containing no scanning data, and cannot be imported.";
    default:
        return "";
    }
}

} // namespace

CString LoadStreamString(UINT nID) {
    CString text;
    if (!text.LoadString(nID))
        text = EnglishText(nID);
    return text;
}
