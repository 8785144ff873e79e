// Curve queries of the curve library: the segment count and shown range of a
// stored curve, and the between test used to sort curve positions.
#include <cmath>
#include <limits>

#include "qz_element_data.h"
#include "qz_geom2d.h"
#include "qzut2.h"

using qz::geom::ElementData;

namespace {

// Segment count of a curve of subtype 0, 1, 3 or 4 from its payload length;
// 0 when the payload is too short for one segment.
int my_count(const ElementData& d) {
  const std::size_t p = d.words();
  switch (d.subtype()) {
    case 0:
    case 1:
    case 4:
      return p >= 34 ? static_cast<int>((p - 14) / 20) : 0;
    case 3:
      // Points after the range, joined in order: one segment fewer than
      // points (no offset-group words follow them).
      return p >= 16 ? static_cast<int>((p - 8) / 4) - 1 : 0;
    default:
      return 0;
  }
}

int my_segment_number(double v) {
  if (!std::isfinite(v)) return 0;
  const double lim = static_cast<double>(std::numeric_limits<int>::max());
  return static_cast<int>(std::trunc(std::fmax(-lim, std::fmin(lim, v))));
}

}  // namespace

extern "C" void C_splin_spinfo(const ElementPointer* curve, int* count, int* first, double* first_param, int* last,
                               double* last_param, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  const auto d = ElementData::open(curve);
  if (!d || d->type() != 15 || d->reals() < 4) return done(1);
  int n = 0;
  if (d->subtype() == 2) {
    if (d->words() < 11) return done(1);
    const ElementPointer base{curve->model, d->word(10)};
    const auto b = ElementData::open(&base);
    if (!b || b->type() != 15 || b->subtype() == 2) return done(1);
    n = my_count(*b);
  } else {
    n = my_count(*d);
  }
  if (n < 1) return done(1);
  if (count != nullptr) *count = n;
  if (first != nullptr) *first = my_segment_number(d->real(0));
  if (first_param != nullptr) *first_param = d->real(1);
  if (last != nullptr) *last = my_segment_number(d->real(2));
  if (last_param != nullptr) *last_param = d->real(3);
  done(0);
}

extern "C" int C_splin_betwen(double x, double p, double q) { return qz::geom::within(x, p, q) ? 1 : 0; }
