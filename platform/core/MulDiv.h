// 32-bit multiply-divide with a 64-bit intermediate.
#pragma once

// number * numerator / denominator rounded half away from zero; -1 when the
// denominator is 0 or the result does not fit in 32 bits.
int MulDiv(int number, int numerator, int denominator);
