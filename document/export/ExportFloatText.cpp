#include "document/export/ExportFloatText.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using UInt128 = unsigned __int128;

// The scales a float is multiplied by reach from 10^-32 (FLT_MAX to seven
// digits) to 10^51 (the smallest subnormal to seven digits).
constexpr int MAX_SCALE = 51;

constexpr std::array<UInt128, MAX_SCALE + 1> POWERS_OF_FIVE = [] {
    std::array<UInt128, MAX_SCALE + 1> powers{};
    UInt128 power = 1;
    for (UInt128& p : powers) {
        p = power;
        power *= 5;
    }
    return powers;
}();

constexpr std::array<char, 200> DIGIT_PAIRS = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}();

constexpr std::uint64_t SEVEN_DIGITS = 10'000'000;
constexpr std::uint64_t SIX_DIGITS = 1'000'000;

// Fixed text is worked out in 64 bits below this magnitude: 2^43 * 10^6 < 2^63.
constexpr float FIXED_LIMIT = 8796093022208.0f; // 2^43

// A finite float's magnitude as mantissa * 2^exponent.
struct FloatParts {
    std::uint32_t mantissa;
    int exponent;
};

FloatParts Decompose(float value) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    const std::uint32_t field = (bits >> 23) & 0xFF;
    const std::uint32_t fraction = bits & 0x7FFFFF;
    if (field == 0)
        return {fraction, -149};
    return {fraction | 0x800000, static_cast<int>(field) - 150};
}

// Where the part dropped from a scaled value lies, for printf's rounding.
enum class Fraction { ZERO, BELOW_HALF, HALF, ABOVE_HALF };

// The fraction of remainder / divisor, from twice the remainder.
template <typename UInt> Fraction Classify(UInt twiceRemainder, UInt divisor) {
    if (twiceRemainder == 0)
        return Fraction::ZERO;
    if (twiceRemainder == divisor)
        return Fraction::HALF;
    return twiceRemainder < divisor ? Fraction::BELOW_HALF : Fraction::ABOVE_HALF;
}

// The magnitude times 10^scale: its whole part, which must fit in 64 bits,
// and where the rest lies.
struct Scaled {
    std::uint64_t whole;
    Fraction fraction;

    // Rounded to nearest, half to even, as printf rounds.
    std::uint64_t Rounded() const {
        const bool up =
            fraction == Fraction::ABOVE_HALF || (fraction == Fraction::HALF && (whole & 1) != 0);
        return whole + (up ? 1 : 0);
    }

    // The value a tenth as large.
    Scaled Tenth() const {
        const std::uint64_t digit = whole % 10;
        Fraction rest = Fraction::ABOVE_HALF;
        if (digit < 5)
            rest = digit == 0 && fraction == Fraction::ZERO ? Fraction::ZERO : Fraction::BELOW_HALF;
        else if (digit == 5 && fraction == Fraction::ZERO)
            rest = Fraction::HALF;
        return {whole / 10, rest};
    }
};

// numerator / 2^shift, for 0 < shift < the bits of UInt.
template <typename UInt> Scaled ShiftedDown(UInt numerator, int shift) {
    const UInt remainder = numerator & ((UInt{1} << shift) - 1);
    return {static_cast<std::uint64_t>(numerator >> shift),
            Classify<UInt>(remainder << 1, UInt{1} << shift)};
}

// Scales up to 10^17 take the mantissa times 5^scale in 64 bits.
constexpr int MAX_SCALE_IN_64_BITS = 17;

// Every float times 10^scale with a whole part below 10^8 fits in 128 bits
// before the division.
Scaled Scale(FloatParts parts, int scale) {
    const int twos = parts.exponent + scale;
    if (scale >= 0 && scale <= MAX_SCALE_IN_64_BITS && twos > -64) {
        const std::uint64_t numerator =
            parts.mantissa * static_cast<std::uint64_t>(POWERS_OF_FIVE[scale]);
        if (twos >= 0)
            return {numerator << twos, Fraction::ZERO};
        return ShiftedDown(numerator, -twos);
    }
    UInt128 numerator = parts.mantissa;
    if (scale >= 0) {
        numerator *= POWERS_OF_FIVE[scale];
        if (twos >= 0)
            return {static_cast<std::uint64_t>(numerator << twos), Fraction::ZERO};
        if (-twos >= 128) // the numerator is below 2^127, half of the divisor
            return {0, numerator == 0 ? Fraction::ZERO : Fraction::BELOW_HALF};
        return ShiftedDown(numerator, -twos);
    }
    UInt128 denominator = POWERS_OF_FIVE[-scale];
    if (twos >= 0)
        numerator <<= twos;
    else
        denominator <<= -twos;
    return {static_cast<std::uint64_t>(numerator / denominator),
            Classify<UInt128>(2 * (numerator % denominator), denominator)};
}

char* PutTwoDigits(char* out, unsigned value) {
    std::memcpy(out, &DIGIT_PAIRS[2 * value], 2);
    return out + 2;
}

char* PutSixDigits(char* out, std::uint64_t value) {
    const auto v = static_cast<unsigned>(value);
    out = PutTwoDigits(out, v / 10000);
    out = PutTwoDigits(out, v / 100 % 100);
    return PutTwoDigits(out, v % 100);
}

char* PutWithToChars(char* out, std::size_t room, float value, std::chars_format format) {
    return std::to_chars(out, out + room, static_cast<double>(value), format, 6).ptr;
}

} // namespace

char* PutFixed6(char* out, float value) {
    if (!(std::fabs(value) < FIXED_LIMIT)) // also infinities and NaN
        return PutWithToChars(out, FIXED6_TEXT_ROOM, value, std::chars_format::fixed);
    if (std::signbit(value))
        *out++ = '-';
    const std::uint64_t millionths = Scale(Decompose(value), 6).Rounded();
    out = std::to_chars(out, out + FIXED6_TEXT_ROOM, millionths / SIX_DIGITS).ptr;
    *out++ = '.';
    return PutSixDigits(out, millionths % SIX_DIGITS);
}

char* PutExponent6(char* out, float value) {
    if (!std::isfinite(value))
        return PutWithToChars(out, EXPONENT6_TEXT_ROOM, value, std::chars_format::scientific);
    if (std::signbit(value))
        *out++ = '-';
    if (value == 0.0f) {
        std::memcpy(out, "0.000000e+00", 12);
        return out + 12;
    }
    const FloatParts parts = Decompose(value);
    // floor(log10) of the largest power of two not above the value: the
    // value's own decimal exponent or one below it.
    const int binaryExponent = parts.exponent + std::bit_width(parts.mantissa) - 1;
    int exponent = (binaryExponent * 78913) >> 18;
    Scaled digits = Scale(parts, 6 - exponent);
    if (digits.whole >= SEVEN_DIGITS) {
        ++exponent;
        digits = digits.Tenth();
    }
    std::uint64_t rounded = digits.Rounded();
    if (rounded == SEVEN_DIGITS) { // 9.9999995 and up round to 1.000000 of the next power
        rounded = SIX_DIGITS;
        ++exponent;
    }
    *out++ = static_cast<char>('0' + rounded / SIX_DIGITS);
    *out++ = '.';
    out = PutSixDigits(out, rounded % SIX_DIGITS);
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    return PutTwoDigits(out, static_cast<unsigned>(exponent < 0 ? -exponent : exponent));
}
