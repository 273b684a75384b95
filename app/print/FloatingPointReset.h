// Puts the floating-point unit back into its default state (rounding,
// exceptions masked) after printing, whose drivers may leave it changed.
#pragma once

void ResetFloatingPointUnit();
