// Viewport rectangles of the layout codes of a saved screen, in the unit
// square of the drawing windows' area (upper means smaller y).
//
// Workload: one lookup per screen restore.
#pragma once

#include <array>

namespace qz::wn {

struct Rect {
  double x0 = 0.0, x1 = 1.0, y0 = 0.0, y1 = 1.0;
};

// The rectangles of positions 0 to 3 of layout code 1 to 8 with split
// fractions a and b; positions the code does not use, and every position of
// another code, are the whole square.
std::array<Rect, 4> layout_rectangles(int code, double a, double b);

}  // namespace qz::wn
