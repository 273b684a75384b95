// The cell of a coordinate along one axis of a box cut into equal cells:
// trunc(nCells * (p - min) / extent) in float arithmetic, clamped to
// 0 .. nCells - 1 (always 0 along a flat axis).
//
// The cell size search asks this for every point at every step, and the
// float division was most of its cost. IndexOf first multiplies by the
// reciprocal in double: where that product lies farther from every integer
// than the rounding of either computation can move a quotient, both
// quotients have the same whole part. Only quotients next to a cell boundary
// are divided as floats, so the index is always the one of the float formula.
#pragma once

#include <cmath>
#include <cstdint>

class CAxisCells {
public:
    CAxisCells(float fMin, float fExtent, std::int64_t nCells)
        : m_fMin(fMin), m_fExtent(fExtent), m_fCells(static_cast<float>(nCells)),
          m_nLast(nCells - 1), m_dReciprocal(fExtent == 0.0f ? 0.0 : 1.0 / fExtent) {}

    std::int64_t IndexOf(float p) const {
        const float fScaled = m_fCells * (p - m_fMin);
        const double dQuotient = fScaled * m_dReciprocal;
        // The float quotient and this one differ by less than 2^-23 of
        // either; quotients from 2^24 on have no such margin below 1.
        if (dQuotient > 0.0 && dQuotient < QUOTIENT_LIMIT) {
            const auto nWhole = static_cast<std::int64_t>(dQuotient);
            const double dFraction = dQuotient - static_cast<double>(nWhole);
            const double dMargin = dQuotient * MARGIN;
            if (dFraction > dMargin && 1.0 - dFraction > dMargin)
                return Clamped(nWhole);
        }
        return DividedIndexOf(p);
    }

    // The float formula itself.
    std::int64_t DividedIndexOf(float p) const {
        if (m_fExtent == 0.0f)
            return 0;
        return Clamped(static_cast<std::int64_t>(std::trunc(m_fCells * (p - m_fMin) / m_fExtent)));
    }

private:
    static constexpr double MARGIN = 1.0 / (1 << 22);
    static constexpr double QUOTIENT_LIMIT = 1 << 24;

    std::int64_t Clamped(std::int64_t nIndex) const {
        if (nIndex < 0)
            return 0;
        return nIndex > m_nLast ? m_nLast : nIndex;
    }

    float m_fMin;
    float m_fExtent;
    float m_fCells;
    std::int64_t m_nLast;
    double m_dReciprocal;
};
