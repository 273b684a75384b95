// A list of vertex pointers, and the algorithms scan-line intake runs on a
// freshly received line: sorting, removal of repeated positions, gap filling,
// reversal and the reversal of negative-depth runs of rotary lines.
#pragma once

#include "model/mesh/Vertex.h"
#include "platform/core/collections/PtrArray.h"

#include <cstdint>
#include <vector>

class CVertexArray;

class CVertexPtrArray : public CTypedPtrArray<CPtrArray, CVertex*> {
public:
    // The list becomes pointers to every vertex of the array, in order; returns the count.
    INT_PTR SetFromArray(CVertexArray& array);
    // Deletes every vertex pointed to and empties the list.
    void DeleteVertices();

    // Orders the list by raw x (raw y), ascending when the flag is set.
    void SortByX(BOOL ascending);
    void SortByY(BOOL ascending);
    // Removes (and deletes) every entry whose raw x (raw y) equals the last kept entry's.
    void RemoveDuplicateX();
    void RemoveDuplicateY();
    // Inserts new valid vertices where consecutive raw x (raw y) values lie more
    // than the pitch apart; new vertices are numbered from *pCounter, which
    // advances. The list must be sorted ascending and free of repeats. A pitch
    // of 0 or less fills nothing.
    void GapFillX(int32_t pitch, int32_t* pCounter);
    void GapFillY(int32_t pitch, int32_t* pCounter);
    // The size of a list whose keys along the scan axis are these, in order,
    // once GapFillX (alongX) or GapFillY has filled it, without making a
    // vertex: exact up to limit, some value above limit when larger (the
    // walk stops there, so that counting costs no more than the limit).
    static int64_t GapFilledSize(const std::vector<int32_t>& keys, int32_t pitch, BOOL alongX,
                                 int64_t limit);
    // Reverses the order.
    void Reverse();
    // Reverses every run of valid vertices with negative raw z; runs at both
    // ends of the line count as one run wrapping around.
    void ReverseNegativeRuns();

private:
    void SortBy(int32_t tagPOINT3D::*key, BOOL ascending);
    void RemoveDuplicates(int32_t tagPOINT3D::*key);
    void GapFill(int32_t tagPOINT3D::*key, int32_t pitch, int32_t* pCounter);
};
