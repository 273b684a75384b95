// Archive forms of vertices, rows, the scan grid and facet arrays. Counts and
// vertex numbers come from files: every one is checked before use, and arrays
// grow with the data actually read, never by a stored count alone.
#include "model/files/ArchiveIO.h"
#include "model/mesh/Facet.h"
#include "model/mesh/FacetLinking.h"
#include "model/mesh/VertexArray.h"
#include "model/mesh/VertexPtrArray.h"

#include <algorithm>

namespace {

// Grows an array for reading element index of count: in steps that double, so
// that a false count costs no more memory than the data read before the end.
template <typename Array> void GrowForElement(Array& array, INT_PTR index, INT_PTR count) {
    if (index < array.GetSize()) {
        return;
    }
    const INT_PTR step = std::max<INT_PTR>(1024, array.GetSize());
    array.SetSize(std::min(count, array.GetSize() + step));
}

} // namespace

void CVertex::Serialize(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        ArchiveWriteInt(ar, m_nNumber);
        ArchiveWriteInt(ar, m_ptRaw.x);
        ArchiveWriteInt(ar, m_ptRaw.y);
        ArchiveWriteInt(ar, m_ptRaw.z);
        ArchiveWriteFloat(ar, m_vWorld.x);
        ArchiveWriteFloat(ar, m_vWorld.y);
        ArchiveWriteFloat(ar, m_vWorld.z);
        ArchiveWriteInt(ar, static_cast<int32_t>(m_dwFlags));
        return;
    }
    m_nNumber = ArchiveReadInt(ar);
    m_ptRaw.x = ArchiveReadInt(ar);
    m_ptRaw.y = ArchiveReadInt(ar);
    m_ptRaw.z = ArchiveReadInt(ar);
    m_vWorld.x = ArchiveReadFloat(ar);
    m_vWorld.y = ArchiveReadFloat(ar);
    m_vWorld.z = ArchiveReadFloat(ar);
    m_dwFlags = static_cast<DWORD>(ArchiveReadInt(ar));
    m_pViewVertex = nullptr;
}

void CVertexArray::Serialize(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        ArchiveWriteInt(ar, static_cast<int32_t>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            ElementAt(i).Serialize(ar);
        }
        return;
    }
    const INT_PTR count = ArchiveReadCount(ar);
    RemoveAll();
    for (INT_PTR i = 0; i < count; ++i) {
        GrowForElement(*this, i, count);
        ElementAt(i).Serialize(ar);
    }
}

void CVertex2DArray::Serialize(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        ArchiveWriteInt(ar, static_cast<int32_t>(GetSize()));
        for (INT_PTR r = 0; r < GetSize(); ++r) {
            GetAt(r)->Serialize(ar);
        }
        return;
    }
    const INT_PTR count = ArchiveReadCount(ar);
    DeleteRows();
    for (INT_PTR r = 0; r < count; ++r) {
        auto* row = new CVertexArray;
        try {
            Add(row);
        } catch (...) {
            delete row;
            throw;
        }
        row->Serialize(ar);
    }
}

template <typename Lookup> void CFacetArray::SerializeWith(CArchive& ar, Lookup lookup) {
    if (ArchiveIsStoring(ar)) {
        ArchiveWriteInt(ar, static_cast<int32_t>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            const CFacet& f = GetAt(i);
            const int n = f.GetCornerCount();
            ArchiveWriteInt(ar, n);
            for (int k = 0; k < n; ++k) {
                ArchiveWriteInt(ar, f.m_pVertex[k] != nullptr ? f.m_pVertex[k]->m_nNumber : -1);
            }
        }
        return;
    }
    const INT_PTR count = ArchiveReadCount(ar);
    RemoveAll();
    // The facets read are linked to their corners in one run, also when a
    // later one fails: a fan of facets around one vertex is not linked one
    // facet at a time, each searching the vertex's whole list.
    INT_PTR read = 0;
    try {
        for (; read < count; ++read) {
            GrowForElement(*this, read, count);
            CFacet& f = ElementAt(read);
            const int32_t n = ArchiveReadInt(ar);
            if (n < 3 || n > FACET_MAX_CORNERS) {
                ThrowBadArchive();
            }
            f.m_nNumber = static_cast<int32_t>(read);
            for (int32_t k = 0; k < n; ++k) {
                CVertex* corner = lookup(ArchiveReadInt(ar));
                if (corner == nullptr) {
                    ThrowBadArchive();
                }
                f.m_pVertex[k] = corner;
            }
            f.m_nCount = n;
        }
    } catch (...) {
        LinkFacetsInOrder(*this, 0, read);
        throw;
    }
    LinkFacetsInOrder(*this, 0, read);
}

void CFacetArray::Serialize(CArchive& ar, CVertexPtrArray& vertices) {
    SerializeWith(ar, [&vertices](int32_t number) -> CVertex* {
        return number >= 0 && number < vertices.GetSize() ? vertices[number] : nullptr;
    });
}

void CFacetArray::Serialize(CArchive& ar, CVertexArray& vertices) {
    SerializeWith(ar, [&vertices](int32_t number) -> CVertex* {
        return number >= 0 && number < vertices.GetSize() ? &vertices.ElementAt(number) : nullptr;
    });
}
