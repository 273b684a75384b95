// Floats as printf prints them in the C locale, "%.6f" and "%e", worked out
// from the float's bits with integer arithmetic: a float times the power of
// ten that brings its digits before the point fits in 128 bits, so the exact
// rounding printf does (half to even) needs no big numbers and no format
// string. Infinities, NaN and fixed text of values from 2^43 up go through
// std::to_chars, which gives the same text more slowly.
#pragma once

#include <cstddef>

// Characters the longest text of either format takes ("%.6f" of -FLT_MAX).
constexpr std::size_t FLOAT_TEXT_ROOM = 48;

// Each writes the text at out, which has room for FLOAT_TEXT_ROOM
// characters, and gives the end of the text.
// "%.6f": fixed notation, six decimals.
char* PutFixed6(char* out, float value);
// "%e": one digit, six decimals, an exponent of at least two digits.
char* PutExponent6(char* out, float value);
