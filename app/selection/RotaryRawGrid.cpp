// An object's grid in the raw steps of a rotary scan mode.
#include "app/selection/RotaryRawGrid.h"

#include "app/rescan/ScanAreaGeometry.h"
#include "model/mesh/Vertex.h"
#include "model/objects/3DObject.h"
#include "model/scan/StepConversion.h"

// The grid keeps references to the object and the mode, so both must outlive it; objRot is kept as
// a pointer and is read only when Raw converts world positions.
CRotaryRawGrid::CRotaryRawGrid(C3DObject& object, const tagSCANMODEINFO& mode, const float* objRot)
    : m_object(object), m_mode(mode), m_objRot(objRot) {
    RefreshWorkCoordSys(object.m_header);
    // Read after RefreshWorkCoordSys, so the flag follows the header as it stands after the
    // refresh; it fixes, once per grid, whether Raw reads stored steps or converts world
    // positions.
    m_bOwnSteps = object.m_header.nCoordSys[0] == COORDSYS_CIRCUMFERENTIAL;
}

int CRotaryRawGrid::Rows() const {
    return static_cast<int>(m_object.m_grid.GetSize());
}

int CRotaryRawGrid::Columns(int r) const {
    return static_cast<int>(m_object.m_grid[r]->GetSize());
}

bool CRotaryRawGrid::IsValid(int r, int c) const {
    return r >= 0 && r < Rows() && c >= 0 && c < Columns(r) &&
           m_object.m_grid[r]->GetAt(c).IsValid();
}

// No range check here: callers bound r and c first, through IsValid or the column counts.
RawStep CRotaryRawGrid::Raw(int r, int c) const {
    const CVertex& v = m_object.m_grid[r]->GetAt(c);
    if (m_bOwnSteps) {
        return {static_cast<double>(v.m_ptRaw.x), static_cast<double>(v.m_ptRaw.y),
                static_cast<double>(v.m_ptRaw.z)};
    }
    // For an object of other steps each call converts afresh, so repeated Raw calls on one vertex
    // repeat the conversion.
    const float world[3] = {v.m_vWorld.x, v.m_vWorld.y, v.m_vWorld.z};
    int raw[3] = {};
    RotaryWorldToRaw(m_mode, world, raw, m_objRot);
    return {static_cast<double>(raw[0]), static_cast<double>(raw[1]), static_cast<double>(raw[2])};
}

int CRotaryRawGrid::FindRowPair(double h) const {
    for (int r = 0; r + 1 < Rows(); ++r) {
        if (Columns(r) == 0 || Columns(r + 1) == 0) {
            continue;
        }
        // Only vertex 0 of each row is compared; with vertex-0 heights 10, 20 and 30 a height of
        // 25 gives 1, and a height of 20 gives 0, the first pair that brackets it.
        if (Raw(r, 0)[1] <= h && h <= Raw(r + 1, 0)[1]) {
            return r;
        }
    }
    return -1;
}

int CRotaryRawGrid::FindColumn(int r, double angle, bool bStraddle) const {
    const int n = Columns(r);
    const double revolution = Revolution();
    // j runs to n so that the last pair is (n - 1, 0), which closes the ring; with no columns the
    // loop is skipped and -1 is returned.
    for (int j = 1; j <= n; ++j) {
        const int a = j - 1;
        const int b = j % n;
        if (!IsValid(r, a) || !IsValid(r, b) || !IsValid(r + 1, a) || !IsValid(r + 1, b)) {
            continue;
        }
        const double first = Raw(r, a)[0];
        double second = Raw(r, b)[0];
        // Example: revolution 3600 and column angles 0, 900, 1800, 2700: at j = 4 the pair is 2700
        // and 0, read as 3600, so angle 3000 gives 4.
        if (b == 0 && second == 0) {
            second = revolution;
        }
        bool brackets = first <= angle && angle <= second;
        // A pair whose second angle is below its first crosses the end of the revolution; with
        // first 3500, second 100 and revolution 3600, the angles 3550 and 50 both bracket.
        if (!brackets && bStraddle && second < first) {
            brackets = (angle >= first && angle <= second + revolution) ||
                       (angle >= first - revolution && angle <= second);
        }
        if (brackets) {
            return j;
        }
    }
    return -1;
}

int CRotaryRawGrid::FindColumnOrStraddle(int r, double angle) const {
    const int j = FindColumn(r, angle, false);
    // Objects of own steps never straddle; a hit on the plain search is returned without trying
    // the straddle.
    return j >= 0 || m_bOwnSteps ? j : FindColumn(r, angle, true);
}
