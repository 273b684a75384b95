#include "drivers/framework/FirmVersion.h"

#include <cstdio>
#include <cstring>

CString CFirmVersion::Format() const {
    CString text;
    text.Format("V%d %s", nVersion, szModel);
    return text;
}

void ParseFirmVersion(const char* text, intptr_t user) {
    auto* record = reinterpret_cast<CFirmVersion*>(user);
    if (text == nullptr || record == nullptr)
        return;
    int major = 0, minor = 0, version = 0;
    char model[CFirmVersion::MODEL_SIZE] = {};
    if (std::sscanf(text, "V%d.%d %255s", &major, &minor, model) == 3) {
        record->nVersion = major * 100 + minor;
    } else if (std::sscanf(text, "V%d %255s", &version, model) == 2) {
        record->nVersion = version;
    } else {
        if (std::sscanf(text, "V%d", &version) == 1)
            record->nVersion = version;
        std::strcpy(model, CFirmVersion::DEFAULT_MODEL);
    }
    std::memcpy(record->szModel, model, sizeof model);
}

int ParseDrvVersion(const char* fileVersion) {
    int a = 0, b = 0, c = 0, d = 0;
    if (fileVersion == nullptr || std::sscanf(fileVersion, "%d,%d,%d,%d", &a, &b, &c, &d) != 4)
        return 0;
    return a * 100 + b * 10 + c;
}
