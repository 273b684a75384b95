// The exchange file the XVL converter reads, and the temporary file that
// holds it. Layout (little-endian): int32 vertex count; per vertex x, y, z as
// float32 world millimetres; int32 index count; per facet its corners'
// positions in the vertex block followed by -1.
#pragma once

#include "platform/core/Types.h"

#include <vector>

class CArchive;
class CFacet;
class CVertex;

// Makes a new, empty file of the private temporary folder with the prefix
// "SKV" and puts its path in the buffer of MAX_PATH characters. On failure
// the system's error text is shown in a box captioned "Error" and the
// result is FALSE.
BOOL MakeTempFileName(char* buffer);

// Writes the exchange file into the archive. Facets are taken when all
// their corners are among the vertices; the others are left out, so every
// index names a vertex of the file.
void WriteXvlExchange(CArchive& ar, const std::vector<CVertex*>& vertices,
                      const std::vector<CFacet*>& facets);

// Writes the exchange file to the temporary file made by MakeTempFileName:
// opened without following a symbolic link, others may not read it while it
// is written. File errors throw CFileException*.
void WriteXvlExchangeFile(LPCTSTR path, const std::vector<CVertex*>& vertices,
                          const std::vector<CFacet*>& facets);
