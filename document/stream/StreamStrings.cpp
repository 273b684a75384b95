/*
 * Turns a message id of the stream readers into its text: LoadStreamString asks the string
 * resources first and falls back on the English table in EnglishText only when that load fails.
 */
#include "document/stream/StreamStrings.h"

namespace {

const char* EnglishText(UINT nID) {
    switch (nID) {
    case IDS_OLD_VERSION_FILE:
        return "This file was saved using an older version of Skavo.\nColor information is lost.";
    case IDS_NO_SCAN_DATA:
        return "This is a VEK file containing no scanning data, and cannot be imported.";
    case IDS_FILE_ENDED_EARLY:
        return "The file ends early; it may have been cut off, for example by an interrupted "
               "scan.\nAll complete scan lines in it were loaded. Save the document to keep them "
               "in a complete file.";
    case IDS_FILE_ENDED_IN_LINE:
        // %1 and %2 are positional inserts that the caller fills in, and both occurrences of %1
        // take the same insert.
        return "The file ends early; it may have been cut off, for example by an interrupted "
               "scan.\nThe last scan line of %1 was incomplete and was left out. Scan lines of "
               "%1 loaded: %2. Save the document to keep them in a complete file.";
    case IDS_FILE_HAS_NO_LINES:
        return "The file holds no complete scan line, so no points were loaded.\nA scan log "
               "holds none when its scan stopped before its first line was complete.";
    default:
        return "";
    }
}

} // namespace

CString LoadStreamString(UINT nID) {
    CString text;
    // LoadString fails when the id has no resource, as happens with no string tables loaded, and
    // only then is the English text used.
    if (!text.LoadString(nID))
        text = EnglishText(nID);
    return text;
}
