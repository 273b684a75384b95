/*
 * Implements the dialog control classes over the Qt widgets the dialog builder made. Each method
 * reaches its widget through a qobject_cast, and it does nothing or returns 0, FALSE or CB_ERR
 * when the window has no widget of that kind. Statics and buttons keep their icon and a copied
 * bitmap in the picture record held for their widget, which OnPaint and ShowOnButton read. Combo
 * and list boxes share item code through ItemList, which blocks the widget's signals while code
 * changes them. Spin buttons keep range, position and buddy in their own fields and send their
 * parent the notifications themselves.
 */
#include "platform/ui/controls/Controls.h"

#include "platform/ui/gdi/GdiObjects.h"
#include "platform/ui/gdi/Icon.h"
#include "platform/ui/gdi/WindowDc.h"
#include "platform/ui/qt/ButtonMetrics.h"
#include "platform/ui/qt/ControlPicture.h"
#include "platform/ui/qt/WindowAccess.h"
#include "platform/ui/windows/Styles.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QTextCursor>

#include <algorithm>

namespace {

// Null when the window has no widget or its widget is not a W.
template <typename W> W* As(const CWnd* wnd) {
    return qobject_cast<W*>(ui::WidgetOf(wnd));
}

// A null text becomes empty; text is read as UTF-8.
QString Text(LPCTSTR text) {
    return QString::fromUtf8(text != nullptr ? text : "");
}

// Item data has a role of its own, so it never overwrites an item's display text.
constexpr int kItemDataRole = Qt::UserRole + 1;

// Combo and list boxes keep items the same way; this adapts the two widgets.
// Changes made by code send no notification (selection and edit changes are
// the user's, as on the original platform), so the widget's signals are held
// while code changes it.
struct ItemList {
    // Items sets at most one of these two; with both null every member does nothing or returns an
    // empty or zero value.
    QComboBox* combo;
    QListWidget* list;

    // The signals stay blocked while the returned blocker lives, so callers keep it in a local for
    // the whole change.
    QSignalBlocker Quiet() const {
        return QSignalBlocker(combo != nullptr ? static_cast<QObject*>(combo) : list);
    }

    // 0 without a widget, so Valid then rejects every index.
    int Count() const { return combo ? combo->count() : list ? list->count() : 0; }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    void Insert(int index, const QString& text) {
        if (combo) {
            combo->insertItem(index, text);
        } else if (list) {
            list->insertItem(index, text);
        }
    }
    QVariant Data(int index, int role) const {
        if (!Valid(index)) {
            return {};
        }
        // Valid has passed, so list->item(index) is an existing item when the list is the widget.
        return combo ? combo->itemData(index, role) : list->item(index)->data(role);
    }
    // Callers check Valid first, since list->item gives an item only for an index in range.
    void SetData(int index, int role, const QVariant& value) {
        if (combo) {
            combo->setItemData(index, value, role);
        } else if (list) {
            list->item(index)->setData(role, value);
        }
    }
};

ItemList Items(const CWnd* wnd) {
    return ItemList{As<QComboBox>(wnd), As<QListWidget>(wnd)};
}

} // namespace

void CStatic::OnPaint() {
    // Types up to SS_RIGHT are the text styles, left to the widget's own painting.
    if ((GetStyle() & SS_TYPEMASK) <= SS_RIGHT) {
        Default(); // text: the label draws itself
        return;
    }
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    switch (GetStyle() & SS_TYPEMASK) {
    case SS_ICON:
        DrawIcon(&dc, 0, 0, GetIcon());
        break;
    case SS_BITMAP:
        // The bitmap is copied at its own size to the top left, without scaling; a static with no
        // picture or an empty bitmap paints nothing.
        if (const ui::ControlPicture* picture = ui::FindPicture(ui::WidgetOf(this));
            picture != nullptr && picture->bitmap.m_pixels) {
            CDC source;
            source.CreateCompatibleDC(&dc);
            source.SelectObject(const_cast<CBitmap*>(&picture->bitmap));
            const CSize size = picture->bitmap.GetSize();
            dc.BitBlt(0, 0, size.cx, size.cy, &source, 0, 0, SRCCOPY);
        }
        break;
    case SS_BLACKRECT:
        dc.FillSolidRect(&client, RGB(0, 0, 0));
        break;
    case SS_BLACKFRAME:
        dc.Draw3dRect(&client, RGB(0, 0, 0), RGB(0, 0, 0));
        break;
    case SS_ETCHEDFRAME:
        // Grey top and left edges with white bottom and right edges give the etched look.
        dc.Draw3dRect(&client, RGB(128, 128, 128), RGB(255, 255, 255));
        break;
    default:
        break;
    }
}

namespace {

// The picture of a static or button: the icon given, or a copy of the bitmap.
HICON ExchangeIcon(CWnd& control, HICON icon) {
    // Stores the new icon in the widget's picture record and returns the one it replaces; without
    // a widget it stores nothing and returns null.
    QWidget* widget = ui::WidgetOf(&control);
    return widget != nullptr ? std::exchange(ui::PictureOf(widget).icon, icon) : nullptr;
}

// FindPicture makes no record, so a control never given a picture reports null.
HICON IconOf(const CWnd& control) {
    const ui::ControlPicture* picture = ui::FindPicture(ui::WidgetOf(&control));
    return picture != nullptr ? picture->icon : nullptr;
}

// Returns whether there was a bitmap before.
BOOL ReplaceBitmap(CWnd& control, const CBitmap* bitmap) {
    // The bitmap is copied into the record, so the caller may delete its own afterwards; null
    // clears the shown bitmap.
    QWidget* widget = ui::WidgetOf(&control);
    if (widget == nullptr) {
        return FALSE;
    }
    CBitmap& shown = ui::PictureOf(widget).bitmap;
    const BOOL had = shown.m_pixels ? TRUE : FALSE;
    if (bitmap != nullptr) {
        ui::CopyBitmap(*bitmap, shown);
    } else {
        shown.DeleteObject();
    }
    return had;
}

// Shows the picture on the button; picture-only buttons hide their text.
void ShowOnButton(CButton& button, const QImage& image) {
    auto* face = As<QAbstractButton>(&button);
    if (face == nullptr) {
        return;
    }
    // A null image clears the icon and its size.
    face->setIcon(image.isNull() ? QIcon() : QIcon(QPixmap::fromImage(image)));
    face->setIconSize(image.size());
    // A picture-only button's text is saved in a widget property before it is blanked and put back
    // when the picture is cleared; the isEmpty test keeps a second call from saving the blank text
    // over it.
    if ((button.GetStyle() & (BS_ICON | BS_BITMAP)) != 0) {
        if (!face->text().isEmpty()) {
            face->setProperty("skavo.hiddenText", face->text());
        }
        face->setText(image.isNull() ? face->property("skavo.hiddenText").toString() : QString());
    }
}

} // namespace

// Invalidate makes OnPaint run again with the new icon.
HICON CStatic::SetIcon(HICON icon) {
    const HICON previous = ExchangeIcon(*this, icon);
    Invalidate();
    return previous;
}

HICON CStatic::GetIcon() const {
    return IconOf(*this);
}

BOOL CStatic::SetBitmap(const CBitmap* bitmap) {
    const BOOL had = ReplaceBitmap(*this, bitmap);
    Invalidate();
    return had;
}

HICON CButton::SetIcon(HICON icon) {
    const HICON previous = ExchangeIcon(*this, icon);
    ShowOnButton(*this, ui::ImageOfIcon(icon));
    return previous;
}

HICON CButton::GetIcon() const {
    return IconOf(*this);
}

BOOL CButton::SetBitmap(const CBitmap* bitmap) {
    const BOOL had = ReplaceBitmap(*this, bitmap);
    const ui::ControlPicture* picture = ui::FindPicture(ui::WidgetOf(this));
    // The image comes from the record's copy rather than the argument, so a null argument shows
    // what the record now holds.
    ShowOnButton(*this, picture != nullptr ? ui::ImageOfBitmap(picture->bitmap) : QImage());
    return had;
}

BOOL CButton::GetIdealSize(SIZE* size) const {
    auto* button = As<QAbstractButton>(this);
    if (button == nullptr || size == nullptr) {
        return FALSE;
    }
    // Polishing first applies the style, so the size hint has the font and margins the button will
    // be shown with.
    button->ensurePolished();
    const QSize hint = button->sizeHint();
    const bool push = qobject_cast<QPushButton*>(button) != nullptr;
    // Push buttons take their width from the label measure; other buttons use the hint's width.
    size->cx = push ? ui::PushButtonWidthForLabel(*button) : hint.width();
    size->cy = hint.height();
    return TRUE;
}

void CButton::DrawItem(LPDRAWITEMSTRUCT drawItem) {
    // Plain face: the subclass that asked for owner drawing paints the rest.
    drawItem->pDC->FillSolidRect(&drawItem->rcItem, RGB(240, 240, 240));
}

int CButton::GetCheck() const {
    auto* button = As<QAbstractButton>(this);
    // Only checked or unchecked is reported; a window without a button widget reads unchecked.
    return button != nullptr && button->isChecked() ? BST_CHECKED : BST_UNCHECKED;
}

void CButton::SetCheck(int check) {
    if (auto* button = As<QAbstractButton>(this)) {
        // Any value but BST_UNCHECKED checks the button, 2 included.
        button->setChecked(check != BST_UNCHECKED);
    }
}

namespace {

// Selection of a multi-line edit, in characters of its text (a line end
// counts as one).
QTextCursor LinesCursor(QPlainTextEdit* lines, int start, int end) {
    // Both ends are kept within 0..length, and an end below zero selects to the end. Example: text
    // "ab\ncd" has length 5, so start 1 with end -1 selects 1..5.
    QTextCursor cursor(lines->document());
    const int length = static_cast<int>(lines->toPlainText().size());
    cursor.setPosition(std::clamp(start, 0, length));
    cursor.setPosition(end < 0 || end > length ? length : end, QTextCursor::KeepAnchor);
    return cursor;
}

} // namespace

void CEdit::SetSel(int start, int end, BOOL) {
    if (auto* lines = As<QPlainTextEdit>(this)) {
        // A start of -1 puts the cursor at the start of the document with nothing selected.
        lines->setTextCursor(start == -1 ? QTextCursor(lines->document())
                                         : LinesCursor(lines, start, end));
        return;
    }
    auto* edit = As<QLineEdit>(this);
    if (edit == nullptr) {
        return;
    }
    const int length = static_cast<int>(edit->text().size());
    // A start of -1 removes the selection and leaves the cursor where it is. Example: with 4
    // characters, SetSel(2, 10) cuts end to 4 and selects 2 characters from 2.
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

void CEdit::GetSel(int& start, int& end) const {
    // Both ends are 0 when the window has neither kind of edit.
    start = end = 0;
    if (auto* lines = As<QPlainTextEdit>(this)) {
        const QTextCursor cursor = lines->textCursor();
        start = cursor.selectionStart();
        end = cursor.selectionEnd();
        return;
    }
    auto* edit = As<QLineEdit>(this);
    if (edit == nullptr) {
        return;
    }
    if (edit->hasSelectedText()) {
        start = edit->selectionStart();
        // The end is found from the selected text's length, since the line edit gives only the
        // start.
        end = start + static_cast<int>(edit->selectedText().size());
    } else {
        // With nothing selected both ends are the cursor position.
        start = end = edit->cursorPosition();
    }
}

void CEdit::ReplaceSel(LPCTSTR text, BOOL) {
    if (auto* lines = As<QPlainTextEdit>(this)) {
        // CR-LF pairs become single newlines, so each line end counts as one character in the
        // document.
        lines->insertPlainText(Text(text).replace("\r\n", "\n"));
    } else if (auto* edit = As<QLineEdit>(this)) {
        edit->insert(Text(text));
    }
}

void CEdit::LimitText(int maxChars) {
    if (auto* edit = As<QLineEdit>(this)) {
        // Zero or less sets the length limit to 32767.
        edit->setMaxLength(maxChars <= 0 ? 32767 : maxChars);
    }
}

BOOL CEdit::SetReadOnly(BOOL bReadOnly) {
    if (auto* lines = As<QPlainTextEdit>(this)) {
        lines->setReadOnly(bReadOnly != FALSE);
        return TRUE;
    }
    auto* edit = As<QLineEdit>(this);
    if (edit == nullptr) {
        return FALSE;
    }
    edit->setReadOnly(bReadOnly != FALSE);
    return TRUE;
}

// -1 is out of range for InsertString, so the text goes at the end.
int CItemListCtrl::AddString(LPCTSTR text) {
    return InsertString(-1, text);
}

int CItemListCtrl::InsertString(int index, LPCTSTR text) {
    ItemList items = Items(this);
    const QSignalBlocker quiet = items.Quiet();
    const int count = items.Count();
    // An index out of range, -1 included, appends.
    if (index < 0 || index > count) {
        index = count;
    }
    items.Insert(index, Text(text));
    // The count is checked rather than assumed, so CB_ERR comes back when nothing was added.
    // Example: with 3 items, InsertString(7, "x") adds at 3 and returns 3.
    return items.Count() > count ? index : CB_ERR;
}

int CItemListCtrl::DeleteString(UINT index) {
    ItemList items = Items(this);
    const QSignalBlocker quiet = items.Quiet();
    // An index above INT_MAX turns negative in the cast and fails Valid.
    if (!items.Valid(static_cast<int>(index))) {
        return CB_ERR;
    }
    if (items.combo) {
        items.combo->removeItem(static_cast<int>(index));
    } else {
        // takeItem gives the item to the caller, so it is deleted here.
        delete items.list->takeItem(static_cast<int>(index));
    }
    // Returns the number of items left.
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

int CItemListCtrl::GetCurSel() const {
    ItemList items = Items(this);
    // Both widgets report -1 when no item is current, which becomes CB_ERR.
    const int index = items.combo  ? items.combo->currentIndex()
                      : items.list ? items.list->currentRow()
                                   : -1;
    return index < 0 ? CB_ERR : index;
}

int CItemListCtrl::SetCurSel(int index) {
    ItemList items = Items(this);
    const QSignalBlocker quiet = items.Quiet();
    // An index out of range clears the selection and returns CB_ERR.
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
    // The value is kept as a quintptr, so a pointer-sized value keeps its full width.
    items.SetData(index, kItemDataRole, QVariant::fromValue<quintptr>(data));
    return 0;
}

DWORD_PTR CItemListCtrl::GetItemData(int index) const {
    const QVariant data = Items(this).Data(index, kItemDataRole);
    // An index out of range or an item without data gives 0.
    return data.isValid() ? data.value<quintptr>() : 0;
}

CString CItemListCtrl::GetItemText(int index) const {
    // An index out of range gives an empty string, from the empty QVariant.
    return CString(Items(this).Data(index, Qt::DisplayRole).toString().toStdString().c_str());
}

int CItemListCtrl::FindStringExact(int startAfter, LPCTSTR text) const {
    ItemList items = Items(this);
    const QString wanted = Text(text);
    const int count = items.Count();
    // The search starts after startAfter and goes round once, ending at startAfter itself.
    // Example: with 5 items, startAfter 3 visits 4, 0, 1, 2, 3, and -1 visits 0 to 4. With no
    // items the loop does not run and CB_ERR comes back.
    for (int k = 1; k <= count; ++k) {
        const int index = (startAfter + k + count) % count;
        // The whole text must match, ignoring case.
        if (items.Data(index, Qt::DisplayRole).toString().compare(wanted, Qt::CaseInsensitive) ==
            0) {
            return index;
        }
    }
    return CB_ERR;
}

int CComboBox::SelectString(int startAfter, LPCTSTR text) {
    // SetCurSel below keeps the combo box quiet.
    const QString prefix = Text(text);
    ItemList items = Items(this);
    const int count = items.Count();
    for (int k = 1; k <= count; ++k) {
        const int index = (startAfter + k + count) % count;
        // Only a prefix must match, ignoring case; an empty prefix matches the first item visited.
        if (items.Data(index, Qt::DisplayRole).toString().startsWith(prefix, Qt::CaseInsensitive)) {
            return SetCurSel(index);
        }
    }
    return CB_ERR;
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
    m_nLower = lower;
    m_nUpper = upper;
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
    lower = m_nLower;
    upper = m_nUpper;
}

int CSpinButtonCtrl::SetPos(int pos) {
    const int previous = m_nPos;
    // The position is clamped into the range whichever way round it is set: with the default
    // 100..0, 150 becomes 100.
    m_nPos = std::clamp(pos, std::min(m_nLower, m_nUpper), std::max(m_nLower, m_nUpper));
    // With UDS_SETBUDDYINT the buddy shows the clamped position in decimal.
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

CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
    CWnd* previous = GetBuddy();
    // Only the handle is kept; GetBuddy looks the window up from it each time.
    m_hBuddy = buddy != nullptr ? buddy->m_hWnd : nullptr;
    return previous;
}

CWnd* CSpinButtonCtrl::GetBuddy() const {
    return CWnd::FromHandle(m_hBuddy);
}

void CSpinButtonCtrl::Step(int delta) {
    // A reversed range, the default included, flips the delta: with 100..0 an up click (+1) sends
    // iDelta -1.
    const int direction = m_nLower <= m_nUpper ? 1 : -1;
    CWnd* parent = GetParent();
    // The handle is saved first because the parent's handler may destroy this control.
    const HWND self = m_hWnd;
    NMUPDOWN notify{
        {m_hWnd, static_cast<UINT_PTR>(GetDlgCtrlID()), UDN_DELTAPOS}, m_nPos, delta * direction};
    // The parent may change notify.iDelta, and the position below uses that value.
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
    // Out of range wraps to the far end with UDS_WRAP, else is clamped. Example: range 0..10 at 10
    // with iDelta +1 gives 11, so 0 with wrap and 10 without.
    if (pos < low || pos > high) {
        pos = (GetStyle() & UDS_WRAP) ? (pos < low ? high : low) : std::clamp(pos, low, high);
    }
    SetPos(pos);
    if (parent != nullptr) {
        const UINT scroll = (GetStyle() & UDS_HORZ) ? WM_HSCROLL : WM_VSCROLL;
        // Only the low 16 bits of the position reach the message, as a signed value.
        parent->SendMessage(
            scroll, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(static_cast<SHORT>(pos))),
            reinterpret_cast<LPARAM>(m_hWnd));
    }
}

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

void CSliderCtrl::SetTicFreq(int frequency) {
    if (auto* slider = As<QSlider>(this)) {
        slider->setTickInterval(frequency);
        // Setting a frequency also turns on ticks below the groove.
        slider->setTickPosition(QSlider::TicksBelow);
    }
}

int CSliderCtrl::SetPageSize(int size) {
    auto* slider = As<QSlider>(this);
    if (slider == nullptr) {
        return 0;
    }
    const int previous = slider->pageStep();
    slider->setPageStep(size);
    return previous;
}

void CProgressCtrl::SetRange32(int lower, int upper) {
    if (auto* bar = As<QProgressBar>(this)) {
        // An upper bound below lower shrinks the range to the single value lower.
        bar->setRange(lower, std::max(lower, upper));
    }
}

int CProgressCtrl::SetPos(int pos) {
    auto* bar = As<QProgressBar>(this);
    if (bar == nullptr) {
        return 0;
    }
    // A bar that was never given a value reports one below its minimum; here and in GetPos that
    // reads as the minimum.
    const int previous = bar->value() < bar->minimum() ? bar->minimum() : bar->value();
    // Example: with range 0..100, SetPos(150) shows 100.
    bar->setValue(std::clamp(pos, bar->minimum(), bar->maximum()));
    return previous;
}

int CProgressCtrl::GetPos() const {
    auto* bar = As<QProgressBar>(this);
    return bar != nullptr ? std::max(bar->value(), bar->minimum()) : 0;
}

int CProgressCtrl::OffsetPos(int delta) {
    // Returns the position before the change, as SetPos does.
    return SetPos(GetPos() + delta);
}

int CProgressCtrl::SetStep(int step) {
    // Returns the previous step; StepIt reads the new one.
    return std::exchange(m_nStep, step);
}

int CProgressCtrl::StepIt() {
    auto* bar = As<QProgressBar>(this);
    if (bar == nullptr) {
        return 0;
    }
    // Stepping past the end starts again at the beginning.
    int next = GetPos() + m_nStep;
    if (next > bar->maximum()) {
        // Example: range 0..100, position 95, step 10 gives 105, so the bar goes to 5; an
        // overshoot larger than the range is then clamped by SetPos.
        next = bar->minimum() + (next - bar->maximum());
    }
    return SetPos(next);
}
