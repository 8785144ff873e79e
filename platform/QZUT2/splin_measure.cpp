// Curve evaluation and measurement of the curve library: a segment's data
// (C_splin_getbay) in its polynomial form (C_splin_blnbay), the point at a
// parameter (C_splin_baypt), the length between two places on a curve
// (C_splin_sparcl) and the place a given length on from another
// (C_splin_spalng). The evaluation rules are stated once in qzut2.h.
//
// Workload: a dimension text placed on a curve measures one curve of a few
// segments; each length is a fixed 16 x 5-point Gauss rule per segment
// piece, so a call costs a few hundred point evaluations.
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "qz_element_data.h"
#include "qz_tolerance.h"
#include "qzut2.h"

using qz::geom::ElementData;

namespace {

constexpr double kHalfSqrt2 = 0.70710678118654752440;  // 1 / sqrt(2)

// Where the segments of a curve lie: the element holding them (the base of
// an offset curve), the offset along the left normal and how many there are.
struct CurveSource {
  ElementPointer holder{};
  int subtype = 0;  // the holder's subtype: 0, 1, 3 or 4
  double offset = 0.0;
  int segments = 0;
};

int my_segment_count(const ElementData& d) {
  const std::size_t p = d.words();
  switch (d.subtype()) {
    case 0:
    case 1:
    case 4:
      return p >= 34 ? static_cast<int>((p - 14) / 20) : 0;  // as C_splin_spinfo counts them
    case 3:
      return p >= 16 ? static_cast<int>((p - 8) / 4) - 1 : 0;  // points after the range, joined in order
    default:
      return 0;
  }
}

std::optional<CurveSource> my_source(const ElementPointer* curve) {
  const auto d = ElementData::open(curve);
  if (!d || d->type() != 15) return std::nullopt;
  CurveSource s;
  if (d->subtype() == 2) {
    if (d->words() < 11) return std::nullopt;
    s.holder = ElementPointer{curve->model, d->word(10)};
    s.offset = d->real(4);
    if (!std::isfinite(s.offset)) return std::nullopt;
    const auto b = ElementData::open(&s.holder);
    if (!b || b->type() != 15 || b->subtype() == 2) return std::nullopt;
    s.subtype = b->subtype();
    s.segments = my_segment_count(*b);
  } else {
    s.holder = *curve;
    s.subtype = d->subtype();
    s.segments = my_segment_count(*d);
  }
  if (s.segments < 1) return std::nullopt;
  return s;
}

// The bay record of segment k of the source (see qzut2.h), or nullopt when k
// lies outside the curve or its data are not finite.
std::optional<std::array<double, QZ_BAY_REALS>> my_bay(const CurveSource& s, int k) {
  if (k < 1 || k > s.segments) return std::nullopt;
  const auto d = ElementData::open(&s.holder);
  if (!d) return std::nullopt;
  std::array<double, QZ_BAY_REALS> bay{};
  bay[1] = s.offset;
  if (s.subtype == 3) {
    const std::size_t w = 8 + 4 * static_cast<std::size_t>(k - 1);
    bay[0] = 3.0;
    for (std::size_t i = 0; i < 2; ++i) bay[2 + i] = d->real_at_word(w + 2 * i);
    for (std::size_t i = 0; i < 2; ++i) bay[8 + i] = d->real_at_word(w + 4 + 2 * i);
  } else {
    const std::size_t w = 8 + 20 * static_cast<std::size_t>(k - 1);
    bay[0] = s.subtype == 1 ? 1.0 : 0.0;
    for (std::size_t i = 0; i < 4; ++i) bay[2 + i] = d->real_at_word(w + 2 * i);   // start point, start tangent
    for (std::size_t i = 0; i < 2; ++i) bay[6 + i] = d->real_at_word(w + 16 + 2 * i);  // end tangent
    for (std::size_t i = 0; i < 2; ++i) bay[8 + i] = d->real_at_word(w + 20 + 2 * i);  // next start point
  }
  for (double v : bay) {
    if (!std::isfinite(v)) return std::nullopt;
  }
  return bay;
}

// Polynomial form: x and y numerators and the denominator as cubics.
std::array<double, QZ_BAY_REALS> my_polynomial(const double* bay) {
  std::array<double, QZ_BAY_REALS> out{};
  out[0] = bay[0];
  out[1] = bay[1];
  double* x = &out[2];
  double* y = &out[6];
  double* w = &out[10];
  const double p0[2] = {bay[2], bay[3]}, t0[2] = {bay[4], bay[5]}, t1[2] = {bay[6], bay[7]}, p1[2] = {bay[8], bay[9]};
  double* c[2] = {x, y};
  if (bay[0] == 1.0) {
    // Rational quadratic: middle control point Q = P0 + T0 / sqrt(2), weight 1 / sqrt(2).
    for (int i = 0; i < 2; ++i) {
      const double q = p0[i] + t0[i] * kHalfSqrt2;
      c[i][0] = p0[i];
      c[i][1] = 2.0 * (kHalfSqrt2 * q - p0[i]);
      c[i][2] = p0[i] - 2.0 * kHalfSqrt2 * q + p1[i];
    }
    w[0] = 1.0;
    w[1] = 2.0 * (kHalfSqrt2 - 1.0);
    w[2] = 2.0 - 2.0 * kHalfSqrt2;
  } else if (bay[0] == 3.0) {
    for (int i = 0; i < 2; ++i) {
      c[i][0] = p0[i];
      c[i][1] = p1[i] - p0[i];
    }
    w[0] = 1.0;
  } else {
    // Cubic through the start point with the start tangent and the next start
    // point with the end tangent.
    for (int i = 0; i < 2; ++i) {
      c[i][0] = p0[i];
      c[i][1] = t0[i];
      c[i][2] = -3.0 * p0[i] - 2.0 * t0[i] + 3.0 * p1[i] - t1[i];
      c[i][3] = 2.0 * p0[i] + t0[i] - 2.0 * p1[i] + t1[i];
    }
    w[0] = 1.0;
  }
  return out;
}

double my_cubic(const double* c, double t) { return ((c[3] * t + c[2]) * t + c[1]) * t + c[0]; }
double my_cubic_d(const double* c, double t) { return (3.0 * c[3] * t + 2.0 * c[2]) * t + c[1]; }

// Point and first derivative of the base at t from the polynomial form.
void my_base(const double* poly, double t, double p[2], double dp[2]) {
  const double w = my_cubic(&poly[10], t), dw = my_cubic_d(&poly[10], t);
  for (int i = 0; i < 2; ++i) {
    const double* c = &poly[2 + 4 * i];
    const double n = my_cubic(c, t), dn = my_cubic_d(c, t);
    p[i] = n / w;
    dp[i] = (dn * w - n * dw) / (w * w);
  }
}

// The point of the curve (offset applied) at t; false for a vanishing
// direction under a non-zero offset.
bool my_point(const double* poly, double t, double out[2]) {
  double p[2], dp[2];
  my_base(poly, t, p, dp);
  const double offset = poly[1];
  if (offset != 0.0) {
    const double len = std::hypot(dp[0], dp[1]);
    if (!(len > qz::geom::kLengthEpsilon)) return false;
    p[0] += offset * (-dp[1] / len);
    p[1] += offset * (dp[0] / len);
  }
  out[0] = p[0];
  out[1] = p[1];
  return std::isfinite(out[0]) && std::isfinite(out[1]);
}

// Speed |C'(t)| of the curve; for an offset curve from a central difference
// of its points (one-sided at the ends of the segment).
double my_speed(const double* poly, double t) {
  double p[2], dp[2];
  my_base(poly, t, p, dp);
  if (poly[1] == 0.0) return std::hypot(dp[0], dp[1]);
  constexpr double h = 1e-6;
  const double a = std::fmax(0.0, t - h), b = std::fmin(1.0, t + h);
  double pa[2], pb[2];
  if (!my_point(poly, a, pa) || !my_point(poly, b, pb)) return std::hypot(dp[0], dp[1]);
  return std::hypot(pb[0] - pa[0], pb[1] - pa[1]) / (b - a);
}

// Length of the segment between parameters a <= b: 16 pieces of a 5-point
// Gauss rule.
double my_piece_length(const double* poly, double a, double b) {
  static constexpr double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                  0.9061798459386640};
  static constexpr double wt[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                   0.2369268850561891, 0.2369268850561891};
  constexpr int kPieces = 16;
  if (!(b > a)) return 0.0;
  const double step = (b - a) / kPieces;
  double sum = 0.0;
  for (int k = 0; k < kPieces; ++k) {
    const double lo = a + step * k, mid = lo + step / 2;
    double s = 0.0;
    for (int g = 0; g < 5; ++g) s += wt[g] * my_speed(poly, mid + x[g] * step / 2);
    sum += s * step / 2;
  }
  return sum;
}

// Polynomial form of segment k, nullopt outside the curve.
std::optional<std::array<double, QZ_BAY_REALS>> my_segment(const CurveSource& s, int k) {
  const auto bay = my_bay(s, k);
  if (!bay) return std::nullopt;
  return my_polynomial(bay->data());
}

// A place on the curve: segment 1..n and parameter 0..1 (clamped).
struct Place {
  int segment;
  double t;
};

bool my_place(const CurveSource& s, int segment, double t, Place& out) {
  if (segment < 1 || segment > s.segments || !std::isfinite(t)) return false;
  out = {segment, std::fmin(1.0, std::fmax(0.0, t))};
  return true;
}

bool my_before(const Place& a, const Place& b) { return a.segment + a.t < b.segment + b.t; }

// True when the curve closes: the end of its last segment is the start of
// its first.
bool my_closed(const CurveSource& s) {
  const auto first = my_segment(s, 1), last = my_segment(s, s.segments);
  double p[2], q[2];
  if (!first || !last || !my_point(first->data(), 0.0, p) || !my_point(last->data(), 1.0, q)) return false;
  return qz::geom::negligible_length(std::hypot(p[0] - q[0], p[1] - q[1]));
}

// Length from a to b, a not after b.
std::optional<double> my_forward(const CurveSource& s, Place a, Place b) {
  double sum = 0.0;
  for (int k = a.segment; k <= b.segment; ++k) {
    const auto poly = my_segment(s, k);
    if (!poly) return std::nullopt;
    const double lo = k == a.segment ? a.t : 0.0, hi = k == b.segment ? b.t : 1.0;
    sum += my_piece_length(poly->data(), lo, hi);
  }
  return sum;
}

}  // namespace

extern "C" void C_splin_getbay(const ElementPointer* curve, int segment, double* bay, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  if (bay == nullptr) return done(1);
  const auto s = my_source(curve);
  if (!s) return done(1);
  const auto b = my_bay(*s, segment);
  if (!b) return done(1);
  for (std::size_t i = 0; i < b->size(); ++i) bay[i] = (*b)[i];
  done(0);
}

extern "C" void C_splin_blnbay(const double* bay, double* polynomial) {
  if (bay == nullptr || polynomial == nullptr) return;
  const auto p = my_polynomial(bay);
  for (std::size_t i = 0; i < p.size(); ++i) polynomial[i] = p[i];
}

extern "C" void C_splin_baypt(double parameter, const double* polynomial, double* point, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  if (polynomial == nullptr || point == nullptr || !std::isfinite(parameter)) return done(1);
  const double t = std::fmin(1.0, std::fmax(0.0, parameter));
  double p[2];
  if (!my_point(polynomial, t, p)) return done(1);
  point[0] = p[0];
  point[1] = p[1];
  done(0);
}

extern "C" double C_splin_sparcl(const ElementPointer* curve, int segment1, double parameter1, int segment2,
                                 double parameter2) {
  const auto s = my_source(curve);
  Place a{}, b{};
  if (!s || !my_place(*s, segment1, parameter1, a) || !my_place(*s, segment2, parameter2, b)) return -1.0;
  std::optional<double> len;
  if (!my_before(b, a)) {
    len = my_forward(*s, a, b);
  } else if (my_closed(*s)) {
    // Round the closing point: from a to the end, then from the start to b.
    const auto tail = my_forward(*s, a, Place{s->segments, 1.0});
    const auto head = my_forward(*s, Place{1, 0.0}, b);
    if (tail && head) len = *tail + *head;
  } else {
    len = my_forward(*s, b, a);
  }
  return len ? *len : -1.0;
}

extern "C" void C_splin_spalng(int mode, const ElementPointer* curve, int segment, double parameter, double length,
                               int* out_segment, double* out_parameter, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  const auto s = my_source(curve);
  Place at{};
  if (mode != 1 || !s || !my_place(*s, segment, parameter, at) || !std::isfinite(length) || length < 0.0 ||
      out_segment == nullptr || out_parameter == nullptr) {
    return done(1);
  }
  const bool closed = my_closed(*s);
  double left = length;
  // At most one turn round a closed curve, else up to its end.
  for (int steps = 0; steps <= s->segments; ++steps) {
    const auto poly = my_segment(*s, at.segment);
    if (!poly) return done(1);
    const double piece = my_piece_length(poly->data(), at.t, 1.0);
    if (left <= piece) {
      // Bisect the parameter whose length from at.t is `left`.
      double lo = at.t, hi = 1.0;
      for (int i = 0; i < 60 && hi - lo > 1e-15; ++i) {
        const double mid = (lo + hi) / 2;
        if (my_piece_length(poly->data(), at.t, mid) < left) lo = mid;
        else hi = mid;
      }
      *out_segment = at.segment;
      *out_parameter = (lo + hi) / 2;
      return done(0);
    }
    left -= piece;
    if (at.segment < s->segments) {
      at = {at.segment + 1, 0.0};
    } else if (closed) {
      at = {1, 0.0};
    } else {
      return done(1);  // beyond the end of an open curve
    }
  }
  done(1);
}
