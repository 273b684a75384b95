/*
 * Builds the inputs the 3D preview tests feed to the screens. RotaryMode and PlanarMode give the
 * two scan-mode records, and PlanarMode starts from RotaryMode and changes only the Y axis and the
 * rotation. Area turns an AreaSpec into a zeroed box area with 20-step pitches. Block packs areas
 * into the int32 parameter block that Preview3DTest::MakeScreen hands to SetBlock.
 */
#include "Preview3DFixture.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace preview3d {

tagSCANMODEINFO RotaryMode() {
    tagSCANMODEINFO mode;
    // Zeroing first leaves every field not set below at 0.
    std::memset(&mode, 0, sizeof mode);
    mode.ScanMode = RECTSCAN;
    mode.CoordSys[0] = RECTANGULAR;
    mode.CoordSys[1] = ROTARY;
    const int res[3] = {1016, 1800, 1016};
    const int clip[6] = {0, 0, -800, 8000, 1800, 800};
    std::memcpy(mode.Resolution, res, sizeof res);
    std::memcpy(mode.HardClip, clip, sizeof clip);
    mode.MinPitch[0] = 2;
    mode.MinPitch[1] = 1;
    mode.AxisRotReso = 1800;
    mode.RotMaxPitch = 300;
    return mode;
}

tagSCANMODEINFO PlanarMode() {
    // Only Y's coordinate system, resolution, clip and pitch and the rotate axis differ, so X, Z
    // and the rotary fields stay as in the rotary mode.
    tagSCANMODEINFO mode = RotaryMode();
    mode.CoordSys[1] = RECTANGULAR;
    const int res[3] = {1016, 1016, 1016};
    const int clip[6] = {0, -800, -800, 8000, 800, 800};
    std::memcpy(mode.Resolution, res, sizeof res);
    std::memcpy(mode.HardClip, clip, sizeof clip);
    mode.MinPitch[1] = 2;
    mode.RotateAxis = 1;
    return mode;
}

tagSCAN_AREA Area(const AreaSpec& spec) {
    tagSCAN_AREA area;
    std::memset(&area, 0, sizeof area);
    area.nSize = sizeof area;
    area.nPitchX = area.nPitchY = 20;
    area.nLineMode = 1;
    area.nAreaForm = SCAN_AREA_BOX;
    area.nSurfaceIndex = spec.surface;
    area.x1 = spec.x1;
    area.y1 = spec.y1;
    area.z1 = spec.z1;
    area.x2 = spec.x2;
    area.y2 = spec.y2;
    area.z2 = spec.z2;
    return area;
}

std::vector<int32_t> Block(const std::vector<AreaSpec>& areas, int rescan) {
    // Eight header words come first, and each area's words are appended after them.
    std::vector<int32_t> words(8, 0);
    for (const AreaSpec& spec : areas) {
        const tagSCAN_AREA area = Area(spec);
        const auto* w = reinterpret_cast<const int32_t*>(&area);
        words.insert(words.end(), w, w + sizeof area / 4);
    }
    // The header is filled in last because the size depends on the appended areas. Word 0 holds
    // the byte length, so one area gives (8 + sizeof area / 4) * 4. Word 6 holds the rescan flag
    // and word 7 the area count.
    words[0] = static_cast<int32_t>(words.size() * 4);
    words[6] = rescan;
    words[7] = static_cast<int32_t>(areas.size());
    return words;
}

} // namespace preview3d
