// Viewport rectangles of the layout codes (see layout.h).
#include "QZWN/internal/layout.h"

namespace qz::wn {

// Each position starts as the whole square, so a case sets only those it uses, and code 1 needs
// none. The parts share the edges a and b: code 4 with a = 0.6, b = 0.5 splits the left 0.6 at
// half height and leaves x 0.6 to 1 undivided.
std::array<Rect, 4> layout_rectangles(int code, double a, double b) {
  const Rect whole{};
  std::array<Rect, 4> r{whole, whole, whole, whole};
  switch (code) {
    case 2:
      r[0] = {0, a, 0, 1};
      r[1] = {a, 1, 0, 1};
      break;
    case 3:
      r[0] = {0, 1, 0, b};
      r[1] = {0, 1, b, 1};
      break;
    case 4:
      r[0] = {0, a, 0, b};
      r[1] = {0, a, b, 1};
      r[2] = {a, 1, 0, 1};
      break;
    case 5:
      r[0] = {0, a, 0, 1};
      r[1] = {a, 1, 0, b};
      r[2] = {a, 1, b, 1};
      break;
    case 6:
      r[0] = {0, a, 0, b};
      r[1] = {a, 1, 0, b};
      r[2] = {0, 1, b, 1};
      break;
    case 7:
      r[0] = {0, 1, 0, b};
      r[1] = {0, a, b, 1};
      r[2] = {a, 1, b, 1};
      break;
    case 8:
      r[0] = {0, a, 0, b};
      r[1] = {a, 1, 0, b};
      r[2] = {0, a, b, 1};
      r[3] = {a, 1, b, 1};
      break;
    default:
      break;
  }
  return r;
}

}  // namespace qz::wn
