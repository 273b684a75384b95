// The messages a document shows when a file it opens holds less than a whole
// stream, as the English string table words them.
#pragma once

#include <cstddef>
#include <string>

// Cut short; every complete scan line in it was loaded.
inline const char* const ENDED_EARLY =
    "The file ends early; it may have been cut off, for example by an interrupted scan.\nAll "
    "complete scan lines in it were loaded. Save the document to keep them in a complete file.";

// Cut short inside a scan line of the object, which kept its lines before it.
inline std::string LineLeftOut(const std::string& object, size_t linesKept) {
    return "The file ends early; it may have been cut off, for example by an interrupted "
           "scan.\nThe last scan line of " +
           object + " was incomplete and was left out. Scan lines of " + object +
           " loaded: " + std::to_string(linesKept) +
           ". Save the document to keep them in a complete file.";
}

// Not one whole scan line in it.
inline const char* const NO_SCAN_LINES =
    "The file holds no complete scan line, so no points were loaded.\nA scan log holds none "
    "when its scan stopped before its first line was complete.";
