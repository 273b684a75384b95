/*
 * Reads, checks and rewrites the number in an edit control whose text is an expression. GetValue
 * evaluates the text after its decimal mark is turned into a point, checks the value against the
 * bounds SetRange gave, and rewrites the field at m_nDecimals places. With a validating data
 * exchange, a failure is reported through it; otherwise it only returns FALSE.
 */
#include "platform/ui/controls/EvalEdit.h"

#include "platform/core/resources/FrameworkStrings.h"
#include "platform/core/resources/NumberText.h"
#include "platform/ui/dialogs/DataExchange.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <string_view>

namespace {

// Below this a shown value reads as 0 (the single-precision epsilon).
constexpr float kZeroMagnitude = 1.1920929e-7f;
// More decimals than a double holds show nothing new.
constexpr int kMaxDecimals = 30;

} // namespace

// The Driver variant sets m_bInchSuffix and both of the expression's flags; other variants clear
// all three.
CEvalEdit::CEvalEdit(Variant variant)
    : m_bInchSuffix(variant == Variant::Driver),
      m_Expression(variant == Variant::Driver, variant == Variant::Driver) {}

BOOL CEvalEdit::GetValue(double& result, CDataExchange* pDX) {
    const bool tell = pDX != nullptr && pDX->m_bSaveAndValidate;
    if (tell) {
        pDX->PrepareEditCtrl(GetDlgCtrlID());
    }
    const CString text = WithDecimalPoint(CString(GetWindowText()));
    // The flag is copied on each call, so a later change to m_bInchSuffix reaches the evaluator.
    m_Expression.m_bInchSuffix = m_bInchSuffix;
    double value = 0;
    if (!m_Expression.Evaluate(text, value)) {
        if (tell) {
            pDX->Tell(AFX_IDP_PARSE_REAL);
        }
        return FALSE;
    }
    // On failure the text stays as typed and result keeps its old value.
    if (!CheckRange(value, pDX)) {
        return FALSE;
    }
    result = value;
    Reformat(value);
    return TRUE;
}

BOOL CEvalEdit::CheckRange(double value, CDataExchange* pDX) {
    // There are no bounds until SetRange sets both.
    if (m_pMin == nullptr || m_pMax == nullptr) {
        return TRUE;
    }
    if (pDX == nullptr || !pDX->m_bSaveAndValidate) {
        return value >= *m_pMin && value <= *m_pMax;
    }
    try {
        DDV_MinMaxDouble(pDX, value, *m_pMin, *m_pMax);
    } catch (const CDataExchange::Failure&) {
        return FALSE;
    }
    return TRUE;
}

CString CEvalEdit::FormatValue(double value, int decimals) {
    CString format;
    // Builds a format such as "%.2lf" for 2 decimals, with decimals kept within 0..30.
    format.Format("%%.%dlf", std::clamp(decimals, 0, kMaxDecimals));
    CString text;
    text.Format(format, value);
    float shown = 0;
    const std::string_view digits = text.View();
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), shown);
    // A shown value of zero size is written again from 0.0: -0.001 at 2 decimals shows "-0.00",
    // reads back as -0, and becomes "0.00".
    if (error == std::errc() && std::fabs(shown) < kZeroMagnitude) {
        text.Format(format, 0.0);
    }
    return WithDecimalMark(text);
}

void CEvalEdit::Reformat(double value) {
    SetWindowText(FormatValue(value, m_nDecimals));
}

void CEvalEdit::SetNumberText(const CString& text) {
    SetWindowText(WithDecimalMark(text));
}

void CEvalEdit::SetRange(double minimum, double maximum) {
    m_pMin = std::make_unique<double>(minimum);
    m_pMax = std::make_unique<double>(maximum);
}
