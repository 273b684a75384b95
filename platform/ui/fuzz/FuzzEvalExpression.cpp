// Fuzz target of the expression evaluator of the numeric fields: the input,
// after its first byte, is the text a user typed. The first byte's bit 0
// turns the inch suffix on, bit 1 numbers that begin with ".". A text that
// evaluates must give a finite number; anything else is a finding.
#include "platform/ui/controls/EvalExpression.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CEvalExpression eval((data[0] & 1) != 0, (data[0] & 2) != 0);
    double value = 0;
    if (eval.Evaluate(text.c_str(), value) && !std::isfinite(value)) {
        std::fprintf(stderr, "\"%s\" evaluated to %g\n", text.c_str(), value);
        std::abort();
    }
    return 0;
}
