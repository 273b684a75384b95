// The scanning directions of a scan that turns about an axis, by the raw
// coordinate on the turning axis. Each takes a sine and a cosine to work out,
// so a table keeps the directions of recent coordinates: the facets of a
// surface come back to the same few coordinates row after row.
#pragma once

#include "platform/geometry/Vector.h"

#include <cstdint>
#include <vector>

class CTurningDirections {
public:
    enum class Axis {
        A, // turns with the raw x, about z
        B, // turns with the raw y, about x
    };

    // No turning: the table stays empty.
    CTurningDirections() = default;
    // resolution: steps of the raw coordinate in a full turn.
    CTurningDirections(Axis axis, int32_t resolution);

    // The direction at the raw coordinate. Not for concurrent use: it keeps
    // what it works out.
    VECTORF At(int32_t raw) const {
        Entry& entry = m_entries[Slot(raw)];
        if (!entry.bFilled || entry.raw != raw) {
            entry = Entry{raw, true, Compute(raw)};
        }
        return entry.direction;
    }

    // The direction worked out afresh: (0, 1, 0) turned by the coordinate's angle.
    VECTORF Compute(int32_t raw) const;

private:
    struct Entry {
        int32_t raw = 0;
        bool bFilled = false;
        VECTORF direction;
    };
    static constexpr int SLOT_BITS = 12;

    // Multiplicative hashing spreads coordinates that are multiples of a
    // pitch over the whole table.
    static uint32_t Slot(int32_t raw) {
        return (static_cast<uint32_t>(raw) * 2654435769u) >> (32 - SLOT_BITS);
    }

    Axis m_axis = Axis::A;
    int32_t m_resolution = 0;
    mutable std::vector<Entry> m_entries;
};
