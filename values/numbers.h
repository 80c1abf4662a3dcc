#pragma once
// Number pictures and the reading of shown texts back into numbers.
#include <QString>
#include <optional>

namespace veska {

// The four pictures the program writes values with.
enum class Picture {
    Whole,      // "#,###"   : grouped whole number; a value that rounds to 0 gives ""
    OneDecimal, // "#.0"     : one decimal, no grouping
    GroupedOne, // "#,###.0" : one decimal, grouped
    GroupedTwo  // "#,###.00": two decimals, grouped
};

// Writes v with the picture. Rounding is half away from zero, decided on the
// decimal form of v with 15 significant digits (so 2.675 gives 2.68).
// No digit stands before the point when the whole part is 0 (".9").
QString formatNumber(double v, Picture picture);

// Reads a shown text back: comma as thousands separator, period as decimal
// point, ".5" is 0.5. Leading and trailing blanks are ignored. An empty text
// or one without digits, or with anything else in it, is no number.
std::optional<double> readNumber(const QString &text);

// Number-to-text of criteria values and of the plain number form: one leading
// blank for a number that is not negative, a minus sign otherwise, up to 15
// significant digits, no 0 before the point (" 2", "-1", " .9", " 96601").
QString numberText(double v);

// The stored number as plain text, as the recall writes it into a grid:
// up to 15 significant digits, no grouping, no fixed decimals ("3284.12").
QString plainNumber(double v);

} // namespace veska
