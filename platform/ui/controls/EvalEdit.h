// CEvalEdit: the edit control of the numeric fields of the scan-area dialogs.
// The user may type a number or a small arithmetic expression (see
// CEvalExpression); when the owner asks for the value the control evaluates
// its text, hands back the number and shows it formatted with its decimals.
// Numbers are shown and read in the decimal mark of the texts' language
// (NumberText.h): in a language that writes "2,5" the comma between two
// digits is the decimal mark, and a point reads as one everywhere. The
// program uses the same control without the inch suffix and without numbers
// that begin with a point.
#pragma once

#include "platform/ui/controls/Controls.h"
#include "platform/ui/controls/EvalExpression.h"

#include <memory>

class CDataExchange;

class CEvalEdit : public CEdit {
public:
    enum class Variant { Driver, Program };

    explicit CEvalEdit(Variant variant = Variant::Driver);

    // Evaluates the text. On success (and inside the limits, when both are
    // set) stores the value, rewrites the text with it and returns TRUE; else
    // FALSE, with the text left as typed and the evaluator's message in
    // GetError. When pDX saves, a refused text is also told to the user with
    // the framework's message ("Please enter a number.", or the range) and
    // the focus put on the field; pDX may be null (nothing told then).
    BOOL GetValue(double& result, CDataExchange* pDX);
    // TRUE unless both limits are set and the value lies outside them; then
    // the exchange's range message is shown (when pDX is given) and FALSE.
    BOOL CheckRange(double value, CDataExchange* pDX);
    // Shows value with m_nDecimals decimals; nothing closer to 0 than the
    // single-precision epsilon is shown with a minus sign.
    void Reformat(double value);
    // The text Reformat shows for a value.
    static CString FormatValue(double value, int decimals);
    // Shows a number written the C way (with a point, as CString::Format
    // writes it) in the decimal mark of the texts' language.
    void SetNumberText(const CString& text);

    // Optional limits of GetValue.
    void SetRange(double minimum, double maximum);
    const CString& GetError() const { return m_Expression.GetError(); }

    // Decimal places of the rewritten text; 0 after construction.
    int m_nDecimals = 0;
    // Non-zero: "in" converts inches to millimetres; 1 after construction
    // (0 in the program's variant).
    BOOL m_bInchSuffix;

private:
    CEvalExpression m_Expression;
    std::unique_ptr<double> m_pMin;
    std::unique_ptr<double> m_pMax;
};
