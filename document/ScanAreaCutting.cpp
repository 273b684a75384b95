// The cutting rule shared by the splitting around child scans and the merge
// of picked boxes.
#include "document/ScanAreaCutting.h"

#include "model/objects/RectObject.h"

#include <cstring>

CRect AreaBox(const tagSCAN_AREA& area) {
    // An area whose size word is shorter than the whole record counts as its first point only,
    // which gives a box of zero width and height at x1, y1.
    if (area.nSize < static_cast<int32_t>(sizeof(tagSCAN_AREA))) {
        return CRect(area.x1, area.y1, area.x1, area.y1);
    }
    CRect box(area.x1, area.y1, area.x2, area.y2);
    box.NormalizeRect();
    return box;
}

void SetAreaBox(tagSCAN_AREA& area, const RECT& box) {
    area.x1 = box.left;
    area.y1 = box.top;
    area.x2 = box.right;
    area.y2 = box.bottom;
}

tagRESCAN_PARAM CopyWithBox(const tagRESCAN_PARAM& param, const RECT& box) {
    tagRESCAN_PARAM piece{CopyScanArea(*param.pArea), param.pSource};
    SetAreaBox(*piece.pArea, box);
    return piece;
}

bool CutAround(CRect& box, const RECT& other, std::vector<CRect>& pending) {
    CRect overlap;
    // Each pass cuts one side off and loops until box and other no longer overlap. Box (0,0,10,10)
    // against other (5,5,20,20) overlaps at (5,5,10,10); the top lies above it, so (0,5,10,10)
    // goes to pending and the box becomes (0,0,10,5), which only touches other, and the loop ends
    // with true.
    while (overlap.IntersectRect(box, other)) {
        CRect piece;
        if (box.top < overlap.top) {
            piece = CRect(box.left, overlap.top, box.right, box.bottom);
            box.bottom = overlap.top;
        } else if (overlap.bottom < box.bottom) {
            piece = CRect(box.left, box.top, box.right, overlap.bottom);
            box.top = overlap.bottom;
        } else if (box.left < overlap.left) {
            piece = CRect(overlap.left, box.top, box.right, box.bottom);
            box.right = overlap.left;
        } else if (overlap.right < box.right) {
            piece = CRect(box.left, box.top, overlap.right, box.bottom);
            box.left = overlap.right;
        } else {
            return false; // the box lies within the other
        }
        // A piece equal to the overlap lies wholly inside other and is dropped: box (0,0,10,10)
        // against (0,5,10,20) drops (0,5,10,10) and keeps (0,0,10,5).
        if (piece != overlap) {
            pending.push_back(piece);
        }
    }
    return true;
}

void CollectChildRects(std::vector<RECT>& out, const C3DObject* pSource) {
    const auto* surface = dynamic_cast<const C3DRectObject*>(pSource);
    if (surface == nullptr) {
        return;
    }
    // Children without an area parameter add no box.
    for (const C3DRectObject* child : surface->m_subScans) {
        if (child->GetAreaParam() != nullptr) {
            out.push_back(AreaBox(*child->GetAreaParam()));
        }
    }
}

void SplitAroundRects(std::vector<tagRESCAN_PARAM>& out, const std::vector<RECT>& rects,
                      const tagRESCAN_PARAM& param) {
    CRect box = AreaBox(*param.pArea);
    std::vector<CRect> pending;
    bool inside = false;
    for (const RECT& rect : rects) {
        if (!CutAround(box, rect, pending)) {
            inside = true; // already scanned: nothing of it is kept
            break;
        }
    }
    if (!inside) {
        out.push_back(CopyWithBox(param, box));
    }
    // Pending pieces can still overlap this rectangle or others, so each is split again against
    // the whole list before its parts are appended.
    for (const CRect& piece : pending) {
        SplitAroundRects(out, rects, CopyWithBox(param, piece));
    }
}
