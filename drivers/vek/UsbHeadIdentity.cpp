/*
 * Reads the model and firmware version from a USB device identifier, and picks out the printer
 * names that are the maker's scanning heads with a library file. ParseUsbDeviceId splits the
 * identifier once. UsbFirmVersionOf and UsbFirmTextOf each parse it again and turn its two texts
 * into a firmware record or a display text. SelectUsbHeadNames checks each name for the mark in
 * any case, for a valid model part, and for "<model>.lib" in the folder.
 */
#include "drivers/vek/UsbHeadIdentity.h"

#include "drivers/framework/MachineInfo.h"
#include "platform/core/files/FileFind.h"
#include "platform/core/strings/DecimalScan.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr const char* kMakerMark = "MESTIV";

// Empty tokens are kept, and the text after the last separator is always pushed. So "MDL:X;"
// yields "MDL", "X" and "", and an empty text yields one empty token.
std::vector<std::string> SplitTokens(const char* text) {
    std::vector<std::string> tokens;
    std::string current;
    for (const char* p = text; *p != 0; ++p) {
        if (*p == ':' || *p == ';') {
            tokens.push_back(current);
            current.clear();
        } else {
            current.push_back(*p);
        }
    }
    tokens.push_back(current);
    return tokens;
}

bool FileExists(const CString& path) {
    CFileFind find;
    return find.FindFile(path) != FALSE;
}

} // namespace

UsbHeadIdentity ParseUsbDeviceId(const char* deviceId) {
    UsbHeadIdentity identity;
    if (deviceId == nullptr)
        return identity;
    std::vector<std::string> tokens = SplitTokens(deviceId);
    // The bound i + 1 < size keeps the value token in range, so a key that is the last token is
    // ignored. Only the first MDL and the first VER are taken, so "MDL:A;MDL:B" gives "A". An
    // empty value such as "MDL:;" leaves the field empty, and a later MDL may still fill it.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i] == "MDL" && identity.strModel.IsEmpty())
            identity.strModel = tokens[i + 1].c_str();
        else if (tokens[i] == "VER" && identity.strVersion.IsEmpty())
            identity.strVersion = tokens[i + 1].c_str();
    }
    return identity;
}

BOOL UsbFirmVersionOf(const char* deviceId, CFirmVersion& record) {
    UsbHeadIdentity identity = ParseUsbDeviceId(deviceId);
    if (identity.strModel.IsEmpty())
        return FALSE;
    // Clearing the whole buffer and copying at most MODEL_SIZE - 1 characters keeps szModel
    // terminated, even when strncpy stops on a long model without writing a terminator.
    std::memset(record.szModel, 0, sizeof(record.szModel));
    std::strncpy(record.szModel, identity.strModel, CFirmVersion::MODEL_SIZE - 1);
    // A version that cannot be read (none, or beyond an int's range) is -1.
    const char* text = identity.strVersion;
    int version = -1;
    // Any outcome but Read sets version back to -1, whatever ScanDecimal left in it.
    if (ScanDecimal(text, version) != DecimalScan::Read)
        version = -1;
    record.nVersion = version;
    return TRUE;
}

CString UsbFirmTextOf(const char* deviceId) {
    UsbHeadIdentity identity = ParseUsbDeviceId(deviceId);
    if (identity.strModel.IsEmpty() || identity.strVersion.IsEmpty())
        return CString();
    // For example, model "K90" with version "12" gives "V12 K90".
    return CString("V") + identity.strVersion + " " + identity.strModel;
}

std::vector<std::string> SelectUsbHeadNames(const std::vector<std::string>& printers,
                                            const CString& libraryFolder) {
    std::vector<std::string> heads;
    for (const std::string& name : printers) {
        std::string upper = name;
        std::transform(upper.begin(), upper.end(), upper.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        // The mark is searched in the upper-cased copy, but the blank in the original name;
        // toupper keeps the length, so the positions agree.
        size_t blank = name.find(' ');
        if (upper.find(kMakerMark) == std::string::npos || blank == std::string::npos)
            continue;
        // The name comes from the device: only a plain model name may become
        // part of a path.
        const std::string model = name.substr(blank + 1);
        if (!CMachineInfoBase::IsValidModelName(model.c_str()))
            continue;
        if (FileExists(libraryFolder + "/" + model.c_str() + ".lib"))
            heads.push_back(name);
    }
    return heads;
}
