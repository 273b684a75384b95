// The walk of a scan line's gap filling along its scan axis, written once for
// the fill itself (CVertexPtrArray::GapFillX and GapFillY, whose entries are
// vertices) and for the count of the points a fill will give
// (CVertexPtrArray::GapFilledSize, whose entries are bare keys), so that the
// count can never disagree with the fill.
//
// The walk looks at the entry before the current one, the current one and
// the two after it, and inserts right after the current one or after the
// next. The entries walked past go to the row's done part and those ahead
// wait in a deque, so that an insertion costs the same wherever it falls in a
// long row (inserting into the row itself would move all that follows).
#pragma once

#include <cstdint>
#include <deque>

namespace gap_fill {

// Walks the row: ahead holds the entries after the first one, which the row
// already holds as done. p > 0 is the pitch. Row provides:
//   Entry                      an entry (a vertex, or a key)
//   Key(e)                     the entry's position along the scan axis
//   Make(from, key, xFrom)     a new entry: from's position with the key
//                              replaced, and along y the x of xFrom
//   DoneCount()                entries done so far
//   Last()                     the last entry done
//   KeyBeforeLast()            the key of the entry done before it
//   Push(e)                    appends an entry to the done part
//   PushRun(from, d, end, p)   appends Make(from, k, from) for k = d, d + p,
//                              ... below end
//   Stopped()                  true to end the walk early (a count past its
//                              limit); the fill never stops
template <typename Row>
void Walk(Row& row, std::deque<typename Row::Entry>& ahead, int64_t p, bool alongX) {
    using Entry = typename Row::Entry;
    bool skip = true;
    for (; !ahead.empty() && !row.Stopped(); row.Push(ahead.front()), ahead.pop_front()) {
        const Entry r = row.Last();
        const Entry s = ahead.front();
        const int64_t rk = row.Key(r), sk = row.Key(s);
        if (row.DoneCount() > 1 && skip && rk - row.KeyBeforeLast() < p && sk - rk < p) {
            skip = false;
            continue;
        }
        skip = true;
        int64_t d = rk + p;
        if (ahead.size() > 1 && row.Key(ahead[1]) - sk > p) {
            // A wide gap follows s: one entry next to s.
            if (!alongX) {
                ahead.insert(ahead.begin() + 1, row.Make(s, sk + p, sk - rk == p ? s : r));
            } else {
                if (d == sk) {
                    d = sk + p;
                }
                if (sk < d && d < row.Key(ahead[1])) {
                    ahead.insert(ahead.begin() + 1, row.Make(s, d, s));
                } else if (rk < d && d < sk) {
                    ahead.push_front(row.Make(s, d, s));
                }
            }
            continue;
        }
        row.PushRun(r, d, sk, p);
    }
}

} // namespace gap_fill
