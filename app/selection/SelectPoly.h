// CSelectPoly: the polygon rubber band of the main view. Its state is -1
// while no polygon is being drawn; otherwise it is the index of the last
// fixed point, and the point list holds the fixed points and, at index
// state + 1, at most one rubber point that follows the mouse.
#pragma once

#include "platform/core/Types.h"

#include <vector>

class IGLViewDrawEngine2D;

class CSelectPoly {
public:
    CSelectPoly() = default;
    virtual ~CSelectPoly() = default;
    CSelectPoly(const CSelectPoly&) = delete;
    CSelectPoly& operator=(const CSelectPoly&) = delete;

    // A press: the first point of a new polygon, or the rubber point fixed
    // where it is. A press without a rubber point adds nothing.
    void Press(POINT pt);
    // The rubber point moves to the mouse, or is appended; nothing while no
    // polygon is being drawn.
    void Drag(POINT pt);
    // Drops the rubber point: only the fixed points stay.
    void DropRubberPoint();
    // No polygon: no points, state -1.
    void Clear();

    BOOL IsStarted() const { return m_nState != -1; }
    bool HasRubberPoint() const;
    int GetState() const { return m_nState; }
    const std::vector<POINT>& GetPoints() const { return m_points; }
    int GetCount() const { return static_cast<int>(m_points.size()); }

    // A short red stroke at every point.
    void DrawPoints(IGLViewDrawEngine2D* engine);
    // Red lines between consecutive points, first to last; not closed.
    void DrawLines(IGLViewDrawEngine2D* engine);

private:
    std::vector<POINT> m_points;
    int m_nState = -1;
};
