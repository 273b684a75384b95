/* The C interface of the meshing library: the four functions the program
 * binds by name. The library defines its exports against these prototypes
 * (so a differing signature does not compile), and the program takes its
 * function-pointer types from them.
 *
 * This header is plain C so that it compiles in C and C++ alike. */
#ifndef SKAVO_CONTRACTS_MESHLIB_MESHLIBEXPORTS_H
#define SKAVO_CONTRACTS_MESHLIB_MESHLIBEXPORTS_H

#include "contracts/meshlib/Pt2MeshParam.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The library's version number. */
int GetDLLVersion(void);
/* Reads a point exchange file (see contracts/exchange/PointExchangeRecord.h). */
int Load(const char* pszPath);
/* Builds the mesh of the points loaded and writes it as a mesh exchange file. */
int GetPolyMesh(const char* pszPath, const tagPT2MESH_PARAM* pParam);
/* Writes the built-in test meshes to the file when nFlag is 0 (then 1); else 0. */
int Test(int nFlag, const char* pszPath);

#ifdef __cplusplus
}
#endif

#endif
