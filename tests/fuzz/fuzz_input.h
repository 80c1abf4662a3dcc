#pragma once
// Turns fuzzer bytes into the text a database column or a text box could hold.
#include <QString>
#include <cstddef>
#include <cstdint>

inline QString fuzzText(const uint8_t *data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
}
