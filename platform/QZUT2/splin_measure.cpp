// Curve measurement of the curve library: the length between two places on
// a curve (C_splin_sparcl) and the place a given length on from another
// (C_splin_spalng), on the curve evaluation of qz_curve.h (rules stated in
// qzut2.h).
//
// Workload: a dimension text placed on a curve measures one curve of a few
// segments; each length is a fixed 16 x 5-point Gauss rule per segment
// piece, so a call costs a few hundred point evaluations (a place by length
// some sixty lengths of one segment more).
#include <cmath>
#include <optional>

#include "qz_curve.h"
#include "qz_tolerance.h"
#include "qzut2.h"

static_assert(QZ_BAY_REALS == qz::curve::kBayReals, "the bay size of the C interface is the evaluation's");

namespace {

using qz::curve::Curve;
using qz::curve::Segment;

// A place on the curve: segment 1..n and parameter 0..1.
struct Place {
  int segment;
  double t;
};

// The place (segment, parameter clamped to 0..1), nullopt outside the curve
// or for a parameter that is not finite.
std::optional<Place> my_place(const Curve& c, int segment, double t) {
  if (segment < 1 || segment > c.count() || !std::isfinite(t)) return std::nullopt;
  return Place{segment, std::fmin(1.0, std::fmax(0.0, t))};
}

bool my_before(const Place& a, const Place& b) { return a.segment < b.segment || (a.segment == b.segment && a.t < b.t); }

const Segment& my_segment(const Curve& c, int k) { return c.segments[static_cast<std::size_t>(k - 1)]; }

// Length of segment s between parameters a <= b: 16 pieces of a 5-point
// Gauss rule on the speed |C'(t)| (the offset included in the derivative);
// nullopt where the segment has no point.
std::optional<double> my_piece_length(const Segment& s, double a, double b) {
  static constexpr double x[5] = {0.0, -0.5384693101056831, 0.5384693101056831, -0.9061798459386640,
                                  0.9061798459386640};
  static constexpr double wt[5] = {0.5688888888888889, 0.4786286704993665, 0.4786286704993665,
                                   0.2369268850561891, 0.2369268850561891};
  constexpr int kPieces = 16;
  if (!(b > a)) return 0.0;
  const double step = (b - a) / kPieces;
  double sum = 0.0;
  for (int k = 0; k < kPieces; ++k) {
    const double mid = a + step * k + step / 2;
    double piece = 0.0;
    for (int g = 0; g < 5; ++g) {
      const qz::curve::Eval e = qz::curve::eval(s, mid + x[g] * step / 2);
      if (!e.ok) return std::nullopt;
      piece += wt[g] * qz::geom::length(e.d);
    }
    sum += piece * step / 2;
  }
  return sum;
}

// True when the curve closes: the end of its last segment is the start of
// its first.
bool my_closed(const Curve& c) {
  const auto first = c.at(1, 0.0), last = c.at(c.count(), 1.0);
  return first.ok && last.ok && qz::geom::negligible_length(qz::geom::length(first.p - last.p));
}

// Length from a to b, a not after b.
std::optional<double> my_forward(const Curve& c, Place a, Place b) {
  double sum = 0.0;
  for (int k = a.segment; k <= b.segment; ++k) {
    const double lo = k == a.segment ? a.t : 0.0, hi = k == b.segment ? b.t : 1.0;
    const auto piece = my_piece_length(my_segment(c, k), lo, hi);
    if (!piece) return std::nullopt;
    sum += *piece;
  }
  return sum;
}

}  // namespace

extern "C" double C_splin_sparcl(const ElementPointer* curve, int segment1, double parameter1, int segment2,
                                 double parameter2) {
  const auto c = qz::curve::read_curve(curve);
  if (!c) return -1.0;
  const auto a = my_place(*c, segment1, parameter1), b = my_place(*c, segment2, parameter2);
  if (!a || !b) return -1.0;
  std::optional<double> len;
  if (!my_before(*b, *a)) {
    len = my_forward(*c, *a, *b);
  } else if (my_closed(*c)) {
    // Round the closing point: from a to the end, then from the start to b.
    const auto tail = my_forward(*c, *a, Place{c->count(), 1.0});
    const auto head = my_forward(*c, Place{1, 0.0}, *b);
    if (tail && head) len = *tail + *head;
  } else {
    len = my_forward(*c, *b, *a);
  }
  return len ? *len : -1.0;
}

extern "C" void C_splin_spalng(int mode, const ElementPointer* curve, int segment, double parameter, double length,
                               int* out_segment, double* out_parameter, int* status) {
  auto done = [&](int v) {
    if (status != nullptr) *status = v;
  };
  if (mode != 1 || out_segment == nullptr || out_parameter == nullptr || !std::isfinite(length) || length < 0.0)
    return done(1);
  const auto c = qz::curve::read_curve(curve);
  if (!c) return done(1);
  auto at = my_place(*c, segment, parameter);
  if (!at) return done(1);
  const bool closed = my_closed(*c);
  double left = length;
  // At most one turn round a closed curve, else up to its end.
  for (int steps = 0; steps <= c->count(); ++steps) {
    const Segment& s = my_segment(*c, at->segment);
    const auto piece = my_piece_length(s, at->t, 1.0);
    if (!piece) return done(1);
    if (left <= *piece) {
      // Bisect the parameter whose length from at->t is `left`.
      double lo = at->t, hi = 1.0;
      for (int i = 0; i < 60 && hi - lo > 1e-15; ++i) {
        const double mid = (lo + hi) / 2;
        const auto part = my_piece_length(s, at->t, mid);
        if (!part) return done(1);
        if (*part < left) lo = mid;
        else hi = mid;
      }
      *out_segment = at->segment;
      *out_parameter = (lo + hi) / 2;
      return done(0);
    }
    left -= *piece;
    if (at->segment < c->count()) {
      at = Place{at->segment + 1, 0.0};
    } else if (closed) {
      at = Place{1, 0.0};
    } else {
      return done(1);  // beyond the end of an open curve
    }
  }
  done(1);
}
