// Integer rectangle of an area's x-y extent in scanner steps.
#pragma once

#include <cstdint>

// Four int32 values in the order left, right, top, bottom (x1, x2, y1, y2 of an area).
struct tagLONGRECT {
    int32_t left;
    int32_t right;
    int32_t top;
    int32_t bottom;
};

class CLRect : public tagLONGRECT {
public:
    CLRect() : tagLONGRECT{0, 0, 0, 0} {}
    CLRect(int32_t l, int32_t r, int32_t t, int32_t b) : tagLONGRECT{l, r, t, b} {}
    virtual ~CLRect() = default;
    CLRect(const CLRect&) = default;
    CLRect& operator=(const CLRect&) = default;

    bool operator==(const CLRect& o) const {
        return left == o.left && right == o.right && top == o.top && bottom == o.bottom;
    }
};
