/*
 * Keeps the selection index and each object's selected flag in step, and draws the selected object
 * last so it lies above the others.
 */
#include "drivers/framework/view/AreaObjectArray.h"

void CAreaObjectArray::Select(int index) {
    m_nSelected = index;
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        GetAt(i)->SetSelected(i == index);
    }
}

int CAreaObjectArray::Draw(CDC* dc) {
    for (INT_PTR i = 0; i < GetSize(); ++i) {
        if (i != m_nSelected) {
            GetAt(i)->Draw(dc);
        }
    }
    if (m_nSelected < 0 || m_nSelected >= GetSize()) {
        return -1;
    }
    GetAt(m_nSelected)->Draw(dc);
    return m_nSelected;
}
