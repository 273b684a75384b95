// Which buffers of the view's vertex-buffer control still show the
// document's objects, and the removal of those that show objects the
// container no longer holds (after an undo or a deletion), whatever kind of
// buffer they are: surfaces, the polylines of line scans, the points of
// point scans, ridges.
#pragma once

#include <vector>

class C3DObjComplex;
class IGLViewVertexBuffer;
class IGLViewVertexBufferCtrl;

// The buffers the container's objects hold: the display buffer of every
// object and sub-scan, their ridge buffers, and the polygon mesh's.
std::vector<IGLViewVertexBuffer*> CollectObjectBuffers(const C3DObjComplex& objects);

// Removes every buffer of the control that no object of the container holds
// and that is not one of `kept` (the tools' overlays, which belong to no
// object).
void RemoveBuffersOfDepartedObjects(IGLViewVertexBufferCtrl* pCtrl, const C3DObjComplex& objects,
                                    const std::vector<IGLViewVertexBuffer*>& kept);
