/*
 * Implements the shared part of a scan-area view: Init records the mode, parameters and view
 * rectangle, then SetParam builds one area object per area through the family's CreateAreaObject.
 * The array owns those objects as raw pointers, deleted in RemoveArea and RemoveAll. Mouse events
 * go to the objects in index order; a press, move or cursor query stops at the first object that
 * takes it, while a release reaches every object. DrawBuffered paints Draw and then DrawAreas
 * off-screen before a single blit. The rubber band is XOR-drawn, and m_ptLast carries the last
 * corner from one TrackRubberBand call to the next so it can be erased.
 */
#include "drivers/framework/view/ViewScreenBase.h"

#include "drivers/framework/ScanParam.h"
#include "platform/ui/gdi/Dc.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/virtualdc/VirtualDC.h"
#include "platform/ui/windows/Wnd.h"

#include <cassert>
#include <memory>

namespace {

// Pixels between the picture control's edge and the view.
constexpr int kViewInset = 3;

} // namespace

CViewScreenBase::~CViewScreenBase() {
    RemoveAll();
}

void CViewScreenBase::DrawAreas(CDC* dc) {
    m_aAreas.Draw(dc);
}

BOOL CViewScreenBase::Init(CWnd* picture, const tagSCANMODEINFO* modeInfo, CScanParam* param,
                           LPCTSTR firmware, BOOL metric) {
    assert(picture != nullptr && modeInfo != nullptr && m_pDlg != nullptr);
    m_pModeInfo = modeInfo;
    m_pParam = param;
    m_strFirm = firmware != nullptr ? firmware : "";
    m_bMetric = metric;
    CRect rect;
    picture->GetWindowRect(&rect);
    m_pDlg->ScreenToClient(&rect);
    // Dialog client coordinates: a picture at (10,10)-(210,110) gives the view (13,13)-(207,107),
    // which is 194 by 94 pixels.
    rect.DeflateRect(kViewInset, kViewInset);
    m_rcView = rect;
    SetParam(param);
    return 1;
}

BOOL CViewScreenBase::AttachArea(CAreaObjectBase* object, const tagSCAN_AREA* area) {
    return object->Attach(area, &m_pModeInfo->HardClip[3], &m_pModeInfo->HardClip[0]);
}

BOOL CViewScreenBase::SetParam(CScanParam* param) {
    // Old objects go first, so a null param leaves the view empty.
    RemoveAll();
    m_pParam = param;
    if (param == nullptr) {
        return 1;
    }
    for (int i = 0; i < param->GetAreaCount(); ++i) {
        // The object is added whether or not the attach succeeds, so object i always belongs to
        // area i.
        std::unique_ptr<CAreaObjectBase> object(CreateAreaObject());
        AttachArea(object.get(), param->GetArea(i));
        m_aAreas.Add(object.release());
    }
    return 1;
}

BOOL CViewScreenBase::UpdateAreas(CScanParam* param, int selected) {
    m_pParam = param;
    // Stops at the shorter of the two counts; with a null param nothing is attached, but the
    // selection is still set.
    for (int i = 0; i < GetAreaCount() && param != nullptr && i < param->GetAreaCount(); ++i) {
        AttachArea(m_aAreas.GetAt(i), param->GetArea(i));
    }
    Select(selected);
    return 1;
}

int CViewScreenBase::OnLButtonDown(UINT flags, POINT pt, int* changed) {
    // The first object that takes the press ends the search, so the lower index wins where hit
    // areas overlap.
    for (INT_PTR i = 0; i < m_aAreas.GetSize(); ++i) {
        if (m_aAreas.GetAt(i)->OnLButtonDown(flags, pt, changed)) {
            return 1;
        }
    }
    return 0;
}

int CViewScreenBase::OnLButtonUp(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) {
    for (INT_PTR i = 0; i < m_aAreas.GetSize(); ++i) {
        // Every object sees the release, whichever one took the press.
        m_aAreas.GetAt(i)->OnLButtonUp(flags, pt, ui, changed);
    }
    return 0;
}

void CViewScreenBase::OnLButtonDblClk(UINT flags, POINT pt) {
    for (INT_PTR i = 0; i < m_aAreas.GetSize(); ++i) {
        m_aAreas.GetAt(i)->OnLButtonDblClk(flags, pt, this);
    }
}

int CViewScreenBase::OnRButtonDown(UINT, POINT, int*) {
    return 0;
}

void CViewScreenBase::OnRButtonUp(UINT, POINT, CScanParamUIBase*, int*) {}

int CViewScreenBase::OnMouseMove(UINT flags, POINT pt, CScanParamUIBase* ui, int* changed) {
    int taken = 0;
    for (INT_PTR i = 0; i < m_aAreas.GetSize() && !taken; ++i) {
        taken = m_aAreas.GetAt(i)->OnMouseMove(flags, pt, ui, changed);
    }
    // Repaints on every move, whether or not any object took it.
    Invalidate();
    return taken;
}

BOOL CViewScreenBase::OnMouseWheel(UINT, short, POINT) {
    return FALSE;
}

BOOL CViewScreenBase::OnSetCursor(POINT pt, UINT hitTest) {
    for (INT_PTR i = 0; i < m_aAreas.GetSize(); ++i) {
        if (m_aAreas.GetAt(i)->OnSetCursor(pt, static_cast<int>(hitTest))) {
            return TRUE;
        }
    }
    return FALSE;
}

int CViewScreenBase::AddArea(const tagSCAN_AREA* area) {
    std::unique_ptr<CAreaObjectBase> object(CreateAreaObject());
    if (!AttachArea(object.get(), area)) {
        return -1;
    }
    const int index = static_cast<int>(m_aAreas.Add(object.release()));
    Select(index);
    return index;
}

int CViewScreenBase::RemoveArea(int index) {
    if (index < 0 || index >= GetAreaCount()) {
        return GetSelected();
    }
    delete m_aAreas.GetAt(index);
    m_aAreas.RemoveAt(index);
    // Removing index 2 of 4 selects 1; removing index 0 of 3 leaves 2 objects and selects the
    // last, index 1.
    Select(index > 0 ? index - 1 : GetAreaCount() - 1);
    return GetSelected();
}

void CViewScreenBase::Select(int index) {
    m_aAreas.Select(index);
    Invalidate();
}

const tagSCAN_AREA* CViewScreenBase::GetAreaOf(int index) const {
    if (index < 0 || index >= GetAreaCount()) {
        return nullptr;
    }
    return m_aAreas.GetAt(index)->GetArea();
}

void CViewScreenBase::Invalidate() {
    if (m_pDlg != nullptr && m_pDlg->GetSafeHwnd() != nullptr) {
        m_pDlg->InvalidateRect(&m_rcView, FALSE);
    }
}

void CViewScreenBase::DrawBuffered(CDC* dc) {
    CVirtualDC buffer;
    if (!buffer.Create(dc, &m_rcView)) {
        return;
    }
    // Areas paint over the background; if the buffer cannot be made, nothing is drawn at all.
    Draw(&buffer);
    DrawAreas(&buffer);
    buffer.BlitTo(dc, &m_rcView, SRCCOPY);
    buffer.Destroy();
}

void CViewScreenBase::RemoveAll() {
    for (INT_PTR i = 0; i < m_aAreas.GetSize(); ++i) {
        delete m_aAreas.GetAt(i);
    }
    m_aAreas.RemoveAll();
    // -1 means that no object is selected.
    m_aAreas.m_nSelected = -1;
}

void CViewScreenBase::DrawRubberBand(CDC* dc, POINT start, POINT last, POINT now) const {
    CRect old(start.x, start.y, last.x, last.y);
    CRect band(start.x, start.y, now.x, now.y);
    old.NormalizeRect();
    band.NormalizeRect();
    // The bands are view-relative; this moves them into the dialog client coordinates of dc.
    old.OffsetRect(m_rcView.left, m_rcView.top);
    band.OffsetRect(m_rcView.left, m_rcView.top);
    dc->IntersectClipRect(&m_rcView);
    CGdiObject* oldPen = dc->SelectStockObject(WHITE_PEN);
    CGdiObject* oldBrush = dc->SelectStockObject(HOLLOW_BRUSH);
    const int oldRop = dc->SetROP2(R2_XORPEN);
    // With XOR, drawing the previous band again restores the pixels under it.
    if (!old.IsRectEmpty()) {
        dc->Rectangle(&old);
    }
    if (!band.IsRectEmpty()) {
        dc->Rectangle(&band);
    }
    dc->SetROP2(oldRop);
    dc->SelectObject(oldBrush);
    dc->SelectObject(oldPen);
}

void CViewScreenBase::TrackRubberBand(POINT start, POINT now) {
    if (m_pDlg != nullptr && m_pDlg->GetSafeHwnd() != nullptr) {
        CClientDC dc(m_pDlg);
        DrawRubberBand(&dc, start, m_ptLast, now);
    }
    // Updated even without a window, so the next call's erase pass matches this band.
    m_ptLast = now;
}

bool CViewScreenBase::IsInView(POINT pt) const {
    // The rectangle starts at the origin because pt is view-relative; PtInRect excludes the right
    // and bottom edges.
    return CRect(0, 0, m_rcView.Width(), m_rcView.Height()).PtInRect(pt);
}
