// Building one polygon mesh from the surface scans with the meshing library:
// the points go to the library in a point exchange file, the library builds
// the mesh and writes a mesh exchange file, which is read into a new polygon
// mesh object. The library is loaded for one hand-over and freed at its end.
#pragma once

#include "contracts/meshlib/MeshLibExports.h"
#include "model/objects/PolyMeshObject.h"
#include "platform/core/strings/String.h"
#include "platform/core/system/Module.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class C3DRectObject;

// Meshing options, passed through to the library unchanged, as first offered.
constexpr tagPT2MESH_PARAM DEFAULT_PT2MESH_PARAM = {48, 0, 8, 5};

// The library's entry points (types from their prototypes), all required.
struct tagMESHLIB_ENTRIES {
    decltype(&GetDLLVersion) pfnGetDLLVersion = nullptr;
    decltype(&Load) pfnLoad = nullptr;
    decltype(&GetPolyMesh) pfnGetPolyMesh = nullptr;
    decltype(&Test) pfnTest = nullptr;
};

// File name of the meshing library, installed in the program's folder.
constexpr const char* MESH_LIBRARY_FILE = "libTessra.so";
// The program's folder, where the meshing library is looked for.
CString GetMeshLibraryFolder();

// Loads folder/libTessra.so and binds "GetDLLVersion" (called once at once),
// "Load", "GetPolyMesh" and "Test" in that order. Null, with the library freed
// and the entries cleared, when the library or any entry point is missing.
HMODULE LoadMeshLibrary(tagMESHLIB_ENTRIES* pEntries, const CString& folder);

// The whole hand-over of the surfaces (in list order) to the library in the
// folder. Returns the new mesh, reset and filled, or null: no temporary file
// (the system's error is shown), a missing library or entry point (message
// 170 naming the application), a write or read error of an exchange file (its
// own message), or the library reporting no points, an error or a cancel (no
// message of its own). Both exchange files are made exclusively in the
// private temporary folder and are gone when this returns; a malformed mesh
// file gives no mesh at all, so a caller's old mesh stays.
std::unique_ptr<C3DPolyMeshObject>
CreatePolyMeshFromSurfaces(const std::vector<const C3DRectObject*>& surfaces,
                           const tagPT2MESH_PARAM* pParam,
                           const CString& libraryFolder = GetMeshLibraryFolder());
