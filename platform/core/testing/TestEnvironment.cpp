#include "platform/core/testing/TestEnvironment.h"

#include <cstdlib>
#include <cstring>
#include <string>

CTestEnvironmentDefaults::CTestEnvironmentDefaults(std::initializer_list<const char*> entries) {
    for (const char* entry : entries) {
        const char* equals = std::strchr(entry, '=');
        if (equals == nullptr || equals == entry) {
            continue;
        }
        const std::string name(entry, equals);
        setenv(name.c_str(), equals + 1, /*overwrite=*/0);
    }
}
