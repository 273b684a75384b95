// The simulated machines by model name.
#include "tools/qrn-sim/QrnSimModels.h"

namespace {

// Directions a mode allows (ScanDir): lines along the first axis (1), as a
// helix (4), along the second axis (16, 32).
constexpr int kAlongFirst = 0x01;
constexpr int kHelical = 0x04;
constexpr int kAlongSecondUp = 0x10;
constexpr int kAlongSecondDown = 0x20;

// Turntable axes (RotateAxis).
constexpr int kTableAboutY = 2;

// The line-segment machine: the default machine's axes; its rotary mode
// also scans lines along the height, and its plane mode's turntable turns
// about the vertical axis.
std::vector<QrnSimMode> LineSegmentModes() {
    std::vector<QrnSimMode> modes = QrnSimConfig::DefaultModes();
    // Value 14 of an "OM%d;" reply is ScanDir, value 16 RotateAxis.
    modes[0].values[13] = kAlongFirst | kHelical | kAlongSecondUp;
    modes[1].values[13] = kAlongFirst | kAlongSecondUp | kAlongSecondDown;
    modes[1].values[15] = kTableAboutY;
    return modes;
}

struct QrnSimModel {
    const char* name;
    std::vector<QrnSimMode> (*modes)();
};

const QrnSimModel kModels[] = {
    {"QRN-520", &QrnSimConfig::DefaultModes},
    {"QRN-560", &LineSegmentModes},
};

} // namespace

std::vector<std::string> QrnSimModelNames() {
    std::vector<std::string> names;
    for (const QrnSimModel& model : kModels)
        names.emplace_back(model.name);
    return names;
}

bool UseQrnSimModel(const std::string& name, QrnSimConfig& config) {
    for (const QrnSimModel& model : kModels) {
        if (name == model.name) {
            config.firmware = "V1.00 " + name;
            config.modes = model.modes();
            return true;
        }
    }
    return false;
}
