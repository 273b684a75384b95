/*
 * Builds the lines a scan of an area should give: one row per pitch in y from y1, with y2 always
 * appended, each row x1 to x2 in pitch steps, at surface height plus z1.
 */
#include "drivers/vek/tests/VekSurfaceLines.h"

std::vector<std::vector<tagPOINT3D>> ExpectedSurfaceLines(const tagSCAN_AREA& area,
                                                          const VekSimSurface& surface) {
    std::vector<int> ys;
    for (int y = area.y1; y < area.y2; y += area.nPitchY)
        ys.push_back(y);
    ys.push_back(area.y2);
    std::vector<std::vector<tagPOINT3D>> lines;
    for (int y : ys) {
        std::vector<tagPOINT3D> line;
        for (int x = area.x1; x <= area.x2; x += area.nPitchX)
            line.push_back({x, y, surface(x, y) + area.z1});
        lines.push_back(line);
    }
    return lines;
}
