#pragma once
// Places and sizes designed in twips (1/1440 inch), shown at 15 twips to the pixel.
#include <QRect>

namespace veska {

enum class PixelRounding { Nearest, Down };

// Nearest: half a pixel and more counts as a pixel; Down drops any part of one.
constexpr int twipsToPixels(int twips, PixelRounding rounding = PixelRounding::Nearest)
{
    return rounding == PixelRounding::Nearest ? (twips + 7) / 15 : twips / 15;
}

constexpr QRect twipsRect(int left, int top, int width, int height, PixelRounding rounding = PixelRounding::Nearest)
{
    return QRect(twipsToPixels(left, rounding), twipsToPixels(top, rounding), twipsToPixels(width, rounding),
                 twipsToPixels(height, rounding));
}

} // namespace veska
