// Fuzz target of the expression evaluator of the numeric fields: the input,
// after its first byte, is the text a user typed. The first byte's bit 0
// turns the inch suffix on, bit 1 numbers that begin with ".", bit 2 reads
// the text as a field does in a language whose decimal mark is the comma.
// A text that evaluates must give a finite number; anything else is a
// finding.
#include "platform/core/resources/NumberText.h"
#include "platform/ui/controls/EvalExpression.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const CString typed(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    const CString text = (data[0] & 4) != 0 ? WithDecimalPointIn("de", typed) : typed;
    CEvalExpression eval((data[0] & 1) != 0, (data[0] & 2) != 0);
    double value = 0;
    if (eval.Evaluate(text, value) && !std::isfinite(value)) {
        std::fprintf(stderr, "\"%s\" evaluated to %g\n", static_cast<LPCTSTR>(text), value);
        std::abort();
    }
    return 0;
}
