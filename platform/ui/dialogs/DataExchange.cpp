/*
 * Moves values between a dialog's controls and its members. Each DDX_ function writes the member
 * into the control when m_bSaveAndValidate is false; otherwise it reads the control, parses the
 * text and stores the result. Every exchange goes through PrepareCtrl or PrepareEditCtrl, which
 * remembers the control so that a refusal can focus it. A DDV_ check therefore refers to the
 * control of the DDX_ call just before it. A refusal shows a framework text through Tell and
 * throws through Fail before the member is assigned, so the member keeps its old value.
 */
#include "platform/ui/dialogs/DataExchange.h"

#include "platform/core/MessageBox.h"
#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/resources/NumberText.h"
#include "platform/ui/controls/Controls.h"
#include "platform/ui/windows/Wnd.h"

#include <cctype>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <limits>
#include <string>
#include <type_traits>

namespace {

CString FrameworkText(UINT id) {
    CString text;
    text.LoadString(id);
    return text;
}

[[noreturn]] void Refuse(CDataExchange* pDX, const CString& message) {
    pDX->Tell(message);
    pDX->Fail();
}

void RefuseRange(CDataExchange* pDX, UINT id, const std::string& minimum,
                 const std::string& maximum) {
    LPCTSTR inserts[] = {minimum.c_str(), maximum.c_str()};
    CString message;
    AfxFormatStrings(message, FrameworkText(id), inserts, 2);
    Refuse(pDX, message);
}

std::string Trimmed(const std::string& text) {
    size_t first = 0;
    size_t last = text.size();
    // The cast keeps bytes above 127 from reaching isspace as negative values. "  12 " becomes
    // "12", and an all-blank text becomes empty.
    while (first < last && std::isspace(static_cast<unsigned char>(text[first]))) {
        ++first;
    }
    while (last > first && std::isspace(static_cast<unsigned char>(text[last - 1]))) {
        --last;
    }
    return text.substr(first, last - first);
}

// Parses the whole of text (surrounding blanks allowed) as a number, the C way.
template <typename Number> bool ParseNumber(const std::string& text, Number& value) {
    const std::string t = Trimmed(text);
    const char* begin = t.c_str();
    if (*begin == '+') {
        ++begin;
    }
    auto [ptr, ec] = std::from_chars(begin, t.c_str() + t.size(), value);
    // The whole text must be read: "12abc" and "0x10" fail. So do an empty text and a value the
    // type cannot hold, which from_chars reports as out of range.
    return !t.empty() && ec == std::errc() && ptr == t.c_str() + t.size();
}

// Shortest text that reads back as the same value, with at most digits
// significant digits, in the decimal mark of the texts' language.
std::string FormatReal(double value, int digits) {
    // General format at the given precision drops trailing zeros, so 2.5 with 15 digits is "2.5",
    // and WithDecimalMark may then show it as "2,5". A failed conversion shows "0".
    char buffer[64];
    auto [ptr, ec] =
        std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, digits);
    const CString text(ec == std::errc() ? std::string_view(buffer, ptr - buffer) : "0");
    return std::string(WithDecimalMark(text).View());
}

// PrepareEditCtrl marks the control as an edit, so a refusal selects its whole text.
std::string EditText(CDataExchange* pDX, int id) {
    return pDX->PrepareEditCtrl(id)->GetWindowText();
}

void SetEditText(CDataExchange* pDX, int id, const std::string& text) {
    pDX->PrepareEditCtrl(id)->SetWindowText(text.c_str());
}

template <typename Int> void ExchangeInteger(CDataExchange* pDX, int id, Int& value) {
    if (!pDX->m_bSaveAndValidate) {
        SetEditText(pDX, id, std::to_string(value));
        return;
    }
    // The text is parsed as long long, then held to Int's range. For a 32-bit UINT, "-1" and
    // "4294967296" are both refused, as is any text that from_chars cannot fit in long long.
    long long parsed = 0;
    if (!ParseNumber(EditText(pDX, id), parsed) ||
        parsed < static_cast<long long>(std::numeric_limits<Int>::min()) ||
        parsed > static_cast<long long>(std::numeric_limits<Int>::max())) {
        Refuse(pDX, FrameworkText(AFX_IDP_PARSE_INT));
    }
    value = static_cast<Int>(parsed);
}

// Moves an int state (check, selection) between a control of type Control and value.
template <typename Control, typename Get, typename Set>
void ExchangeState(CDataExchange* pDX, int id, int& value, Get get, Set set) {
    // A control of another class is skipped without a message, leaving value as it was; a missing
    // id throws in PrepareCtrl instead.
    auto* control = dynamic_cast<Control*>(pDX->PrepareCtrl(id));
    if (control == nullptr) {
        return;
    }
    if (pDX->m_bSaveAndValidate) {
        value = get(*control);
    } else {
        set(*control, value);
    }
}

// When saving, refuses a value outside [minimum, maximum] with the range in
// the message: as integers, or as reals with the type's significant digits.
template <typename Value>
void RefuseOutside(CDataExchange* pDX, Value value, Value minimum, Value maximum) {
    if (!pDX->m_bSaveAndValidate || !(value < minimum || value > maximum)) {
        return;
    }
    if constexpr (std::is_integral_v<Value>) {
        RefuseRange(pDX, AFX_IDP_PARSE_INT_RANGE, std::to_string(minimum), std::to_string(maximum));
    } else {
        // digits10 is 15 for double and 6 for float. So a float maximum of 0.1f, held as
        // 0.100000001490116 in double, is shown as "0.1".
        constexpr int digits = std::numeric_limits<Value>::digits10;
        RefuseRange(pDX, AFX_IDP_PARSE_REAL_RANGE, FormatReal(minimum, digits),
                    FormatReal(maximum, digits));
    }
}

} // namespace

CWnd* CDataExchange::PrepareCtrl(int id) {
    // A missing dialog or control throws Failure without telling the user; UpdateData then returns
    // FALSE.
    CWnd* control = m_pDlgWnd != nullptr ? m_pDlgWnd->GetDlgItem(id) : nullptr;
    if (control == nullptr) {
        throw Failure{}; // a template without the control: a programming error
    }
    m_idLastControl = id;
    m_bEditLastControl = false;
    return control;
}

CWnd* CDataExchange::PrepareEditCtrl(int id) {
    CWnd* control = PrepareCtrl(id);
    m_bEditLastControl = true;
    return control;
}

void CDataExchange::Tell(const CString& message) {
    AfxMessageBox(message, MB_ICONEXCLAMATION);
    FocusLastControl();
}

void CDataExchange::Tell(UINT messageId) {
    Tell(FrameworkText(messageId));
}

void CDataExchange::FocusLastControl() {
    // Acts only when saving, since only reading controls can refuse, and only once a control was
    // prepared (id 0 means none).
    if (m_bSaveAndValidate && m_pDlgWnd != nullptr && m_idLastControl != 0) {
        if (CWnd* control = m_pDlgWnd->GetDlgItem(m_idLastControl)) {
            control->SetFocus();
            if (auto* edit = dynamic_cast<CEdit*>(control); edit != nullptr && m_bEditLastControl) {
                edit->SetSel(0, -1);
            }
        }
    }
}

void CDataExchange::Fail() {
    FocusLastControl();
    throw Failure{};
}

void DDX_Text(CDataExchange* pDX, int id, int& value) {
    ExchangeInteger(pDX, id, value);
}
void DDX_Text(CDataExchange* pDX, int id, UINT& value) {
    ExchangeInteger(pDX, id, value);
}
void DDX_Text(CDataExchange* pDX, int id, long& value) {
    ExchangeInteger(pDX, id, value);
}

void DDX_Text(CDataExchange* pDX, int id, double& value) {
    // Writes DBL_DIG significant digits in the language's decimal mark; reading turns that mark
    // back into a point with WithDecimalPoint before parsing.
    if (!pDX->m_bSaveAndValidate) {
        SetEditText(pDX, id, FormatReal(value, DBL_DIG));
        return;
    }
    double parsed = 0;
    const CString typed(EditText(pDX, id));
    if (!ParseNumber(std::string(WithDecimalPoint(typed).View()), parsed)) {
        Refuse(pDX, FrameworkText(AFX_IDP_PARSE_REAL));
    }
    value = parsed;
}

void DDX_Text(CDataExchange* pDX, int id, float& value) {
    // Writes FLT_DIG digits from the float itself, so 0.1f shows as "0.1". Reading goes through
    // the double overload, which refuses unreadable text before the float range check.
    double wide = value;
    if (!pDX->m_bSaveAndValidate) {
        SetEditText(pDX, id, FormatReal(wide, FLT_DIG));
        return;
    }
    DDX_Text(pDX, id, wide);
    // A text such as "1e39" parses as a double but lies beyond float, so it is refused here rather
    // than cast.
    if (wide > FLT_MAX || wide < -FLT_MAX) {
        Refuse(pDX, FrameworkText(AFX_IDP_PARSE_REAL));
    }
    value = static_cast<float>(wide);
}

void DDX_Text(CDataExchange* pDX, int id, CString& value) {
    if (pDX->m_bSaveAndValidate) {
        value = EditText(pDX, id).c_str();
    } else {
        SetEditText(pDX, id, static_cast<LPCTSTR>(value));
    }
}

void DDX_Check(CDataExchange* pDX, int id, int& value) {
    ExchangeState<CButton>(
        pDX, id, value, [](CButton& b) { return b.GetCheck(); },
        [](CButton& b, int v) { b.SetCheck(v); });
}

void DDX_Radio(CDataExchange* pDX, int id, int& value) {
    // Only the first button is prepared, so a refusal or a missing control points at it. That
    // throw also ensures m_pDlgWnd is set for the loop below.
    CWnd* first = pDX->PrepareCtrl(id);
    // The group: consecutive radio buttons from id on, up to the next WS_GROUP.
    if (pDX->m_bSaveAndValidate) {
        value = -1;
    }
    int index = 0;
    // Take radios 100, 101 and 102 with WS_GROUP on 103. Saving with 101 checked gives 1, and with
    // none checked gives -1. Loading 2 checks only 102, and a value outside 0..2 clears all three.
    for (int current = id;; ++current, ++index) {
        auto* button = dynamic_cast<CButton*>(pDX->m_pDlgWnd->GetDlgItem(current));
        const DWORD type = button != nullptr ? button->GetStyle() & BS_TYPEMASK : 0;
        if (button == nullptr || (type != BS_RADIOBUTTON && type != BS_AUTORADIOBUTTON) ||
            (button != first && (button->GetStyle() & WS_GROUP))) {
            break;
        }
        if (pDX->m_bSaveAndValidate) {
            if (button->GetCheck() != 0) {
                value = index;
            }
        } else {
            button->SetCheck(index == value ? 1 : 0);
        }
    }
}

void DDX_CBIndex(CDataExchange* pDX, int id, int& index) {
    // CItemListCtrl covers both combo and list boxes; DDX_LBIndex forwards here.
    ExchangeState<CItemListCtrl>(
        pDX, id, index, [](CItemListCtrl& l) { return l.GetCurSel(); },
        [](CItemListCtrl& l, int v) { l.SetCurSel(v); });
}

void DDX_LBIndex(CDataExchange* pDX, int id, int& index) {
    DDX_CBIndex(pDX, id, index);
}

void DDX_Control(CDataExchange* pDX, int id, CWnd& control) {
    // Attached only once, so repeated UpdateData calls in either direction leave it alone.
    // PrepareCtrl throws first for a missing id.
    if (control.m_hWnd == nullptr) {
        pDX->PrepareCtrl(id);
        control.SubclassDlgItem(static_cast<UINT>(id), pDX->m_pDlgWnd);
    }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum) {
    DDV_MinMaxLong(pDX, value, minimum, maximum);
}

void DDV_MinMaxLong(CDataExchange* pDX, long value, long minimum, long maximum) {
    RefuseOutside(pDX, value, minimum, maximum);
}

void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum) {
    RefuseOutside(pDX, value, minimum, maximum);
}

void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum) {
    RefuseOutside(pDX, value, minimum, maximum);
}

void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum) {
    RefuseOutside(pDX, value, minimum, maximum);
}

void DDV_MaxChars(CDataExchange* pDX, const CString& value, int maxChars) {
    if (pDX->m_bSaveAndValidate && value.GetLength() > maxChars) {
        const std::string count = std::to_string(maxChars);
        LPCTSTR inserts[] = {count.c_str()};
        CString message;
        AfxFormatStrings(message, FrameworkText(AFX_IDP_PARSE_STRING_SIZE), inserts, 1);
        Refuse(pDX, message);
    }
}
