// The text box, the crossings of a dimension member with it and the
// interval classification shared by the text clearance and the crossing
// test of a dimension line.
//
// Workload: a few calls per dimension; four box sides per search.
#include "QZDM/internal/clearance.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "qzincl.h"
#include "qzincl_dim.h"
#include "qzssr.h"
#include "qzut2.h"
#include "qzut4.h"
#include "qzvmi1.h"

namespace qz::dm {
namespace {

constexpr std::size_t kNoteWidthByte = 32;   // UTLTY: displayed width of the text
constexpr std::size_t kNoteHeightByte = 40;  // UTLTY: displayed height

// A double spans two 32-bit words and may begin at an odd one, such as word 3 at byte 12, so it is
// copied out rather than read through a cast pointer.
double real_at(const std::array<std::int32_t, 12>& w, std::size_t word) {
  double v = 0.0;
  std::memcpy(&v, &w[word], sizeof v);
  return v;
}

}  // namespace

Point TextBox::corner(int k) const {
  // The mask wraps corner 4 round to corner 0, which lets side 3 close the box.
  switch (k & 3) {
    case 0: return {centre[0] - hx, centre[1] - hy};
    case 1: return {centre[0] + hx, centre[1] - hy};
    case 2: return {centre[0] + hx, centre[1] + hy};
    default: return {centre[0] - hx, centre[1] + hy};
  }
}

bool text_box(const ElementPointer& text, TextBox& box) {
  std::array<std::int32_t, 12> w{};
  // All twelve words are needed, because the last double used fills words 10 and 11.
  if (C_mgqry_retrve_l(&text, 12, 0, w.data()) != 0) return false;
  std::int32_t info[4] = {};
  double extent[2] = {0.0, 0.0};
  if (SSR_ssr_GetNoteInfo(&text, info, extent) != 0) return false;
  UTLTY.set_real(kNoteWidthByte, extent[0]);
  UTLTY.set_real(kNoteHeightByte, extent[1]);
  const double W = UTLTY.real(kNoteWidthByte), H = UTLTY.real(kNoteHeightByte);
  const double h = real_at(w, 0), width = real_at(w, 7), spacing = real_at(w, 10);
  box.centre = {real_at(w, 3), real_at(w, 5)};
  // With W 20, H 4, h 3, width 2 and spacing 1, rule 0 gives half sizes 13 and 5, the other rule
  // 11.5 and 3.5.
  if (JVSSR.word(jvssr::kTextBoxFormula) == 0) {
    box.hx = W / 2.0 + width + spacing;
    box.hy = H / 2.0 + h;
  } else {
    box.hx = (W + width + spacing) / 2.0;
    box.hy = (H + h) / 2.0;
  }
  return true;
}

Point line_point(const double* line, double t) {
  return {line[2] * line[0] + t * line[1], line[2] * line[1] - t * line[0]};
}

// Inverse of line_point for points on the line, given a unit normal: with normal (0, 1) and
// distance 5, parameter 3 gives (3, 5), which maps back to 3.
double line_param(const double* line, const Point& p) { return line[1] * p[0] - line[0] * p[1]; }

bool box_side(const TextBox& box, int k, double* side) {
  const Point a = box.corner(k), b = box.corner(k + 1);
  int st = 1;
  C_geom_ptlpt(a.data(), b.data(), side, &st);
  return st == 0;
}

int box_crossings(const TextBox& box, const double* record, bool arc, std::array<Point, 2>& out) {
  int held = 0;
  for (int k = 0; k < 4 && held < 2; ++k) {
    double side[5] = {};
    if (!box_side(box, k, side)) continue;
    int st = 1;
    if (!arc) {
      Point p{};
      C_intsc_lnxln2(record, side, p.data(), &st);
      if (st == 0) out[static_cast<std::size_t>(held++)] = p;
      continue;
    }
    Point p1{}, p2{};
    st = 1;
    C_intsc_lnxcr3(side, record, p1.data(), p2.data(), &st);
    // Status 0 yields both points, -1 only the first and -2 only the second. If one crossing is
    // already held, status 0 adds p1 and drops p2, so out is never overrun.
    if (st == 0 || st == -1) out[static_cast<std::size_t>(held++)] = p1;
    if ((st == 0 && held < 2) || st == -2) out[static_cast<std::size_t>(held++)] = p2;
  }
  return held;
}

std::array<double, 4> sorted4(double t1, double t2, double a, double b) {
  std::array<double, 4> s{t1, t2, a, b};
  for (std::size_t i = 0; i < 4; ++i) {
    for (std::size_t j = i + 1; j < 4; ++j) {
      if (s[i] > s[j]) std::swap(s[i], s[j]);
    }
  }
  return s;
}

// For the range 0 to 10, the pair (3, 6) is class 0, (-2, 14) class 1, (12, 15) class 2 and (-2,
// 6) class 3. After the first test, equal flags that are not both set mean no overlap.
int overlap_class(double t1, double t2, double a, double b) {
  if (C_splin_betwen(a, t1, t2) != 0 && C_splin_betwen(b, t1, t2) != 0) return 0;
  const bool first = C_splin_betwen(t1, a, b) != 0, second = C_splin_betwen(t2, a, b) != 0;
  if (first && second) return 1;
  if (first == second) return 2;
  return 3;
}

// With a line from 0 to 10, crossings 3 and 6 end it at 3, and 12 and 15 stretch it to 12.
// Crossings -8 and -5 lie behind the start, so the record is rebuilt from 0 towards -5 and stays
// unchanged if that fails. Crossings 6 and 14 end it at 6, while -2 and 6 cover the start and
// leave only the stub.
void anstail(double* r, double a, double b) {
  const double t1 = r[3], t2 = r[4];
  const std::array<double, 4> s = sorted4(t1, t2, a, b);
  switch (overlap_class(t1, t2, a, b)) {
    case 0: r[4] = s[1]; break;
    case 1: r[4] = t1 + kStub; break;
    case 2:
      if (a > t1) {
        r[4] = s[2];
      } else {
        // The line now runs from its start to the box.
        const Point p = line_point(r, t1), q = line_point(r, s[1]);
        double rebuilt[5] = {};
        int st = 1;
        C_geom_ptlpt(p.data(), q.data(), rebuilt, &st);
        if (st == 0) std::memcpy(r, rebuilt, sizeof rebuilt);
      }
      break;
    default:
      if (s[0] == t1) {
        r[3] = t1;
        r[4] = s[1];
      } else {
        r[4] = t1 + kStub;
      }
      break;
  }
}

// Codes without a counterpart, including the outward ones, pass through unchanged, so applying it
// twice gives the same result as once.
int outward_end(int code) {
  switch (code) {
    case 1: return 2;
    case 9: return 10;
    case 11: return 12;
    case 31: return 32;
    case 17: return 18;
    default: return code;
  }
}

// These are exactly the codes outward_end maps to; a new pair has to be entered in both functions.
bool is_outward_end(int code) { return code == 2 || code == 10 || code == 12 || code == 32 || code == 18; }

}  // namespace qz::dm
