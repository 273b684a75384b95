/*
 * Manages the document's list of scan objects. It gives lines, points and surfaces default names,
 * and it turns tree paths stored in group names into parent and sub-scan links between surface
 * objects. FlattenHierarchy undoes those links, and the list can also be read and written. After
 * RebuildHierarchy, sub-scans live in their parent's m_subScans and no longer in the array.
 * CollectAll and CollectRectObjects walk that tree depth first, parent before children. Loading
 * reads a count and then, for each object, a type name followed by that object's own Serialize.
 */
#include "model/files/ArchiveIO.h"
#include "model/objects/ObjComplex.h"
#include "model/objects/ObjectNames.h"
#include "model/objects/RectObject.h"
#include "model/objects/ScanObjectFactory.h"
#include "platform/core/Exceptions.h"
#include "platform/core/files/Archive.h"

#include <cstring>
#include <optional>
#include <vector>

namespace {

// First byte of a group name that holds a tree path.
constexpr char TREE_PATH_MARK = '\x01';
// Largest index a tree path may hold.
constexpr int MAX_TREE_INDEX = 1000000;

// An object counts as rotary when either of its first two coordinate systems is ROTARY.
bool IsRotary(const C3DObject& object) {
    return object.m_header.nCoordSys[0] == ROTARY || object.m_header.nCoordSys[1] == ROTARY;
}

bool IsTypeName(const C3DObject& object, const char* name) {
    return std::strcmp(object.GetTypeName(), name) == 0;
}

// Areas differ in form or in a coordinate of the points their form has.
bool AreasDiffer(const tagSCAN_AREA& a, const tagSCAN_AREA& b) {
    // Point-form areas compare only their first point. For example, two point areas with the same
    // x1, y1 and z1 are equal even when their second points differ.
    if (a.nAreaForm != b.nAreaForm || a.x1 != b.x1 || a.y1 != b.y1 || a.z1 != b.z1) {
        return true;
    }
    return a.nAreaForm != SCAN_AREA_POINT && (a.x2 != b.x2 || a.y2 != b.y2 || a.z2 != b.z2);
}

// Numbering state of AssignDefaultNames.
struct DefaultNamer {
    ScanNameCounters counters;
    std::optional<tagSCAN_AREA> remembered;

    // A rotary surface clears the remembered area, so the next plane surface starts a new plane
    // group. A plane surface starts a new group when no area is remembered, or when it has a
    // rotation axis and its area differs from the remembered one. Starting a group resets the
    // surface counter and advances the plane counter. Sub-scans are named next, sharing the same
    // counters.
    void NameSurface(C3DRectObject& surface) {
        char name[OBJECT_NAME_SIZE];
        if (IsRotary(surface)) {
            remembered.reset();
            FormatObjectName(name, NAME_ROTARY, counters.Next(counters.rotary, NAME_ROTARY));
        } else {
            const tagSCAN_AREA area =
                surface.GetAreaParam() != nullptr ? *surface.GetAreaParam() : tagSCAN_AREA{};
            if (remembered && surface.m_header.nRotateAxis != 0 && AreasDiffer(*remembered, area)) {
                remembered.reset();
            }
            if (!remembered) {
                counters.surface = NameCounter{};
                counters.Next(counters.plane, GROUP_PLANE);
            }
            FormatObjectName(name, NAME_SURFACE, counters.Next(counters.surface, NAME_SURFACE));
            // A sub-scan's group holds its tree path, which stays.
            if (surface.m_header.nAxisRotReso != 0 && surface.m_pParent == nullptr) {
                char group[OBJECT_NAME_SIZE];
                FormatObjectName(group, GROUP_PLANE, counters.plane.last);
                surface.SetGroupName(group);
            }
            remembered = area;
        }
        surface.SetName(name);
        for (C3DRectObject* child : surface.m_subScans) {
            NameSurface(*child);
        }
    }

    void NameNumbered(C3DObject& object, const char* prefix, NameCounter& counter) {
        char name[OBJECT_NAME_SIZE];
        FormatObjectName(name, prefix, counters.Next(counter, prefix));
        object.SetName(name);
    }
};

// The indexes of a tree path: decimal numbers separated by commas. Empty when
// the text is not such a path.
std::vector<int> ParseTreePath(const char* text) {
    // For example, "0,2" gives {0, 2}. "", "1,,2", "3," and "a" each give an empty path, because a
    // comma or the end must follow at least one digit.
    std::vector<int> path;
    int number = 0;
    bool digits = false;
    for (const char* p = text;; ++p) {
        if (*p >= '0' && *p <= '9') {
            number = number * 10 + (*p - '0');
            digits = true;
            // The check after each digit keeps number from overflowing, since the largest value
            // ever multiplied is 1000000.
            if (number > MAX_TREE_INDEX) {
                return {};
            }
        } else if ((*p == ',' || *p == '\0') && digits) {
            path.push_back(number);
            number = 0;
            digits = false;
            if (*p == '\0') {
                return path;
            }
        } else {
            return {};
        }
    }
}

// Objects are appended depth first, each parent before its sub-scans. With surfacesOnly, objects
// that are not surfaces are skipped.
void AppendWithSubScans(C3DObjArray& list, C3DObject* object, bool surfacesOnly) {
    auto* surface = dynamic_cast<C3DRectObject*>(object);
    if (!surfacesOnly || surface != nullptr) {
        list.Add(object);
    }
    if (surface != nullptr) {
        for (C3DRectObject* child : surface->m_subScans) {
            AppendWithSubScans(list, child, surfacesOnly);
        }
    }
}

// Longest type name an object list holds; its length prefix is one byte.
constexpr BYTE MAX_TYPE_NAME = 16;

CString ReadTypeName(CArchive& ar) {
    const BYTE length = ArchiveReadByte(ar);
    // A length over 16 throws before any text is read. The zeroed buffer keeps the text
    // NUL-terminated.
    if (length > MAX_TYPE_NAME) {
        ThrowBadArchive();
    }
    char text[MAX_TYPE_NAME + 1] = {};
    for (BYTE i = 0; i < length; ++i) {
        text[i] = static_cast<char>(ArchiveReadByte(ar));
    }
    return CString(text);
}

} // namespace

// With bOnlyUnnamed, the counters start from the highest numbers already in use and named objects
// are skipped. Otherwise every line, point and surface is renamed from fresh counters. Sub-scans
// are reached only through NameSurface, so a named parent that is skipped keeps its sub-scans'
// names as well.
void C3DObjArray::AssignDefaultNames(BOOL bOnlyUnnamed) {
    DefaultNamer namer;
    if (bOnlyUnnamed) {
        namer.counters.TakeHighestInUse(*this);
    }
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        C3DObject* object = GetAt(i);
        if (bOnlyUnnamed && object->GetName()[0] != '\0') {
            continue;
        }
        if (IsTypeName(*object, "LINE")) {
            namer.NameNumbered(*object, NAME_LINE, namer.counters.lines);
        } else if (IsTypeName(*object, "POINT")) {
            namer.NameNumbered(*object, NAME_POINT, namer.counters.points);
        } else if (auto* surface = dynamic_cast<C3DRectObject*>(object)) {
            namer.NameSurface(*surface);
        }
    }
}

int C3DObjArray::RebuildHierarchy() {
    // The objects that stay at the top level move down over the sub-scans
    // taken out, in one pass: the first kept of them are the list "at that
    // moment" that a path's first index names.
    INT_PTR kept = 0;
    INT_PTR i = 0;
    try {
        for (; i < GetSize(); ++i) {
            C3DObject* object = GetAt(i);
            // kept is passed as the top-level size, so a path can only name an object already kept
            // before this one.
            if (TakeUnderParent(object, kept)) {
                continue;
            }
            SetAt(kept++, object);
        }
    } catch (...) {
        // Out of memory: the objects not yet walked stay at the top level.
        for (; i < GetSize(); ++i) {
            SetAt(kept++, GetAt(i));
        }
        // The array is cut to the kept objects before rethrowing, so no object appears twice in
        // it.
        SetSize(kept);
        throw;
    }
    SetSize(kept);
    // Each top-level surface is given its own index once all links exist.
    for (INT_PTR t = 0; t < GetSize(); ++t) {
        if (auto* surface = dynamic_cast<C3DRectObject*>(GetAt(t))) {
            surface->SetChildPaths(static_cast<int>(t));
        }
    }
    return static_cast<int>(GetSize());
}

bool C3DObjArray::TakeUnderParent(C3DObject* object, INT_PTR topLevel) {
    // Objects without the mark stay at the top level with their group name unchanged.
    if (object->GetGroupName()[0] != TREE_PATH_MARK) {
        return false;
    }
    const std::vector<int> path = ParseTreePath(object->GetGroupName() + 1);
    // The path must name a surface standing before the object.
    C3DRectObject* parent = nullptr;
    // path[0] must be below topLevel, and each later index walks one level of m_subScans. For
    // example, the path {2, 1} names sub-scan 1 of top-level object 2.
    if (!path.empty() && path[0] < topLevel) {
        parent = dynamic_cast<C3DRectObject*>(GetAt(path[0]));
        for (size_t k = 1; parent != nullptr && k < path.size(); ++k) {
            parent = static_cast<size_t>(path[k]) < parent->m_subScans.size()
                         ? parent->m_subScans[static_cast<size_t>(path[k])]
                         : nullptr;
        }
    }
    auto* child = dynamic_cast<C3DRectObject*>(object);
    if (parent == nullptr || child == nullptr) {
        // When the path cannot be resolved, or the object is not a surface, the group name is
        // cleared and the object stays at the top level.
        object->SetGroupName("");
        return false;
    }
    parent->m_subScans.push_back(child);
    child->m_pParent = parent;
    return true;
}

// The links are cleared, so no object is both in the array and a parent's sub-scan. The array ends
// up parent-first, in depth-first order.
void C3DObjArray::FlattenHierarchy() {
    C3DObjArray flat;
    CollectAll(flat);
    RemoveAll();
    for (INT_PTR i = 0; i < flat.GetSize(); ++i) {
        if (auto* surface = dynamic_cast<C3DRectObject*>(flat[i])) {
            surface->m_subScans.clear();
            surface->m_pParent = nullptr;
        }
        Add(flat[i]);
    }
}

void C3DObjArray::CollectAll(C3DObjArray& list) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        AppendWithSubScans(list, GetAt(i), false);
    }
}

void C3DObjArray::CollectRectObjects(C3DObjArray& list) const {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        AppendWithSubScans(list, GetAt(i), true);
    }
}

// Storing writes the type name and then the object. Loading rejects unknown types and the polygon
// mesh, and deletes the new object if its Serialize throws, leaving pObject unchanged.
void C3DObjArray::SerializeObject(CArchive& ar, C3DObject*& pObject) {
    if (ArchiveIsStoring(ar)) {
        ar << CString(pObject->GetTypeName());
        pObject->Serialize(ar);
        return;
    }
    const CString typeName = ReadTypeName(ar);
    ScanObjectClass cls;
    if (!ScanObjectClassOfType(typeName, &cls) || cls == ScanObjectClass::PolyMesh) {
        ThrowBadArchive();
    }
    C3DObject* object = NewScanObject(cls);
    if (object == nullptr) {
        AfxThrowArchiveException(CArchiveException::badClass);
    }
    try {
        object->Serialize(ar);
    } catch (...) {
        delete object;
        throw;
    }
    pObject = object;
}

void C3DObjArray::Serialize(CArchive& ar) {
    if (ArchiveIsStoring(ar)) {
        // The count and the entries of this array are written in order.
        ArchiveWriteInt(ar, static_cast<int32_t>(GetSize()));
        for (INT_PTR i = 0; i < GetSize(); ++i) {
            C3DObject* object = GetAt(i);
            SerializeObject(ar, object);
        }
        return;
    }
    const int32_t count = ArchiveReadCount(ar);
    for (int32_t i = 0; i < count; ++i) {
        C3DObject* object = nullptr;
        SerializeObject(ar, object);
        // If a later object fails to load, the objects already added stay in the array.
        Add(object);
    }
}
