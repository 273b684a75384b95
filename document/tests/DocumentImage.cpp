/*
 * Renders a document as lines of text so that two loads can be compared line by line.
 * DocumentImage writes a head line for the machine name, rotation and mesh mode, then passes every
 * collected object, and the document's mesh last, to CImage. CImage appends one line per object
 * and then one line per vertex, boundary, facet and ridge. Vertices are named by their position
 * through CVertexNames, so facets, ridges and boundaries refer to them by name rather than by
 * address. SameImage reports the first differing line or the difference in line counts.
 */
#include "document/tests/DocumentImage.h"

#include "model/objects/PolyMeshObject.h"
#include "model/objects/RectObject.h"

#include <algorithm>
#include <iomanip>
#include <sstream>
#include <unordered_map>

namespace {

// Bytes as two hex digits each.
void PutHex(std::ostream& out, const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    // The width of 2 with a '0' fill makes a byte such as 0x0a print as "0a"; setw lasts for one
    // output only, so it is set inside the loop.
    out << std::hex << std::setfill('0');
    for (size_t i = 0; i < size; ++i) {
        out << std::setw(2) << static_cast<unsigned>(bytes[i]);
    }
    // Restores decimal output so that numbers written later to the same stream are not printed in
    // hex.
    out << std::dec;
}

// Dumps the value's raw bytes, padding included, so two values print alike only when their bytes
// match.
template <typename T> void PutHexOf(std::ostream& out, const T& value) {
    PutHex(out, &value, sizeof value);
}

// A name or group, its control characters (the tree path mark) in hex.
void PutPrintable(std::ostream& out, const char* text) {
    for (const char* c = text; *c != '\0'; ++c) {
        // A character below 32, such as 0x01, prints as "\x01", so the text stays on one line and
        // still shows the mark.
        if (static_cast<unsigned char>(*c) < 32) {
            out << "\\x";
            PutHex(out, c, 1);
        } else {
            out << *c;
        }
    }
}

// The vertices of one object, each named by where it stands: "g<row>.<i>"
// in the grid, "b<row>.<i>" in a border row, "m<i>" in the mesh's own list.
class CVertexNames {
public:
    void Add(const CVertex& v, std::string name) { m_names.emplace(&v, std::move(name)); }
    // Null and unregistered pointers get static strings, so the returned reference stays valid
    // after the call.
    const std::string& Of(const CVertex* v) const {
        static const std::string NONE = "null";
        static const std::string FOREIGN = "foreign";
        if (v == nullptr) {
            return NONE;
        }
        const auto found = m_names.find(v);
        return found != m_names.end() ? found->second : FOREIGN;
    }

private:
    std::unordered_map<const CVertex*, std::string> m_names;
};

class CImage {
public:
    explicit CImage(std::vector<std::string>& lines) : m_lines(lines) {}

    // The place is the object's index in the collected list, with "<p" added for a surface's
    // parent, or "mesh" for the document's mesh.
    void Object(C3DObject& object, const std::string& place) {
        std::ostringstream out;
        out << "object " << place << " " << object.GetTypeName() << " name ";
        PutPrintable(out, object.GetName());
        out << " group ";
        PutPrintable(out, object.GetGroupName());
        out << " kind " << object.m_nKind << " time " << object.m_nScanTime << " visible "
            << object.m_bVisible << " active " << object.m_bActive << " reserved "
            << object.m_nReserved1 << "," << object.m_nReserved2 << " next "
            << object.m_nNextVertexNo << " header ";
        PutHexOf(out, object.m_header);
        out << " area ";
        if (const tagSCAN_AREA* area = object.GetAreaParam()) {
            // Prints as many bytes as the area's own nSize field gives.
            PutHex(out, area, static_cast<size_t>(area->nSize));
        }
        out << " matrix ";
        PutHexOf(out, object.m_matrix);
        out << " material ";
        PutHexOf(out, object.m_material);
        out << " direction ";
        PutHexOf(out, object.m_vScanDir);
        m_lines.push_back(out.str());

        CVertexNames names;
        for (INT_PTR r = 0; r < object.m_grid.GetSize(); ++r) {
            Row(names, "g", r, *object.m_grid.GetAt(r));
        }
        auto* mesh = dynamic_cast<C3DPolyMeshObject*>(&object);
        // An object that is not a poly mesh ends after its grid rows.
        if (mesh == nullptr) {
            return;
        }
        if (auto* surface = dynamic_cast<C3DRectObject*>(&object)) {
            for (int k = 0; k < BORDER_COUNT; ++k) {
                Row(names, "b", k, surface->m_borderRows[k]);
            }
            // Boundaries are printed before the mesh's own vertices are named, so a boundary entry
            // only resolves to a grid or border vertex; any other entry prints as "foreign".
            for (const CVertexPtrArray& boundary : surface->m_boundaries) {
                std::ostringstream line;
                line << " boundary";
                for (INT_PTR i = 0; i < boundary.GetSize(); ++i) {
                    line << " " << names.Of(boundary[i]);
                }
                m_lines.push_back(line.str());
            }
        }
        // The mesh's own list is named as row 0, giving names such as "m0.5".
        Row(names, "m", 0, mesh->m_vertices);
        for (INT_PTR i = 0; i < mesh->m_facets.GetSize(); ++i) {
            const CFacet& facet = mesh->m_facets[i];
            std::ostringstream line;
            line << " facet " << i << " #" << facet.m_nNumber << " colour " << facet.m_nColor
                 << " corners " << facet.m_nCount << ":";
            // The corner list follows GetCornerCount, while the stored m_nCount is printed
            // separately before it.
            for (int k = 0; k < facet.GetCornerCount(); ++k) {
                line << " " << names.Of(facet.m_pVertex[k]);
            }
            m_lines.push_back(line.str());
        }
        for (INT_PTR i = 0; i < mesh->m_ridges.GetSize(); ++i) {
            const CRidge& ridge = mesh->m_ridges[i];
            std::ostringstream line;
            line << " ridge " << names.Of(ridge.m_pStart) << " " << names.Of(ridge.m_pEnd);
            m_lines.push_back(line.str());
        }
    }

private:
    // The facets a vertex belongs to are listed in ascending order: no file
    // keeps the order of its list (meshing links a sub-scan's band first,
    // reading links in facet order).
    void Row(CVertexNames& names, const char* kind, INT_PTR row, const CVertexArray& vertices) {
        for (INT_PTR i = 0; i < vertices.GetSize(); ++i) {
            const CVertex& v = vertices.GetAt(i);
            std::ostringstream name;
            name << kind << row << "." << i;
            names.Add(v, name.str());
            std::ostringstream line;
            line << " " << name.str() << " #" << v.m_nNumber << " raw " << v.m_ptRaw.x << ","
                 << v.m_ptRaw.y << "," << v.m_ptRaw.z << " world ";
            PutHexOf(line, v.m_vWorld);
            line << " flags " << v.m_dwFlags << " ridge " << v.m_nRidge << " facets";
            // The list is copied and sorted so that the line does not depend on the order in which
            // facets were linked.
            std::vector<DWORD> facets(v.m_arFacets.begin(), v.m_arFacets.end());
            std::sort(facets.begin(), facets.end());
            for (const DWORD f : facets) {
                line << " " << f;
            }
            m_lines.push_back(line.str());
        }
    }

    std::vector<std::string>& m_lines;
};

} // namespace

std::vector<std::string> DocumentImage(const C3DObjComplex& objects) {
    std::vector<std::string> lines;
    std::ostringstream head;
    head << "machine " << objects.m_strMachineName.GetString() << " rotation ";
    PutHexOf(head, objects.m_objRot);
    head << " mesh mode " << objects.m_bPolyMeshMode;
    lines.push_back(head.str());
    CImage image(lines);
    C3DObjArray all;
    // The objects are visited in the flat order CollectAll gives; their indices in this order are
    // the places printed.
    objects.CollectAll(all);
    for (INT_PTR i = 0; i < all.GetSize(); ++i) {
        std::ostringstream place;
        place << i;
        if (const auto* surface = dynamic_cast<const C3DRectObject*>(all[i]);
            surface != nullptr && surface->m_pParent != nullptr) {
            // Only a parent listed before the surface is marked; for example, a surface at index 3
            // whose parent is at 1 prints as "3<1".
            for (INT_PTR p = 0; p < i; ++p) {
                if (all[p] == surface->m_pParent) {
                    place << "<" << p;
                }
            }
        }
        image.Object(*all[i], place.str());
    }
    if (objects.m_pPolyMesh != nullptr) {
        image.Object(*objects.m_pPolyMesh, "mesh");
    }
    return lines;
}

::testing::AssertionResult SameImage(const std::vector<std::string>& expected,
                                     const std::vector<std::string>& actual) {
    // The shared prefix is checked first, so a changed line is reported before any difference in
    // length.
    const size_t common = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < common; ++i) {
        if (expected[i] != actual[i]) {
            return ::testing::AssertionFailure()
                   << "line " << i << " of " << expected.size() << "\n expected: " << expected[i]
                   << "\n   actual: " << actual[i];
        }
    }
    if (expected.size() != actual.size()) {
        // When one image is a prefix of the other, the first extra line is shown; for example, 5
        // lines expected and 4 found shows expected[4].
        return ::testing::AssertionFailure()
               << expected.size() << " lines expected, " << actual.size() << " found; next: "
               << (common < expected.size() ? expected[common] : actual[common]);
    }
    return ::testing::AssertionSuccess();
}
