// The standard controls of dialogs. Each wraps the Qt widget the dialog
// builder made for a template control of its class; code gets one with
// GetDlgItem (and a cast to the class the template gives) or attaches its own
// subclass with SubclassDlgItem / DDX_Control.
#pragma once

#include "platform/core/strings/String.h"
#include "platform/ui/controls/ToolTipCtrl.h"
#include "platform/ui/controls/TreeCtrl.h"
#include "platform/ui/windows/Wnd.h"

class CBitmap;

constexpr int CB_ERR = -1;
constexpr int LB_ERR = -1;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// Text, frame or picture. Frames and pictures paint themselves through OnPaint,
// which a subclass overrides to draw its picture; they cover only what they
// draw, so the dialog's own painting shows through them. Without SS_NOTIFY a
// static lets the mouse through to the dialog.
// An SS_ICON static shows the icon SetIcon gives at its top left, an
// SS_BITMAP static the bitmap SetBitmap gives (copied); each setter returns
// what was shown before (SetBitmap: whether there was a picture).
class CStatic : public CWnd {
public:
    HICON SetIcon(HICON icon);
    HICON GetIcon() const;
    BOOL SetBitmap(const CBitmap* bitmap);

protected:
    void OnPaint() override;
};

// What an owner-drawn control is to draw (WM_DRAWITEM's lParam).
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x1;
constexpr UINT ODA_SELECT = 0x2; // the selected (pressed) state changed
constexpr UINT ODA_FOCUS = 0x4;  // the focus changed
constexpr UINT ODS_SELECTED = 0x1;
constexpr UINT ODS_DISABLED = 0x4;
constexpr UINT ODS_FOCUS = 0x10;

class CDC;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    CDC* pDC; // the DC to draw with, valid during the call
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

// Push, check, radio and group buttons. An owner-drawn button (BS_OWNERDRAW)
// is painted by DrawItem, which a subclass overrides; the dialog sends it
// WM_DRAWITEM first and, unless the dialog handles that, the button draws itself.
//
// A button with BS_ICON or BS_BITMAP shows the picture SetIcon or SetBitmap
// gives instead of its text; other buttons show it beside the text.
class CButton : public CWnd {
public:
    // A button made in code (BS_* in style), a child of parent.
    BOOL Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    int GetCheck() const;
    void SetCheck(int check);
    HICON SetIcon(HICON icon); // the icon is not owned: it must outlive its use
    HICON GetIcon() const;
    BOOL SetBitmap(const CBitmap* bitmap); // the bitmap is copied
    // The size the button needs to show its caption whole: for a push
    // button, its label with the style's button margin on each side inside
    // its frame. FALSE for a button without a window.
    BOOL GetIdealSize(SIZE* size) const;
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem);
};

class CEdit : public CWnd {
public:
    void SetSel(int start, int end, BOOL bNoScroll = FALSE);
    void GetSel(int& start, int& end) const;
    void ReplaceSel(LPCTSTR text, BOOL bCanUndo = FALSE);
    void LimitText(int maxChars = 0);
    BOOL SetReadOnly(BOOL bReadOnly = TRUE);
};

// Shared item operations of combo and list boxes: texts with item data.
// Selection-change notifications (CBN_SELCHANGE, LBN_SELCHANGE) report the
// user's changes only, never those made by these calls.
class CItemListCtrl : public CWnd {
public:
    int AddString(LPCTSTR text);
    int InsertString(int index, LPCTSTR text);
    int DeleteString(UINT index);
    void ResetContent();
    int GetCount() const;
    int GetCurSel() const;
    int SetCurSel(int index);
    int SetItemData(int index, DWORD_PTR data);
    DWORD_PTR GetItemData(int index) const;
    CString GetItemText(int index) const;
    int FindStringExact(int startAfter, LPCTSTR text) const;
};

class CComboBox : public CItemListCtrl {
public:
    void GetLBText(int index, CString& text) const { text = GetItemText(index); }
    int SelectString(int startAfter, LPCTSTR text);
};

class CListBox : public CItemListCtrl {
public:
    void GetText(int index, CString& text) const { text = GetItemText(index); }
};

// Up-down buttons beside a buddy edit: each click sends UDN_DELTAPOS (WM_NOTIFY,
// a nonzero result refuses the step) and then WM_VSCROLL (WM_HSCROLL with UDS_HORZ)
// with SB_THUMBPOSITION and the new position to the parent. The range is
// 100..0 until set, so that with it the up arrow gives a negative delta.
class CSpinButtonCtrl : public CWnd {
public:
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    void GetRange32(int& lower, int& upper) const;
    int SetPos(int pos);
    int GetPos() const;
    CWnd* SetBuddy(CWnd* buddy);
    CWnd* GetBuddy() const;
    // One step as a click does it (delta +1 up, -1 down).
    void Step(int delta);

private:
    int m_nLower = 100;
    int m_nUpper = 0;
    int m_nPos = 0;
    HWND m_hBuddy = nullptr;
};

class CSliderCtrl : public CWnd {
public:
    void SetRange(int minimum, int maximum, BOOL bRedraw = FALSE);
    int GetRangeMin() const;
    int GetRangeMax() const;
    void SetPos(int pos);
    int GetPos() const;
    void SetTicFreq(int frequency);
    int SetPageSize(int size);
};

class CProgressCtrl : public CWnd {
public:
    // A progress bar made in code, a child of parent.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
    void SetRange(short lower, short upper) { SetRange32(lower, upper); }
    void SetRange32(int lower, int upper);
    int SetPos(int pos);
    int GetPos() const;
    int OffsetPos(int delta);
    int SetStep(int step);
    int StepIt();

private:
    int m_nStep = 10;
};
