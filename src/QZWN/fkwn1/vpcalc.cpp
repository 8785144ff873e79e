// The layout code, split fractions and positions that best describe the
// open drawing windows, as a screen is saved.
//
// Workload: one call per screen save, at most four windows.
#include <algorithm>
#include <array>
#include <cmath>

#include "qzwn.h"

namespace {

// Holds one rectangle as a low and high x and a low and high y. The entry function copies the
// input into these, and the number of windows selects two, three or four. Each helper compares
// centres to choose the code and the positions, then turns areas into split fractions. Smaller y
// counts as upper, so position 0 goes to the upper or left window.
struct Window {
  double x0, x1, y0, y1;
  double cx() const { return (x0 + x1) / 2.0; }
  double cy() const { return (y0 + y1) / 2.0; }
  double area() const { return (x1 - x0) * (y1 - y0); }
};

// Two windows: side by side (code 2) or stacked (code 3).
int two(const std::array<Window, 4>& w, double f[2], int32_t pos[]) {
  // The larger centre distance decides, and a tie counts as stacked. pos is indexed by input
  // window and holds its place in the layout. Areas 30 on the left and 70 on the right give f[0] =
  // 0.3, with the unused f[1] at 0.5.
  if (std::fabs(w[1].cx() - w[0].cx()) > std::fabs(w[1].cy() - w[0].cy())) {
    const int right = w[1].cx() > w[0].cx() ? 1 : 0;
    pos[right] = 1;
    pos[1 - right] = 0;
    f[0] = w[static_cast<std::size_t>(1 - right)].area() / (w[0].area() + w[1].area());
    f[1] = 0.5;
    return 2;
  }
  const int first = w[1].cy() > w[0].cy() ? 0 : 1;
  pos[first] = 0;
  pos[1 - first] = 1;
  f[0] = 0.5;
  f[1] = w[static_cast<std::size_t>(first)].area() / (w[0].area() + w[1].area());
  return 3;
}

// Three windows: columns (codes 4, 5) unless one window spans the whole
// width of the three, then rows (codes 6, 7).
int three(const std::array<Window, 4>& w, double f[2], int32_t pos[]) {
  constexpr double kSpan = 0.001;
  const double left = std::min({w[0].x0, w[1].x0, w[2].x0});
  const double right = std::max({w[0].x1, w[1].x1, w[2].x1});
  bool rows = false;
  // One window touching both outer edges within kSpan is enough to choose rows.
  for (int i = 0; i < 3; ++i) {
    const Window& v = w[static_cast<std::size_t>(i)];
    rows = rows || (std::fabs(v.x0 - left) <= kSpan && std::fabs(v.x1 - right) <= kSpan);
  }
  auto along = [&](int i) { return rows ? w[static_cast<std::size_t>(i)].cy() : w[static_cast<std::size_t>(i)].cx(); };
  auto across = [&](int i) { return rows ? w[static_cast<std::size_t>(i)].cx() : w[static_cast<std::size_t>(i)].cy(); };
  int lo = 0, hi = 0;
  // The strict test keeps the first smallest and the >= test the last largest, so lo and hi differ
  // even when all centres are equal. That leaves exactly one index for mid.
  for (int i = 1; i < 3; ++i) {
    if (along(i) < along(lo)) lo = i;
    if (along(i) >= along(hi)) hi = i;
  }
  int mid = 0;
  while (mid == lo || mid == hi) ++mid;
  const double gap1 = std::fabs(along(mid) - along(lo)), gap2 = std::fabs(along(hi) - along(mid));
  int code = 0;
  // The middle window pairs with its nearer neighbour and the remaining one stands alone. A tie
  // pairs it with hi. In rows with centres at y 20, 70 and 70 the gaps are 50 and 0, which gives
  // code 7.
  if (gap2 > gap1) {
    code = rows ? 6 : 4;
    pos[hi] = 2;
    const bool lo_first = across(mid) > across(lo);
    pos[lo] = lo_first ? 0 : 1;
    pos[mid] = lo_first ? 1 : 0;
  } else {
    code = rows ? 7 : 5;
    pos[lo] = 0;
    const bool mid_first = across(hi) > across(mid);
    pos[mid] = mid_first ? 1 : 2;
    pos[hi] = mid_first ? 2 : 1;
  }
  std::array<double, 3> p{};
  for (int i = 0; i < 3; ++i) p[static_cast<std::size_t>(pos[i])] = w[static_cast<std::size_t>(i)].area();
  const double all = p[0] + p[1] + p[2];
  // In each case f[0] is the split in x and f[1] the split in y, which is why the formulas trade
  // places between columns and rows. Code 4 with areas 20, 30 and 50 by position gives f[0] = 0.5
  // and f[1] = 20 / 50 = 0.4.
  switch (code) {
    case 4:
      f[0] = (p[0] + p[1]) / all;
      f[1] = p[0] / (p[0] + p[1]);
      break;
    case 6:
      f[0] = p[0] / (p[0] + p[1]);
      f[1] = (p[0] + p[1]) / all;
      break;
    case 5:
      f[0] = p[0] / all;
      f[1] = p[1] / (p[1] + p[2]);
      break;
    default:
      f[0] = p[1] / (p[1] + p[2]);
      f[1] = p[0] / all;
      break;
  }
  return code;
}

// Four windows: a 2 x 2 grid (code 8).
int four(const std::array<Window, 4>& w, double f[2], int32_t pos[]) {
  auto cx = [&](int i) { return w[static_cast<std::size_t>(i)].cx(); };
  auto cy = [&](int i) { return w[static_cast<std::size_t>(i)].cy(); };
  int lo = 0, hi = 0;
  for (int i = 1; i < 4; ++i) {
    if (cx(i) < cx(lo)) lo = i;
    if (cx(i) >= cx(hi)) hi = i;
  }
  int m1 = -1, m2 = -1;
  for (int i = 0; i < 4; ++i) {
    if (i != lo && i != hi) m1 = i;
  }
  for (int i = 0; i < 4; ++i) {
    if (i != lo && i != hi && i != m1) m2 = i;
  }
  // After the swap m1 is the more leftward of the middle two and shares the left column with lo,
  // while m2 joins hi on the right. Positions run 0 and 1 across the top, 2 and 3 below.
  if (cx(m2) < cx(m1)) std::swap(m1, m2);
  const bool lo_upper = cy(m1) > cy(lo);
  pos[lo] = lo_upper ? 0 : 2;
  pos[m1] = lo_upper ? 2 : 0;
  const bool m2_upper = cy(m2) < cy(hi);
  pos[m2] = m2_upper ? 1 : 3;
  pos[hi] = m2_upper ? 3 : 1;
  std::array<double, 4> p{};
  double all = 0.0;
  for (int i = 0; i < 4; ++i) {
    p[static_cast<std::size_t>(pos[i])] = w[static_cast<std::size_t>(i)].area();
    all += w[static_cast<std::size_t>(i)].area();
  }
  f[0] = (p[0] + p[2]) / all;
  f[1] = (p[0] + p[1]) / all;
  return 8;
}

}  // namespace

// Returns 0 with the outputs untouched when n is outside 1 to 4 or a pointer is null. positions
// needs room for n entries.
QZ_EXTERN_C QZ_API int C_fkwn1_vpcalc(int n, const double rectangles[], double fractions[2], int32_t positions[]) {
  if (n < 1 || n > 4 || rectangles == nullptr || fractions == nullptr || positions == nullptr) return 0;
  std::array<Window, 4> w{};
  for (int i = 0; i < n; ++i) {
    const double* r = rectangles + 4 * i;
    w[static_cast<std::size_t>(i)] = {r[0], r[1], r[2], r[3]};
  }
  int code = 1;
  if (n == 1) {
    fractions[0] = fractions[1] = 0.5;
    positions[0] = 0;
  } else if (n == 2) {
    code = two(w, fractions, positions);
  } else if (n == 3) {
    code = three(w, fractions, positions);
  } else {
    code = four(w, fractions, positions);
  }
  // Limits both fractions after the layout is chosen, so a share of 0.1 becomes 0.23 while code
  // and positions stay.
  constexpr double kLeast = 0.23, kMost = 0.77;
  for (int i = 0; i < 2; ++i) {
    if (fractions[i] < kLeast) fractions[i] = kLeast;
    if (fractions[i] > kMost) fractions[i] = kMost;
  }
  return code;
}
