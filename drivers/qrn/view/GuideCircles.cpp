/*
 * Looks up a scanner model's guide-circle radii by name. It tries the QRN-520 row, the QRN-410
 * prefix row, the QRN-930 row and then the simulated machine's name, in that order, and returns an
 * empty span for a null or unknown model.
 */
#include "drivers/qrn/view/GuideCircles.h"

#include <cstring>

namespace {

constexpr int kQrn520[] = {30, 65, 100, 127};
constexpr int kQrn410[] = {15, 35, 55, 65};
constexpr int kQrn930[] = {35, 75, 115, 127};
constexpr int kSimulated[] = {30, 55, 65};
// Models whose name only begins with the row's name.
constexpr char kQrn410Prefix[] = "QRN-410";

} // namespace

std::span<const int> GuideCircleRadii(const char* model, const char* simulatedModel) {
    if (model == nullptr) {
        return {};
    }
    if (std::strcmp(model, "QRN-520") == 0) {
        return kQrn520;
    }
    // sizeof counts the terminating null, so subtracting one compares only the seven visible
    // characters and any longer name starting with them matches.
    if (std::strncmp(model, kQrn410Prefix, sizeof kQrn410Prefix - 1) == 0) {
        return kQrn410;
    }
    if (std::strcmp(model, "QRN-930") == 0) {
        return kQrn930;
    }
    if (simulatedModel != nullptr && std::strcmp(model, simulatedModel) == 0) {
        return kSimulated;
    }
    return {};
}
