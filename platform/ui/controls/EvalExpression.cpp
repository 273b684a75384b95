/*
 * Evaluates an expression text to a double by recursive descent. Evaluate resets the state and
 * loads the first character; then Expression, Term, Factor and Primary call one another down to
 * Number, which reads digits into an unsigned mantissa and a decimal exponent that Scale turns
 * into the value. Each step looks only at m_nLookahead and moves on with Advance, which leaves 0
 * at the end of the text, so every loop stops there. A failure sets m_bOk and the message through
 * Fail, and Evaluate writes value only when m_bOk is still set after parsing.
 */
#include "platform/ui/controls/EvalExpression.h"

#include <cmath>

namespace {

// Mantissa digits beyond this only scale the decimal exponent.
constexpr unsigned kMantissaLimit = 0x10000000;
// Decimal exponents far beyond what a double holds are kept at these bounds,
// where the result is already 0 or infinite: a longer exponent neither
// overflows the counter nor makes the scaling loop run longer.
constexpr int kExponentBound = 400;
// Cap on the digits counted into an exponent. It is far above kExponentBound, so a capped exponent
// still lands past that bound in Scale, and the sum of the two capped parts stays well inside int.
constexpr int kExponentDigitsBound = 100000;

constexpr double kPowersOfTen[21] = {1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1,
                                     1e1,   1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10};

bool IsBlank(int c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

// mantissa x 10^exponent: single factors of 10 or 0.1 beyond +-10, then the table.
double Scale(unsigned mantissa, int exponent) {
    // Example: "12.5" gives mantissa 125 and exponent -1, which skips both loops and returns 125 *
    // kPowersOfTen[9] = 12.5; exponent 12 multiplies by 10 twice and leaves 10 for the table's
    // last entry. A zero mantissa returns 0 first, so "0e999" is 0 and not infinite.
    if (mantissa == 0) {
        return 0;
    }
    if (exponent > kExponentBound) {
        return HUGE_VAL;
    }
    if (exponent < -kExponentBound) {
        return 0;
    }
    double value = mantissa;
    for (; exponent > 10; --exponent) {
        value *= 10;
    }
    for (; exponent < -10; ++exponent) {
        value *= 0.1;
    }
    // Both loops leave the exponent within -10..10, so the index is 0..20.
    return value * kPowersOfTen[exponent + 10];
}

} // namespace

BOOL CEvalExpression::Evaluate(LPCTSTR text, double& value) {
    m_strError.Empty();
    m_bOk = 1;
    m_nDepth = 0;
    m_bTooDeep = 0;
    // A null text is read as an empty one, which fails as a missing number.
    m_pCursor = text != nullptr ? text : "";
    if (*m_pCursor == '=') {
        ++m_pCursor;
    }
    // Loads the first character into m_nLookahead, where every parse step expects it.
    Advance();
    const double result = Expression();
    // Checked once at the end: an infinite or NaN result, from a huge literal or from the
    // arithmetic, fails as "overflow" unless an earlier failure already set its message.
    if (m_bOk && !std::isfinite(result)) {
        Fail("overflow");
    }
    if (m_bOk) {
        value = result;
    }
    return m_bOk;
}

void CEvalExpression::Advance() {
    if (*m_pCursor != '\0') {
        // The cast keeps bytes of 128 and above positive, which the skip loop in Number relies on.
        m_nLookahead = static_cast<unsigned char>(*m_pCursor++);
    } else {
        m_nLookahead = 0;
    }
}

void CEvalExpression::SkipBlanks() {
    while (IsBlank(m_nLookahead)) {
        Advance();
    }
}

void CEvalExpression::Fail(LPCTSTR message) {
    m_bOk = 0;
    m_strError = message;
}

double CEvalExpression::Expression() {
    double value = Term();
    for (;;) {
        SkipBlanks();
        if (m_nLookahead == '+') {
            Advance();
            value += Term();
        } else if (m_nLookahead == '-') {
            Advance();
            value -= Term();
        } else {
            return value;
        }
    }
}

double CEvalExpression::Term() {
    double value = Factor();
    for (;;) {
        SkipBlanks();
        if (m_nLookahead == '*') {
            Advance();
            value *= Factor();
        } else if (m_nLookahead == '/') {
            Advance();
            const double divisor = Factor();
            // On a zero divisor the term stops with the dividend; the failure already decides the
            // outcome.
            if (divisor == 0) {
                Fail("divide by 0");
                return value;
            }
            value /= divisor;
        } else if (m_nLookahead == 'i') {
            // "in" converts; an "i" alone is dropped.
            Advance();
            // Example: "2in" gives 50.8 with the suffix on and 2 with it off; in "1+2in" only the
            // term 2 is converted, giving 51.8.
            if (m_nLookahead == 'n') {
                Advance();
                if (m_bInchSuffix) {
                    value *= 25.4;
                }
            }
        } else {
            return value;
        }
    }
}

// Unary minus signs are counted rather than recursed into, so a long run of
// them cannot exhaust the stack.
double CEvalExpression::Factor() {
    bool negative = false;
    SkipBlanks();
    // "--3" toggles the sign twice and yields 3.
    while (m_nLookahead == '-') {
        Advance();
        SkipBlanks();
        negative = !negative;
    }
    const double value = Primary();
    return negative ? -value : value;
}

double CEvalExpression::Primary() {
    SkipBlanks();
    double value;
    if (m_nLookahead == '(') {
        if (m_nDepth >= MAX_DEPTH) {
            // Emptying the cursor and the lookahead makes every enclosing loop stop at once, and
            // m_bTooDeep keeps each enclosing Primary from replacing "too deep" with ") expected".
            m_pCursor = "";
            m_nLookahead = 0;
            Fail("too deep");
            m_bTooDeep = 1;
            return 0;
        }
        Advance();
        ++m_nDepth;
        value = Expression();
        --m_nDepth;
        SkipBlanks();
        if (m_nLookahead == ')') {
            Advance();
        } else if (!m_bTooDeep) {
            m_pCursor = "";
            m_nLookahead = 0;
            Fail(") expected");
        }
    } else {
        value = Number();
    }
    SkipBlanks();
    return value;
}

double CEvalExpression::Number() {
    // Skips blanks, control characters and bytes of 128 and above before the sign.
    while (m_nLookahead != 0 && (m_nLookahead <= 32 || m_nLookahead >= 128)) {
        Advance();
    }
    bool negative = false;
    if (m_nLookahead == '+' || m_nLookahead == '-') {
        negative = m_nLookahead == '-';
        Advance();
    }
    // With m_bLeadingPoint set, ".5" passes here and reads as mantissa 5, exponent -1.
    if (!IsDigit(m_nLookahead) && !(m_bLeadingPoint && m_nLookahead == '.')) {
        Fail("");
        return 0;
    }
    unsigned mantissa = 0;
    int exponent = 0;
    ReadDigits(mantissa, exponent);
    exponent += ReadExponent();
    const double value = Scale(mantissa, exponent);
    return negative ? -value : value;
}

void CEvalExpression::ReadDigits(unsigned& mantissa, int& exponent) {
    for (; IsDigit(m_nLookahead); Advance()) {
        // Integer digits past the mantissa limit are dropped but each still raises the exponent,
        // so a long integer keeps its magnitude with its last digits read as zeros.
        if (mantissa < kMantissaLimit) {
            mantissa = mantissa * 10 + static_cast<unsigned>(m_nLookahead - '0');
        } else if (exponent < kExponentDigitsBound) {
            ++exponent;
        }
    }
    if (m_nLookahead != '.') {
        return;
    }
    for (Advance(); IsDigit(m_nLookahead); Advance()) {
        // Fraction digits past the limit are dropped without touching the exponent.
        if (mantissa < kMantissaLimit) {
            mantissa = mantissa * 10 + static_cast<unsigned>(m_nLookahead - '0');
            --exponent;
        }
    }
}

int CEvalExpression::ReadExponent() {
    if (m_nLookahead != 'E' && m_nLookahead != 'e') {
        return 0;
    }
    Advance();
    bool negative = false;
    if (m_nLookahead == '+' || m_nLookahead == '-') {
        negative = m_nLookahead == '-';
        Advance();
    }
    int value = 0;
    for (; IsDigit(m_nLookahead); Advance()) {
        // Digits past the cap are consumed but ignored; Scale then returns infinity or 0 for such
        // an exponent.
        if (value < kExponentDigitsBound) {
            value = value * 10 + (m_nLookahead - '0');
        }
    }
    return negative ? -value : value;
}
