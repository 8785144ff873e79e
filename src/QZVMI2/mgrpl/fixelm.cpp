// Normalisation of one line, arc or curve element after it was built or
// transformed: line parameters in increasing order, arc angles by the
// angle-pair rule, a curve's shown range inside the curve. Called on every
// member of a transformed set and on the elements the offset functions build.
#include <array>
#include <cmath>
#include <utility>

#include "QZVMI2/internal/geometry.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

constexpr int kLine = 2;
constexpr int kArc = 3;
constexpr int kCurve = 15;

// Status values of C_mgrpl_fixelm.
constexpr int kDone = 0;
constexpr int kDegenerate = 1;
constexpr int kOtherType = 2;

int my_fix_line(const ElementPointer* e) {
  std::array<double, 5> r{};
  if (!qz::vmi2::read_reals(e, 0, r)) return kOtherType;
  if (r[4] - r[3] < 0.0) C_tool1_dpswap(&r[3], &r[4], 1);
  // Tested after the exchange, so that a reversed line of no length is
  // reported like a forward one.
  if (r[4] - r[3] <= qz::vmi2::minimum_extent()) return kDegenerate;
  C_mgrpl_replce(e, 5, 0, r.data());
  return kDone;
}

int my_fix_arc(const ElementPointer* e) {
  std::array<double, 5> r{};
  if (!qz::vmi2::read_reals(e, 0, r)) return kOtherType;
  qz::vmi2::normalise_angle_pair(r[3], r[4]);
  C_mgrpl_replce(e, 5, 0, r.data());
  return kDone;
}

int my_fix_curve(const ElementPointer* e) {
  int n = 0, f = 0, l = 0, st = 0;
  double pf = 0.0, pl = 0.0;
  C_splin_spinfo(e, &n, &f, &pf, &l, &pl, &st);
  if (st != 0) return kOtherType;
  if (f == l && std::fabs(pl - pf) < qz::vmi2::minimum_extent()) return kDegenerate;
  if (pf >= 1.0) {
    f = f + 1 > n ? 1 : f + 1;
    pf = 0.0;
  }
  if (pl <= 0.0) {
    l = l - 1 < 1 ? n : l - 1;
    pl = 1.0;
  }
  const std::array<double, 4> r{static_cast<double>(f), pf, static_cast<double>(l), pl};
  C_mgrpl_replce(e, 4, 0, r.data());
  return kDone;
}

}  // namespace

QZ_EXTERN_C QZ_API void C_mgrpl_fixelm(const ElementPointer* element, int* status) {
  int result = kOtherType;
  switch (element == nullptr ? 0 : C_mgqry_getgt(element)) {
    case kLine:
      result = my_fix_line(element);
      break;
    case kArc:
      result = my_fix_arc(element);
      break;
    case kCurve:
      result = my_fix_curve(element);
      break;
    default:
      break;
  }
  if (status != nullptr) *status = result;
}
