// CGLViewIndexArray: the polygons of a vertex buffer, by value. A polygon
// keeps its address while the array grows.
#pragma once

#include "viewengine/buffers/Index.h"
#include "viewengine/containers/StableArray.h"

class CGLViewIndexArray {
public:
    virtual ~CGLViewIndexArray() = default;
    int GetCount() const { return static_cast<int>(m_items.size()); }
    void SetSize(int n) { m_items.resize(n < 0 ? 0 : static_cast<size_t>(n)); }
    // Makes room for n polygons without adding any (never shrinks).
    void Reserve(int n) { m_items.reserve(n < 0 ? 0 : static_cast<size_t>(n)); }
    CGLViewIndex* GetAt(int i) { return &m_items[static_cast<size_t>(i)]; } // no bounds check

private:
    TStableArray<CGLViewIndex> m_items;
};
