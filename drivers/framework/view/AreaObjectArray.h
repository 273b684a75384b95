// CAreaObjectArray: the view screen's list of area objects with the index of
// the selected one. The screen owns the objects in it.
#pragma once

#include "drivers/framework/view/AreaObjectBase.h"
#include "platform/core/collections/PtrArray.h"

class CAreaObjectArray : public CTypedPtrArray<CPtrArray, CAreaObjectBase*> {
public:
    // Selects the object at index (-1 or any index out of range: none); each
    // object's selection flag follows.
    void Select(int index);
    int GetSelected() const { return m_nSelected; }
    // Draws the unselected objects in order, then the selected one on top;
    // returns the selected index, -1 when none is selected.
    int Draw(CDC* dc);

    int m_nSelected = -1;
};
