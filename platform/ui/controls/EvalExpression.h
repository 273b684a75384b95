// CEvalExpression: the arithmetic of the expression edit control. A text such
// as "2*(3+4)" or "1+2in" is evaluated in double precision by recursive
// descent with one character of lookahead:
//     Expression: Term { ("+" | "-") Term }
//     Term:       Factor { "*" Factor | "/" Factor | "in" }
//     Factor:     "-" Factor | Primary
//     Primary:    "(" Expression ")" | Number
//     Number:     ["+" | "-"] digits ["." digits] [("E" | "e") ["+" | "-"] digits]
// The suffix "in" multiplies what its term holds so far by 25.4 (inches to
// millimetres) when enabled. Anything after a complete expression is
// ignored. A failed evaluation keeps a message: "divide by 0", ") expected",
// "too deep" (parentheses nested too deeply), "overflow" (a result that is
// not a finite number) or an empty text for a missing number.
#pragma once

#include "platform/core/Types.h"
#include "platform/core/strings/String.h"

class CEvalExpression {
public:
    // Nesting of parentheses accepted; deeper texts fail with "too deep".
    static constexpr int MAX_DEPTH = 64;

    // inchSuffix: "in" converts inches to millimetres (else it is ignored).
    // leadingPoint: a number may begin with "." (".5").
    explicit CEvalExpression(BOOL inchSuffix = TRUE, BOOL leadingPoint = TRUE)
        : m_bInchSuffix(inchSuffix), m_bLeadingPoint(leadingPoint) {}

    // Evaluates text (a leading "=" is skipped); FALSE with the message in
    // GetError when the text does not evaluate to a finite number.
    BOOL Evaluate(LPCTSTR text, double& value);
    const CString& GetError() const { return m_strError; }

    BOOL m_bInchSuffix;
    BOOL m_bLeadingPoint;

private:
    double Expression();
    double Term();
    double Factor();
    double Primary();
    double Number();
    // Digits of a number into mantissa and decimal exponent.
    void ReadDigits(unsigned& mantissa, int& exponent);
    int ReadExponent();
    void Advance();
    void SkipBlanks();
    void Fail(LPCTSTR message);

    CString m_strError;
    int m_nLookahead = 0;            // the current character, 0 at the end
    const char* m_pCursor = nullptr; // the character after it
    BOOL m_bOk = 1;
    int m_nDepth = 0;    // open parentheses
    BOOL m_bTooDeep = 0; // the nesting limit ended the evaluation
};
