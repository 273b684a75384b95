// The options of the Delete Abnormal Faces and Create Polygon Mesh commands.
// They are kept for the run of the program and not saved: each run starts
// with the values below, and a dialog's OK replaces them.
#pragma once

#include "model/edit/AbnormalFaces.h"
#include "model/files/PolyMeshHandOver.h"
#include "platform/core/Types.h"

class C3DObjComplex;

// Starts as {angle test on, 65 degrees, length test on, 6 pitches, exclude
// empty data on}.
tagDEL_ABNORMAL_OPT& AbnormalFacesOptions();
// Starts as {-z and +z sides open (48), no solid, gap 8, detail 5}.
tagPT2MESH_PARAM& PolyMeshOptions();
// Whether the abnormal-face deletion may exclude empty scan data: only for a
// first object that is a plane scan with neither axis circumferential (the
// working copies of its coordinate systems are refreshed on the way) and no
// rotary-table divisions.
BOOL CanExcludeEmptyData(C3DObjComplex* pObjects);
