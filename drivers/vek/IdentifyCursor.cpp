// Loads the cursor of the identify handles from the library's resources.
#include "drivers/vek/IdentifyCursor.h"

#include "drivers/framework/view/ViewCursors.h"
#include "platform/ui/gdi/Cursor.h"

HCURSOR LoadIdentifyCursor() {
    return LoadViewCursor(IDC_VEK_IDENTIFY, IDC_HAND);
}
