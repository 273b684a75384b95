/*
 * Implements the dialog control classes on Qt widgets. Each method finds the widget behind its
 * window and casts it to the expected Qt type. When the cast fails, the method does nothing or
 * returns a neutral value such as 0, FALSE, CB_ERR or null. Combo and list boxes share one
 * adapter, and item data and tree state images are kept in custom Qt item roles. Programmatic
 * changes to items, selection and slider position are made with signals blocked, while the spin
 * control keeps its own range and position and reports steps to its parent by messages.
 */
#include "platform/ui/Controls.h"

#include "platform/ui/Icon.h"
#include "platform/ui/WindowDc.h"
#include "platform/ui/qt/IconImage.h"
#include "platform/ui/qt/WindowAccess.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QProgressBar>
#include <QSignalBlocker>
#include <QSlider>
#include <QTreeWidget>

#include <algorithm>

namespace {

// Null when the window's widget is of another type. Callers treat that as "no control" and fall
// back to their neutral result.
template <typename W> W* As(const CWnd* wnd) {
    return qobject_cast<W*>(ui::WidgetOf(wnd));
}

// A null pointer gives an empty string. Text is read as UTF-8 bytes.
QString Text(LPCTSTR text) {
    return QString::fromUtf8(text != nullptr ? text : "");
}

// Role holding SetItemData values, for combo and list items and for tree items in column 0. It
// differs from kTreeStateRole, so data and state image never overwrite each other.
constexpr int kItemDataRole = Qt::UserRole + 1;

// Combo and list boxes keep items the same way; this adapts the two widgets.
// Changes made by code send no notification (selection and edit changes are
// the user's, as on the original platform), so the widget's signals are held
// while code changes it.
struct ItemList {
    QComboBox* combo;
    QListWidget* list;

    // The blocker lasts until the end of the caller's scope, so every change the caller makes
    // before returning sends no signal.
    QSignalBlocker Quiet() const {
        return QSignalBlocker(combo != nullptr ? static_cast<QObject*>(combo) : list);
    }

    // With neither widget the count is 0, so Valid fails for every index and the item methods
    // return CB_ERR, 0 or empty text.
    int Count() const { return combo ? combo->count() : list ? list->count() : 0; }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    void Insert(int index, const QString& text) {
        if (combo) {
            combo->insertItem(index, text);
        } else if (list) {
            list->insertItem(index, text);
        }
    }
    // An out-of-range index gives an invalid QVariant, which GetItemData turns into 0 and
    // GetItemText into an empty string.
    QVariant Data(int index, int role) const {
        if (!Valid(index)) {
            return {};
        }
        return combo ? combo->itemData(index, role) : list->item(index)->data(role);
    }
    // No range check here; SetItemData checks Valid before calling.
    void SetData(int index, int role, const QVariant& value) {
        if (combo) {
            combo->setItemData(index, value, role);
        } else if (list) {
            list->item(index)->setData(role, value);
        }
    }
};

// A QComboBox is not a QListWidget, so at most one of the two pointers is non-null.
ItemList Items(const CWnd* wnd) {
    return ItemList{As<QComboBox>(wnd), As<QListWidget>(wnd)};
}

// A tree handle is the QTreeWidgetItem pointer itself, with no lookup table, and null stays null.
QTreeWidgetItem* Item(HTREEITEM item) {
    return reinterpret_cast<QTreeWidgetItem*>(item);
}
HTREEITEM Handle(QTreeWidgetItem* item) {
    return reinterpret_cast<HTREEITEM>(item);
}
// Keeps the raw state image index of a tree item, including indices other than the two check box
// states.
constexpr int kTreeStateRole = Qt::UserRole + 2;

} // namespace

// Styles up to SS_RIGHT are text styles that the label paints itself. Only the rectangle, frame
// and icon styles are drawn here, and any other style paints nothing.
void CStatic::OnPaint() {
    if ((GetStyle() & SS_TYPEMASK) <= SS_RIGHT) {
        Default(); // text: the label draws itself
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    switch (GetStyle() & SS_TYPEMASK) {
    case SS_BLACKRECT:
        dc.FillSolidRect(&client, RGB(0, 0, 0));
        break;
    case SS_BLACKFRAME:
        dc.Draw3dRect(&client, RGB(0, 0, 0), RGB(0, 0, 0));
        break;
    case SS_ETCHEDFRAME:
        // Gray on the top and left, white on the bottom and right.
        dc.Draw3dRect(&client, RGB(128, 128, 128), RGB(255, 255, 255));
        break;
    case SS_ICON:
        DrawIcon(&dc, 0, 0, m_hIcon);
        break;
    default:
        break;
    }
}

// The owner-drawn button's base painting only fills its rectangle with light gray.
void CButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    // Plain face: the subclass that asked for owner drawing paints the rest.
    drawItem->pDC->FillSolidRect(&drawItem->rcItem, RGB(240, 240, 240));
}

// Returns the previous icon. Invalidate makes the next OnPaint draw the new one when the style is
// SS_ICON.
HICON CStatic::SetIcon(HICON icon) {
    const HICON previous = m_hIcon;
    m_hIcon = icon;
    Invalidate();
    return previous;
}

// The handle is stored even without a button widget. With BS_ICON the caption is cleared so only
// the icon shows; a null icon removes the image but does not bring back the text.
HICON CButton::SetIcon(HICON icon) {
    const HICON previous = m_hIcon;
    m_hIcon = icon;
    if (auto* button = As<QAbstractButton>(this)) {
        if (icon == nullptr) {
            button->setIcon(QIcon());
        } else {
            button->setIcon(QIcon(QPixmap::fromImage(icon->image)));
            if (GetStyle() & BS_ICON) {
                button->setText(QString());
            }
        }
    }
    return previous;
}

// Reports only checked or unchecked, never an indeterminate state.
int CButton::GetCheck() const {
    auto* button = As<QAbstractButton>(this);
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

// Any value other than BST_UNCHECKED checks the button.
void CButton::SetCheck(int check) {
    if (auto* button = As<QAbstractButton>(this)) {
        button->setChecked(check != BST_UNCHECKED);
    }
}

// Start -1 removes the selection. An end below 0 or past the text selects to the end, so for
// "hello", SetSel(2, -1) selects 3 characters from 2. The third argument is ignored.
void CEdit::SetSel(int start, int end, BOOL) {
    auto* edit = As<QLineEdit>(this);
    if (edit == nullptr) {
        return;
    }
    const int length = static_cast<int>(edit->text().size());
    if (start == -1) {
        edit->deselect();
        return;
    }
    if (end < 0 || end > length) {
        end = length;
    }
    start = std::clamp(start, 0, length);
    edit->setSelection(start, end - start);
}

// Without a selection, start and end both equal the cursor position.
void CEdit::GetSel(int& start, int& end) const {
    auto* edit = As<QLineEdit>(this);
    start = end = 0;
    if (edit == nullptr) {
        return;
    }
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        end = start + static_cast<int>(edit->selectedText().size());
    } else {
        start = end = edit->cursorPosition();
    }
}

// QLineEdit::insert replaces the selected text, or inserts at the cursor when nothing is selected.
void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
    if (auto* edit = As<QLineEdit>(this)) {
        edit->insert(Text(text));
    }
}

// Zero or a negative count sets the limit to 32767.
void CEdit::LimitText(int maxChars) {
    if (auto* edit = As<QLineEdit>(this)) {
        edit->setMaxLength(maxChars <= 0 ? 32767 : maxChars);
    }
}

// FALSE only when the window is not a line edit.
BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    auto* edit = As<QLineEdit>(this);
    if (edit == nullptr) {
        return FALSE;
    }
    edit->setReadOnly(bReadOnly != FALSE);
    return TRUE;
}

int CItemListCtrl::AddString(LPCTSTR text) {
    return InsertString(-1, text);
}

// An index outside 0..count appends. With 3 items, InsertString(7, ...) inserts at 3 and returns
// 3. CB_ERR is returned when the count did not grow.
int CItemListCtrl::InsertString(int index, LPCTSTR text) {
    ItemList items = Items(this);
    const QSignalBlocker quiet = items.Quiet();
    const int count = items.Count();
    if (index < 0 || index > count) {
        index = count;
    }
    items.Insert(index, Text(text));
    return items.Count() > count ? index : CB_ERR;
}

// takeItem hands the item back to the caller, so it is deleted here. The remaining count is
// returned.
int CItemListCtrl::DeleteString(UINT index) {
    ItemList items = Items(this);
    const QSignalBlocker quiet = items.Quiet();
    if (!items.Valid(static_cast<int>(index))) {
        return CB_ERR;
    }
    if (items.combo) {
        items.combo->removeItem(static_cast<int>(index));
    } else {
        delete items.list->takeItem(static_cast<int>(index));
    }
    return items.Count();
}

void CItemListCtrl::ResetContent() {
    ItemList items = Items(this);
    const QSignalBlocker quiet = items.Quiet();
    if (items.combo) {
        items.combo->clear();
    } else if (items.list) {
        items.list->clear();
    }
}

int CItemListCtrl::GetCount() const {
    return Items(this).Count();
}

// No current item reads as CB_ERR.
int CItemListCtrl::GetCurSel() const {
    ItemList items = Items(this);
    const int index = items.combo  ? items.combo->currentIndex()
                      : items.list ? items.list->currentRow()
                                   : -1;
    return index < 0 ? CB_ERR : index;
}

// An invalid index clears the selection and returns CB_ERR: with 4 items, SetCurSel(4) leaves
// nothing selected.
int CItemListCtrl::SetCurSel(int index) {
    ItemList items = Items(this);
    const QSignalBlocker quiet = items.Quiet();
    const int target = items.Valid(index) ? index : -1;
    if (items.combo) {
        items.combo->setCurrentIndex(target);
    } else if (items.list) {
        items.list->setCurrentRow(target);
    }
    return target < 0 ? CB_ERR : target;
}

int CItemListCtrl::SetItemData(int index, DWORD_PTR data) {
    ItemList items = Items(this);
    if (!items.Valid(index)) {
        return CB_ERR;
    }
    items.SetData(index, kItemDataRole, QVariant::fromValue<quintptr>(data));
    return 0;
}

// 0 for an invalid index and for an item whose data was never set.
DWORD_PTR CItemListCtrl::GetItemData(int index) const {
    const QVariant data = Items(this).Data(index, kItemDataRole);
    return data.isValid() ? data.value<quintptr>() : 0;
}

CString CItemListCtrl::GetItemText(int index) const {
    return CString(Items(this).Data(index, Qt::DisplayRole).toString().toStdString().c_str());
}

// The search starts just after startAfter and wraps once round the list. With 5 items and
// startAfter 3 it visits 4, 0, 1, 2, 3, and startAfter -1 visits 0 to 4. An empty list skips the
// loop, so there is no modulo by zero. The match is case-insensitive and covers the whole string.
int CItemListCtrl::FindStringExact(int startAfter, LPCTSTR text) const {
    ItemList items = Items(this);
    const QString wanted = Text(text);
    const int count = items.Count();
    for (int k = 1; k <= count; ++k) {
        const int index = (startAfter + k + count) % count;
        if (items.Data(index, Qt::DisplayRole).toString().compare(wanted, Qt::CaseInsensitive) ==
            0) {
            return index;
        }
    }
    return CB_ERR;
}

// Same wrapping order as FindStringExact, but this matches a prefix, so an empty text matches the
// first item visited.
int CComboBox::SelectString(int startAfter, LPCTSTR text) {
    // SetCurSel below keeps the combo box quiet.
    const QString prefix = Text(text);
    ItemList items = Items(this);
    const int count = items.Count();
    for (int k = 1; k <= count; ++k) {
        const int index = (startAfter + k + count) % count;
        if (items.Data(index, Qt::DisplayRole).toString().startsWith(prefix, Qt::CaseInsensitive)) {
            return SetCurSel(index);
        }
    }
    return CB_ERR;
}

// Only stored: the position is brought into the new range at the next SetPos or Step.
void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    lower = m_nLower;
    upper = m_nUpper;
}

// The range may be given in either order: with lower 10 and upper 0, SetPos(15) gives 10. With
// UDS_SETBUDDYINT the buddy shows the decimal position. The previous position is returned.
int CSpinButtonCtrl::SetPos(int pos) {
    const int previous = m_nPos;
    m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    if ((GetStyle() & UDS_SETBUDDYINT) != 0) {
        if (CWnd* buddy = GetBuddy()) {
            buddy->SetWindowText(std::to_string(m_nPos).c_str());
        }
    }
    return previous;
}

int CSpinButtonCtrl::GetPos() const {
    return m_nPos;
}

// Only the buddy's HWND is kept, and GetBuddy maps it back to a window on every call.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    CWnd* previous = GetBuddy();
    m_hBuddy = buddy != nullptr ? buddy->m_hWnd : nullptr;
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    return CWnd::FromHandle(m_hBuddy);
}

// With a reversed range the delta's sign flips. The parent gets UDN_DELTAPOS first: a non-zero
// reply cancels the step, and the handler may change iDelta, which is then used.
void CSpinButtonCtrl::Step(int delta) {
    const int direction = m_nLower <= m_nUpper ? 1 : -1;
    CWnd* parent = GetParent();
    // Kept before the notification so a window destroyed by the parent's handler can be detected
    // without touching members.
    const HWND self = m_hWnd;
    NMUPDOWN notify{
        {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), UDN_DELTAPOS}, m_nPos, delta * direction};
    if (parent != nullptr && parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()),
                                                 reinterpret_cast<LPARAM>(&notify)) != 0) {
        return; // the parent refused the step
    }
    if (CWnd::FromHandle(self) != this) {
        return; // the parent's handler destroyed the dialog
    }
    const int low = std::min(m_nLower, m_nUpper);
    const int high = std::max(m_nLower, m_nUpper);
    int pos = m_nPos + notify.iDelta;
    // Range 0..10 at position 10 with delta 1 gives 11. UDS_WRAP turns that into 0, otherwise it
    // is held at 10.
    if (pos < low || pos > high) {
        pos = (GetStyle() & UDS_WRAP) ? (pos < low ? high : low) : std::clamp(pos, low, high);
    }
    SetPos(pos);
    if (parent != nullptr) {
        const UINT scroll = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // The new position travels in the high word, cut to 16 bits, with the spin's own handle as
        // lParam.
        parent->SendMessage(
            scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(static_cast<SHORT>(pos))),
            reinterpret_cast<LPARAM>(m_hWnd));
    }
}

// The third argument (redraw) is ignored.
void CSliderCtrl::SetRange(int minimum, int maximum, BOOL) {
    if (auto* slider = As<QSlider>(this)) {
        slider->setRange(minimum, maximum);
    }
}

int CSliderCtrl::GetRangeMin() const {
    auto* slider = As<QSlider>(this);
    return slider != nullptr ? slider->minimum() : 0;
}

int CSliderCtrl::GetRangeMax() const {
    auto* slider = As<QSlider>(this);
    return slider != nullptr ? slider->maximum() : 0;
}

void CSliderCtrl::SetPos(int pos) {
    if (auto* slider = As<QSlider>(this)) {
        const QSignalBlocker quiet(slider); // programmatic moves send no notifications
        slider->setValue(pos);
    }
}

int CSliderCtrl::GetPos() const {
    auto* slider = As<QSlider>(this);
    return slider != nullptr ? slider->value() : 0;
}

// Setting a frequency also turns on tick marks below the slider.
void CSliderCtrl::SetTicFreq(int frequency) {
    if (auto* slider = As<QSlider>(this)) {
        slider->setTickInterval(frequency);
        slider->setTickPosition(QSlider::TicksBelow);
    }
}

// Returns the previous page step, or 0 without a slider.
int CSliderCtrl::SetPageSize(int size) {
    auto* slider = As<QSlider>(this);
    if (slider == nullptr) {
        return 0;
    }
    const int previous = slider->pageStep();
    slider->setPageStep(size);
    return previous;
}

// An upper bound below the lower one is raised to it: (10, 5) gives the range 10..10.
void CProgressCtrl::SetRange32(int lower, int upper) {
    if (auto* bar = As<QProgressBar>(this)) {
        bar->setRange(lower, std::max(lower, upper));
    }
}

int CProgressCtrl::SetPos(int pos) {
    auto* bar = As<QProgressBar>(this);
    if (bar == nullptr) {
        return 0;
    }
    // A value below the minimum, Qt's "no progress" state, is reported as the minimum.
    const int previous = bar->value() < bar->minimum() ? bar->minimum() : bar->value();
    bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const {
    auto* bar = As<QProgressBar>(this);
    return bar != nullptr ? std::max(bar->value(), bar->minimum()) : 0;
}

// Returns the previous position; SetPos clamps the new one to the range.
int CProgressCtrl::OffsetPos(int delta) {
    return SetPos(GetPos() + delta);
}

// Returns the previous step size.
int CProgressCtrl::SetStep(int step) {
    return std::exchange(m_nStep, step);
}

int CProgressCtrl::StepIt() {
    auto* bar = As<QProgressBar>(this);
    if (bar == nullptr) {
        return 0;
    }
    // Stepping past the end starts again at the beginning.
    int next = GetPos() + m_nStep;
    // With range 0..100, position 95 and step 10, next is 105, which becomes 0 + 5 = 5. An
    // overshoot larger than the range is then clamped by SetPos.
    if (next > bar->maximum()) {
        next = bar->minimum() + (next - bar->maximum());
    }
    return SetPos(next);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR text, HTREEITEM parent, HTREEITEM after) {
    auto* tree = As<QTreeWidget>(this);
    if (tree == nullptr) {
        return nullptr;
    }
    QTreeWidgetItem* item = nullptr;
    // TVI_ROOT and null both make a top-level item, appended after the existing ones.
    if (parent == TVI_ROOT || parent == nullptr) {
        item = new QTreeWidgetItem(tree);
    } else {
        item = new QTreeWidgetItem(Item(parent));
    }
    (void)after; // items are appended: the callers insert in display order
    item->setText(0, Text(text));
    return Handle(item);
}

// Deleting a QTreeWidgetItem also removes it from its tree and deletes its children. A null handle
// returns FALSE.
BOOL CTreeCtrl::DeleteItem(HTREEITEM item) {
    if (item == TVI_ROOT) {
        return DeleteAllItems();
    }
    delete Item(item);
    return item != nullptr;
}

BOOL CTreeCtrl::DeleteAllItems() {
    auto* tree = As<QTreeWidget>(this);
    if (tree != nullptr) {
        tree->clear();
    }
    return tree != nullptr;
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    return item != nullptr ? CString(Item(item)->text(0).toStdString().c_str()) : CString();
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCTSTR text) {
    if (item == nullptr) {
        return FALSE;
    }
    Item(item)->setText(0, Text(text));
    return TRUE;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    if (item == nullptr) {
        return FALSE;
    }
    Item(item)->setData(0, kItemDataRole, QVariant::fromValue<quintptr>(data));
    return TRUE;
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    return item != nullptr ? Item(item)->data(0, kItemDataRole).value<quintptr>() : 0;
}

// Only the state image bits are used: shifted down by 12 they give the index. Index 1 shows an
// unchecked box, 2 a checked one, and other indices are only stored. Other mask bits are ignored,
// yet TRUE is still returned.
BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    if (item == nullptr) {
        return FALSE;
    }
    if (mask & TVIS_STATEIMAGEMASK) {
        const UINT index = (state & TVIS_STATEIMAGEMASK) >> 12;
        Item(item)->setData(0, kTreeStateRole, index);
        if (index == 1 || index == 2) {
            Item(item)->setCheckState(0, index == 2 ? Qt::Checked : Qt::Unchecked);
        }
    }
    return TRUE;
}

UINT CTreeCtrl::GetItemState(HTREEITEM item, UINT mask) const {
    if (item == nullptr) {
        return 0;
    }
    // An item never given a state reads index 0. For indices 1 and 2 the live check box wins over
    // the stored value.
    UINT index = Item(item)->data(0, kTreeStateRole).toUInt();
    if (index == 1 || index == 2) {
        index = Item(item)->checkState(0) == Qt::Checked ? 2 : 1; // the user may have clicked
    }
    // The index is shifted back into the state image bits, so a mask without those bits gives 0.
    return INDEXTOSTATEIMAGEMASK(index) & mask;
}

HTREEITEM CTreeCtrl::GetRootItem() const {
    auto* tree = As<QTreeWidget>(this);
    return tree != nullptr && tree->topLevelItemCount() > 0 ? Handle(tree->topLevelItem(0))
                                                            : nullptr;
}

// Null and TVI_ROOT ask for the first top-level item.
HTREEITEM CTreeCtrl::GetChildItem(HTREEITEM item) const {
    if (item == nullptr || item == TVI_ROOT) {
        return GetRootItem();
    }
    return Item(item)->childCount() > 0 ? Handle(Item(item)->child(0)) : nullptr;
}

// Top-level items have no parent item, so their sibling is looked up among the tree's top-level
// items.
HTREEITEM CTreeCtrl::GetNextSiblingItem(HTREEITEM item) const {
    auto* tree = As<QTreeWidget>(this);
    if (item == nullptr || tree == nullptr) {
        return nullptr;
    }
    QTreeWidgetItem* parent = Item(item)->parent();
    if (parent != nullptr) {
        const int index = parent->indexOfChild(Item(item));
        return index + 1 < parent->childCount() ? Handle(parent->child(index + 1)) : nullptr;
    }
    const int index = tree->indexOfTopLevelItem(Item(item));
    return index + 1 < tree->topLevelItemCount() ? Handle(tree->topLevelItem(index + 1)) : nullptr;
}

HTREEITEM CTreeCtrl::GetParentItem(HTREEITEM item) const {
    return item != nullptr ? Handle(Item(item)->parent()) : nullptr;
}

HTREEITEM CTreeCtrl::GetSelectedItem() const {
    auto* tree = As<QTreeWidget>(this);
    return tree != nullptr ? Handle(tree->currentItem()) : nullptr;
}

BOOL CTreeCtrl::SelectItem(HTREEITEM item) {
    auto* tree = As<QTreeWidget>(this);
    if (tree == nullptr) {
        return FALSE;
    }
    tree->setCurrentItem(Item(item));
    return TRUE;
}

// Any code other than TVE_EXPAND collapses the item.
BOOL CTreeCtrl::Expand(HTREEITEM item, UINT code) {
    if (item == nullptr) {
        return FALSE;
    }
    Item(item)->setExpanded(code == TVE_EXPAND);
    return TRUE;
}

// No separate tip window exists; tips are set directly on the tool widgets.
BOOL CToolTipCtrl::Create(CWnd*) {
    return TRUE;
}

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text) {
    QWidget* widget = ui::WidgetOf(tool);
    if (widget == nullptr) {
        return FALSE;
    }
    // The visible tip is set only while tips are active. The text is always kept in a dynamic
    // property of the widget.
    widget->setToolTip(m_bActive ? Text(text) : QString());
    widget->setProperty("skavo.tip", Text(text));
    return TRUE;
}

// Affects only later AddTool calls; tips already set stay as they are.
void CToolTipCtrl::Activate(BOOL bActivate) {
    m_bActive = bActivate != FALSE;
}
