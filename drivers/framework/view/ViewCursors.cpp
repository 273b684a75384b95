// Loads the views' cursors from the library's resources.
#include "drivers/framework/view/ViewCursors.h"

#include "platform/ui/gdi/Cursor.h"

HCURSOR LoadViewCursor(UINT resourceId, int standardId) {
    const HCURSOR cursor = LoadCursor(resourceId);
    return cursor != nullptr ? cursor : LoadStandardCursor(standardId);
}
