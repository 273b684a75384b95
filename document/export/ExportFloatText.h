// Floats as printf prints them in the C locale, "%.6f" and "%e", worked out
// from the float's bits with integer arithmetic: a float times the power of
// ten that brings its digits before the point fits in 128 bits, so the exact
// rounding printf does (half to even) needs no big numbers and no format
// string. Infinities, NaN and fixed text of values from 2^43 up go through
// std::to_chars, which gives the same text more slowly.
#pragma once

#include <cstddef>

// Room for the longest text of each format: "%.6f" of -FLT_MAX takes 47
// characters, "%e" of a float at most 13 ("-1.234567e-45").
constexpr std::size_t FIXED6_TEXT_ROOM = 48;
constexpr std::size_t EXPONENT6_TEXT_ROOM = 16;

// Each writes the text at out, which has the format's room, and gives the
// end of the text.
// "%.6f": fixed notation, six decimals.
char* PutFixed6(char* out, float value);
// "%e": one digit, six decimals, an exponent of at least two digits.
char* PutExponent6(char* out, float value);
