// Reporting of a caught exception in the meshing library: the framework's
// message for it in one message box (nothing for a cancel). Nothing may leave
// the library's exports, so these catch everything.
#pragma once

#include <utility>

// Reports the exception being handled; call only inside a catch block.
// Framework exceptions are deleted.
void ReportCurrentException() noexcept;

// Runs the body of an export: its result, or 0 after any exception, which is
// reported and never passed on.
template <typename Body> int RunExportBody(Body&& body) noexcept {
    try {
        return std::forward<Body>(body)();
    } catch (...) {
        ReportCurrentException();
        return 0;
    }
}
