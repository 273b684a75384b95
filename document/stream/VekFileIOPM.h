// Writes the polygon mesh as a scan-data stream of one surface block: its
// vertices as one row in units of 0.025 mm (world millimetres times 40), all
// valid, and its facets. A reader refuses such a stream as "no scanning data".
#pragma once

#include "document/stream/VekFileIO.h"

class C3DPolyMeshObject;

class CVekFileIOPM : public CVekFileIO {
public:
    using CVekFileIO::CVekFileIO;

    // Writes the mesh at the current version; the facets are written whatever
    // writeFaces says (it only counts them into the progress). With
    // selectedOnly only selected vertices and facets whose corners are all
    // selected. A mesh without facets gives the header alone. FALSE when the
    // user cancelled.
    virtual BOOL SavePolyMesh(C3DPolyMeshObject* mesh, BOOL binary, BOOL writeFaces,
                              BOOL selectedOnly, BOOL visibleOnly);

protected:
    // The object rotation of a mesh stream is zero: its vertices are world positions.
    void GetObjRot(float out[3]) const override;
    BOOL WriteAscii(BOOL selectedOnly, BOOL visibleOnly) override;
    BOOL WriteBinary(BOOL selectedOnly, BOOL visibleOnly) override;

private:
    // Calls vertex(x, y, z) with the scaled position of every written vertex
    // (after numbering it); FALSE as soon as vertex returns FALSE.
    template <typename VisitVertex> BOOL ForEachMeshVertex(BOOL selectedOnly, VisitVertex vertex);
    int CountMeshVertices(BOOL selectedOnly) const;

    C3DPolyMeshObject* m_pMesh = nullptr;
};
