// Layer-internal: what an icon handle holds. Icons of resources and of the
// desktop live for the whole run; icons taken out of an image list belong to
// the caller, who frees them with DestroyIcon.
#pragma once

#include "platform/ui/windows/Handles.h"

#include <QImage>

struct HICON__ {
    QImage image; // premultiplied or plain ARGB
    bool callerOwned = false;
};
