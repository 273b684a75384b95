/*
 * Keeps the vertex buffers in drawing order in m_buffers and deletes each one it removes,
 * including at destruction. Buffers join through Insert, which builds their indices first, and
 * leave through Remove or RemoveBuffers. Bounds queries fold every buffer's answer into one box:
 * the first buffer that answers resets min and max, and later ones extend them. Eye, NDC and pixel
 * bounds use the box-tree search when every buffer is a CGLViewVertexBuffer. Picking visits the
 * pickable, visible and, if asked, active buffers, and keeps the best answer with the buffer that
 * gave it.
 */
#include "viewengine/buffers/VertexBufferCtrl.h"

#include "viewengine/buffers/BuffersBounds.h"
#include "viewengine/buffers/VertexBuffer.h"

#include <climits>
#include <memory>
#include <unordered_set>
#include <vector>

// Remove(nullptr) deletes every buffer still in the list, so any buffer handed to Insert must not
// be deleted elsewhere.
CGLViewVertexBufferCtrl::~CGLViewVertexBufferCtrl() {
    Remove(nullptr);
}

// CreateBuffer makes its buffers through this virtual, so a derived control can supply another
// buffer class; the caller owns the new buffer.
IGLViewVertexBuffer* CGLViewVertexBufferCtrl::CreateVertexBuffer() {
    return new CGLViewVertexBuffer;
}

IGLViewVertexBuffer* CGLViewVertexBufferCtrl::CreateBuffer(int type, int nVertices, int nIndices) {
    // The unique_ptr holds the buffer while Create runs and gives up ownership only once Create
    // has returned.
    std::unique_ptr<IGLViewVertexBuffer> buffer(CreateVertexBuffer());
    buffer->Create(type, nVertices, nIndices); // a failure deletes the buffer and passes on
    return buffer.release();
}

void CGLViewVertexBufferCtrl::Insert(IGLViewVertexBuffer* buffer, IGLViewVertexBuffer** before) {
    if (buffer == nullptr) {
        return;
    }
    // Every buffer gets its indices built before it joins the list, whatever its position.
    buffer->BuildIndices();
    const int count = m_buffers.GetSize();
    // before is used only if it points into the current array; a null or foreign pointer appends.
    // For example, before == Begin() + 2 inserts at index 2, so the buffer becomes the third. The
    // offset is taken before InsertAt changes the array.
    if (before != nullptr && before >= Begin() && before < End()) {
        m_buffers.InsertAt(static_cast<int>(before - Begin()), buffer);
    } else {
        m_buffers.InsertAt(count, buffer);
    }
}

void CGLViewVertexBufferCtrl::Remove(IGLViewVertexBuffer* buffer) {
    if (buffer == nullptr) {
        // A null buffer means all of them: each is deleted, then the list is emptied.
        for (int i = 0; i < m_buffers.GetSize(); ++i) {
            delete m_buffers.GetAt(i);
        }
        m_buffers.RemoveAll();
        return;
    }
    // The buffer removed is mostly one of the newest (a running scan's):
    // the search starts at the end.
    const int i = m_buffers.FindLast(buffer);
    // Only the last occurrence is removed. A buffer that is not in the list is neither removed nor
    // deleted.
    if (i >= 0) {
        m_buffers.RemoveAt(i);
        delete buffer;
    }
}

void CGLViewVertexBufferCtrl::RemoveBuffers(IGLViewVertexBuffer* const* buffers, int count) {
    // Duplicates among the names collapse into the set, so no buffer is deleted twice. With count
    // 0 nothing is removed. Named buffers that are not in the list are left alone.
    const std::unordered_set<const IGLViewVertexBuffer*> named(buffers, buffers + count);
    // The predicate deletes each matching buffer just before RemoveIf drops its pointer.
    m_buffers.RemoveIf([&named](IGLViewVertexBuffer* buffer) {
        if (named.count(buffer) == 0) {
            return false;
        }
        delete buffer;
        return true;
    });
}

// Every buffer's ApplyModelMatrixIfDirty runs, because the loop does not stop at the first TRUE.
// The result is TRUE if any buffer applied its matrix.
BOOL CGLViewVertexBufferCtrl::ApplyModelMatrices() {
    BOOL applied = FALSE;
    for (IGLViewVertexBuffer** b = Begin(); b != End(); ++b) {
        if ((*b)->ApplyModelMatrixIfDirty()) {
            applied = TRUE;
        }
    }
    return applied;
}

void CGLViewVertexBufferCtrl::ProjectAll(C3DTransform* t, int screenIndex, BOOL force) {
    for (IGLViewVertexBuffer** b = Begin(); b != End(); ++b) {
        (*b)->Project(t, screenIndex, force);
    }
}

template <class Query> BOOL CGLViewVertexBufferCtrl::CollectBounds(Query query) {
    BOOL any = FALSE;
    for (IGLViewVertexBuffer** b = Begin(); b != End(); ++b) {
        // reset stays TRUE until some buffer answers. If the first buffer is empty and answers
        // FALSE, the second still starts a fresh box. The result is FALSE, with min and max
        // untouched by any reset, when no buffer answers.
        if (query(*b, any ? FALSE : TRUE)) {
            any = TRUE;
        }
    }
    return any;
}

BOOL CGLViewVertexBufferCtrl::GetBounds(float min[3], float max[3]) {
    return CollectBounds(
        [&](IGLViewVertexBuffer* b, BOOL reset) { return b->GetBounds(min, max, reset); });
}

BOOL CGLViewVertexBufferCtrl::GetTransformedBounds(float min[3], float max[3]) {
    return CollectBounds([&](IGLViewVertexBuffer* b, BOOL reset) {
        return b->GetTransformedBounds(min, max, reset);
    });
}

// The eye, NDC and pixel bounds search the box trees of all buffers at once,
// so that a buffer that cannot hold an extreme costs one box. Buffers of
// another kind answer one by one.
namespace {

// The buffers that answer bounds queries, their box trees up to date; false
// when one of the buffers is not a CGLViewVertexBuffer.
bool PrepareSearch(IGLViewVertexBuffer** begin, IGLViewVertexBuffer** end,
                   std::vector<CGLViewVertexBuffer*>& out) {
    for (IGLViewVertexBuffer** b = begin; b != end; ++b) {
        auto* buffer = dynamic_cast<CGLViewVertexBuffer*>(*b);
        // A single buffer of another class sends the whole query to the one-by-one path.
        if (buffer == nullptr) {
            return false;
        }
        // Buffers whose box tree cannot be prepared are left out of the search, without failing
        // it.
        if (buffer->PrepareBoxTree()) {
            out.push_back(buffer);
        }
    }
    return true;
}

} // namespace

template <class Search, class Query>
BOOL CGLViewVertexBufferCtrl::SearchBounds(Search search, Query query) {
    std::vector<CGLViewVertexBuffer*> buffers;
    if (!PrepareSearch(Begin(), End(), buffers)) {
        return CollectBounds(query);
    }
    // No searchable buffer leaves min and max as they were and answers FALSE.
    if (buffers.empty()) {
        return FALSE;
    }
    // Once at least one buffer was searched, the answer is TRUE.
    search(buffers.data(), static_cast<int>(buffers.size()));
    return TRUE;
}

BOOL CGLViewVertexBufferCtrl::GetEyeBounds(C3DTransform* t, float min[3], float max[3]) {
    return SearchBounds(
        [&](CGLViewVertexBuffer* const* buffers, int count) {
            GLViewSearchEyeBounds(buffers, count, t, min, max, TRUE);
        },
        [&](IGLViewVertexBuffer* b, BOOL reset) { return b->GetEyeBounds(t, min, max, reset); });
}

BOOL CGLViewVertexBufferCtrl::GetNDCBounds(C3DTransform* t, int screenIndex, float min[3],
                                           float max[3], float atMinX[3], float atMaxX[3],
                                           float atMinY[3], float atMaxY[3]) {
    return SearchBounds(
        [&](CGLViewVertexBuffer* const* buffers, int count) {
            GLViewSearchNDCBounds(buffers, count, t, min, max, atMinX, atMaxX, atMinY, atMaxY,
                                  TRUE);
        },
        [&](IGLViewVertexBuffer* b, BOOL reset) {
            return b->GetNDCBounds(t, screenIndex, min, max, atMinX, atMaxX, atMinY, atMaxY, reset);
        });
}

BOOL CGLViewVertexBufferCtrl::GetPixelBounds(C3DTransform* t, int screenIndex, POINT* min,
                                             POINT* max) {
    return SearchBounds(
        [&](CGLViewVertexBuffer* const* buffers, int count) {
            GLViewSearchPixelBounds(buffers, count, t, min, max, TRUE);
        },
        [&](IGLViewVertexBuffer* b, BOOL reset) {
            return b->GetPixelBounds(t, screenIndex, min, max, reset);
        });
}

// A buffer is visited only if it is pickable and visible, and, when activeOnly is set, active as
// well.
template <class Visit> void CGLViewVertexBufferCtrl::ForEachPickable(BOOL activeOnly, Visit visit) {
    for (IGLViewVertexBuffer** b = Begin(); b != End(); ++b) {
        if ((*b)->IsPickable() && (*b)->IsVisible() && (!activeOnly || (*b)->IsActive())) {
            visit(*b);
        }
    }
}

CGLViewVertex* CGLViewVertexBufferCtrl::NearestVertex(IGLViewScreen* screen, const POINT* pt,
                                                      int* distance, IGLViewVertexBuffer** buffer,
                                                      BOOL activeOnly) {
    CGLViewVertex* best = nullptr;
    IGLViewVertexBuffer* bestBuffer = nullptr;
    // With no hit, the method answers null, *distance gets INT_MAX and *buffer gets null.
    int bestDistance = INT_MAX;
    ForEachPickable(activeOnly, [&](IGLViewVertexBuffer* b) {
        int d = INT_MAX;
        CGLViewVertex* v = b->NearestVertex(screen, pt, &d);
        // The comparison is strict, so on equal distances the earlier buffer in drawing order
        // wins.
        if (v != nullptr && d < bestDistance) {
            best = v;
            bestBuffer = b;
            bestDistance = d;
        }
    });
    *distance = bestDistance;
    if (buffer != nullptr) {
        *buffer = bestBuffer;
    }
    return best;
}

BOOL CGLViewVertexBufferCtrl::NearestEdge(IGLViewScreen* screen, const POINT* pt,
                                          CGLViewVertex** first, CGLViewVertex** second,
                                          int* distance, IGLViewVertexBuffer** buffer,
                                          BOOL activeOnly) {
    BOOL found = FALSE;
    IGLViewVertexBuffer* bestBuffer = nullptr;
    int bestDistance = INT_MAX;
    ForEachPickable(activeOnly, [&](IGLViewVertexBuffer* b) {
        CGLViewVertex* a = nullptr;
        CGLViewVertex* c = nullptr;
        int d = INT_MAX;
        // The first edge found is taken whatever its distance; after that only a strictly nearer
        // edge replaces it. *first and *second are written only when an edge is found.
        if (b->NearestEdge(screen, pt, &a, &c, &d) && (!found || d < bestDistance)) {
            found = TRUE;
            *first = a;
            *second = c;
            bestBuffer = b;
            bestDistance = d;
        }
    });
    *distance = bestDistance;
    if (buffer != nullptr) {
        *buffer = bestBuffer;
    }
    return found;
}

CGLViewIndex* CGLViewVertexBufferCtrl::PolygonAt(IGLViewScreen* screen, const POINT* pt,
                                                 IGLViewVertexBuffer** buffer, BOOL activeOnly) {
    CGLViewIndex* best = nullptr;
    IGLViewVertexBuffer* bestBuffer = nullptr;
    ForEachPickable(activeOnly, [&](IGLViewVertexBuffer* b) {
        // The current best is passed in, so each buffer compares its polygons against it. Getting
        // the same pointer back means this buffer had nothing better.
        CGLViewIndex* found = b->PolygonAt(screen, pt, best);
        if (found != nullptr && found != best) {
            best = found;
            bestBuffer = b;
        }
    });
    if (buffer != nullptr) {
        *buffer = bestBuffer;
    }
    return best;
}

void CGLViewVertexBufferCtrl::SelectInPolygon(IGLViewScreen* screen, const POINT* points, int count,
                                              BOOL select, BOOL setOutside, BOOL activeOnly) {
    // Every qualifying buffer applies the lasso on its own; nothing is combined across buffers.
    ForEachPickable(activeOnly, [&](IGLViewVertexBuffer* b) {
        b->SelectInPolygon(screen, points, count, select, setOutside);
    });
}
