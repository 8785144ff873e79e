// Re-computation of a dimension's line range (special doubles 2-3) after
// the model layer transformed its members: the range is taken again from
// the two pieces of the dimension line.
//
// Workload: one member walk per transformed dimension.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "QZDM/internal/construct.h"
#include "qzdm.h"
#include "qzincl.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr double kDegrees = 57.29577951308232;

struct Piece {
  bool found = false;
  bool hidden = false;
  double lo = 0.0;
  double hi = 0.0;
};

// The range replaces special doubles 2-3 in place, so that a full data
// array keeps the old range instead of losing it.
void my_store(const ElementPointer& set, double lo, double hi) {
  const double pair[2] = {lo, hi};
  qz::dm::replace_special(set, 2, pair);
}

bool my_read(const ElementPointer& m, Piece& p) {
  double r[5] = {};
  if (C_mgqry_retrve(&m, 5, 0, r) != 0) return false;
  p = {true, C_mgqry_gethidb(&m) == 1, r[3], r[4]};
  return true;
}

// The span check of an angle dimension: the span the line runs (through
// the text when the line crosses its box, else the first piece alone), in
// degrees, matches the measured value.
bool my_span_matches(const ElementPointer& set, const Piece& a, const Piece& b) {
  const double span = (C_utdim_ckanswit(&set) == 0 ? b.hi - a.lo : a.hi - a.lo) * kDegrees;
  double value = 0.0;
  C_fkdm1_dminfo(4, &set, &value);
  return std::fabs(span - value) < UNITS.real(8);
}

}  // namespace

QZ_EXTERN_C QZ_API void C_utdim_ansmod(const ElementPointer* set) {
  if (set == nullptr) return;
  const int code = C_utdim_gt5dimgt(set), subtype = C_mgqry_getsgt(set);
  if ((code == 3020 || code == 3021) && (subtype == 25 || subtype == 26)) return;
  int type = 0, count = 0, parents = 0, attributes = 0;
  if (C_meqry_qryset(set, &type, &count, &parents, &attributes) != 0 || count <= 0) return;
  std::vector<ElementPointer> members(static_cast<std::size_t>(count));
  if (C_meqry_getmem(set, count, 0, members.data()) != 0) return;
  Piece a, b;
  bool hidden = false;
  for (const ElementPointer& m : members) {
    const int t = C_mgqry_getgt(&m);
    if (t != 2 && t != 3) continue;
    const int kind = C_mgqry_getsgt(&m);
    Piece* p = nullptr;
    if (kind == 1) {
      p = a.found ? &b : &a;
    } else if (kind == 6) {
      p = &b;
    } else {
      continue;
    }
    if (!my_read(m, *p)) continue;
    if (p->hidden) {
      hidden = true;
      break;
    }
  }
  if (hidden) {
    // A hidden piece takes no part in the line: the first piece then holds
    // the whole range (the hidden piece's own range when it is the only
    // one read).
    const Piece& keep = a.found ? a : b;
    my_store(*set, keep.lo, keep.hi);
    return;
  }
  if (!a.found) return;
  if (subtype == 11 || subtype == 27) {
    my_store(*set, a.lo, a.hi);
    return;
  }
  if (!b.found) return;
  const double res = UNITS.real(8);
  const std::array<double, 2> ea{a.lo, a.hi}, eb{b.lo, b.hi};
  for (double x : ea) {
    for (double y : eb) {
      if (std::fabs(x - y) <= res) {
        my_store(*set, a.lo, a.hi);
        return;
      }
    }
  }
  const double least = std::min({a.lo, a.hi, b.lo, b.hi}), most = std::max({a.lo, a.hi, b.lo, b.hi});
  if (subtype != 7 && subtype != 8) {
    my_store(*set, least, most);
    return;
  }
  // Angles: the signs of the four ends (N below 0, P otherwise) pick the
  // pair.
  auto bit = [](double v) { return v < 0.0 ? 1 : 0; };
  const int pattern = bit(a.lo) << 3 | bit(a.hi) << 2 | bit(b.lo) << 1 | bit(b.hi);
  switch (pattern) {
    case 0b1100:  // N N P P
    case 0b0011:  // P P N N
      if (my_span_matches(*set, a, b)) {
        my_store(*set, a.lo, b.hi);
      } else {
        my_store(*set, b.lo, a.hi);
      }
      return;
    case 0b1000:  // N P P P
    case 0b0001:  // P P P N
    case 0b0111:  // P N N N
    case 0b1110:  // N N N P
      my_store(*set, a.lo, b.hi);
      return;
    case 0b0010:  // P P N P
    case 0b0100:  // P N P P
    case 0b1101:  // N N P N
    case 0b1011:  // N P N N
      my_store(*set, b.lo, a.hi);
      return;
    default:
      my_store(*set, least, most);
      return;
  }
}
