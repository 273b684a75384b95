// Loads the cursor of the identify handles from the library's resources.
#include "drivers/vek/IdentifyCursor.h"

#include "platform/ui/Cursor.h"

HCURSOR LoadIdentifyCursor() {
    const HCURSOR cursor = LoadCursor(IDC_VEK_IDENTIFY);
    return cursor != nullptr ? cursor : LoadStandardCursor(IDC_HAND);
}
