// A boundary edge of a mesh: its start and end vertex.
#pragma once

#include "platform/core/Array.h"

class CVertex;

class CRidge {
public:
    CRidge() = default;
    CRidge(CVertex* start, CVertex* end) : m_pStart(start), m_pEnd(end) {}
    CRidge(const CRidge&) = default;
    CRidge& operator=(const CRidge&) = default;
    virtual ~CRidge() = default;

    CVertex* m_pStart = nullptr;
    CVertex* m_pEnd = nullptr;
};

class CRidgeArray : public CArray<CRidge, const CRidge&> {};
