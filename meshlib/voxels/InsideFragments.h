// Removal of loose fragments that face the inside volume.
//
// Where an open surface or a thin wall meets the inside volume on a slant,
// a lattice cube can have empty, surface and inside corners at once; its
// polygons then also turn towards the inside cell, and such faces can form
// small pieces of their own beside the surface. Hole closing leaves them
// open (they touch the inside). A piece of the mesh (faces joined across
// shared edges) in which every face has a corner next to an inside cell is
// such a fragment and is deleted; a piece with one face clear of the inside
// volume is real surface (a separate object too) and stays.
#pragma once

class CPolyMesh;

// Deletes the fragments; returns the number of faces deleted.
int RemoveInsideFragments(CPolyMesh& mesh);
