// A scan object's grid seen in the raw steps of a rotary scan mode (angle,
// height, radius): a rotary object's own steps, the world positions of other
// objects converted with the mode. The surface hit of a ray and the drawn
// path of a rotary line both walk it by its row pairs and column pairs.
#pragma once

#include "contracts/driver/DrvRecords.h"

#include <array>

class C3DObject;

using RawStep = std::array<double, 3>;

class CRotaryRawGrid {
public:
    // The object's working coordinate systems are taken from its header
    // first; objRot is the rotation of the objects' world positions (the
    // container's).
    CRotaryRawGrid(C3DObject& object, const tagSCANMODEINFO& mode, const float* objRot);

    int Rows() const;
    int Columns(int r) const;
    bool IsValid(int r, int c) const;
    RawStep Raw(int r, int c) const;
    // The object is rotary: its own steps are the mode's.
    bool OwnSteps() const { return m_bOwnSteps; }
    // Steps of one revolution (the mode's hard clip x1).
    double Revolution() const { return m_mode.HardClip[3]; }

    // The first pair of consecutive rows whose first vertices' heights
    // bracket h: the lower row, or -1.
    int FindRowPair(double h) const;
    // The first column j (1..n) whose pair (j - 1, j mod n) is valid in rows
    // r and r + 1 and brackets the angle, or -1; an angle 0 at the wrapped
    // column counts as a full revolution. With bStraddle a pair running
    // through the end of the revolution brackets too.
    int FindColumn(int r, double angle, bool bStraddle) const;
    // FindColumn as is and, for an object of other steps, then straddling.
    int FindColumnOrStraddle(int r, double angle) const;

private:
    C3DObject& m_object;
    const tagSCANMODEINFO& m_mode;
    const float* m_objRot;
    bool m_bOwnSteps;
};
