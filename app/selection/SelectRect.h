// CSelectRect: the rectangle rubber band of the main view. While a drag runs
// it holds the current rectangle (normalised); each completed drag is kept as
// the press and release points, oldest first.
#pragma once

#include "platform/core/Types.h"

#include <vector>

class IGLViewDrawEngine2D;

class CSelectRect {
public:
    CSelectRect() = default;
    virtual ~CSelectRect() = default;
    CSelectRect(const CSelectRect&) = delete;
    CSelectRect& operator=(const CSelectRect&) = delete;

    // Drops the newest completed rectangle; nothing when there is none.
    virtual void RemoveLast();
    // The current rectangle in red with a hollow brush; nothing while no drag runs.
    virtual void Draw(IGLViewDrawEngine2D* engine);

    // The rectangle spanned by the two points, put in order.
    void SetCurrent(POINT a, POINT b);
    // No drag runs any more.
    void ClearCurrent();
    const RECT& GetCurrent() const { return m_current; }
    // Appends a completed drag: the press point as left and top, the release
    // point as right and bottom, not put in order.
    void AddCompleted(POINT press, POINT release);
    const std::vector<RECT>& GetCompleted() const { return m_completed; }

protected:
    // False while no drag runs (the current rectangle is empty and at the origin).
    bool HasCurrent() const;

    RECT m_current{0, 0, 0, 0};
    std::vector<RECT> m_completed;
};
