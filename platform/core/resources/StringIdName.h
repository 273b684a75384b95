// A string id with the name the code knows it by, as the generated headers of
// each module's string ids list them (cmake/SkavoStringIds.cmake).
#pragma once

#include "platform/core/Types.h"

struct CStringIdName {
    UINT id;
    LPCSTR name;
};
