#include "meshlib/pipeline/ExceptionReport.h"

#include "platform/core/Exceptions.h"

#include <new>

void ReportCurrentException() noexcept {
    constexpr UINT kType = MB_OK | MB_ICONEXCLAMATION;
    try {
        try {
            throw;
        } catch (CException* e) {
            e->ReportError(kType); // a cancel shows nothing
            e->Delete();
        } catch (const std::bad_alloc&) {
            CMemoryException outOfMemory(FALSE);
            outOfMemory.ReportError(kType);
        } catch (...) {
            CException unknown(FALSE);
            unknown.ReportError(kType);
        }
    } catch (...) {
        // Showing the message failed as well: nothing more can be done here.
    }
}
