// Reading a shown text back as a number, and writing it again with every picture.
#include "fuzz_input.h"
#include "survey/numbers.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace veska;
    const QString text = fuzzText(data, size);
    const auto v = readNumber(text);
    if (!v)
        return 0;
    if (!std::isfinite(*v))
        std::abort();
    for (Picture p : {Picture::Whole, Picture::OneDecimal, Picture::GroupedOne, Picture::GroupedTwo}) {
        const QString shown = formatNumber(*v, p);
        // What a picture writes must read back (the empty text of "#,###" aside).
        if (!shown.isEmpty() && !readNumber(shown))
            std::abort();
    }
    const auto again = readNumber(numberText(*v));
    if (!again)
        std::abort();
    return 0;
}
