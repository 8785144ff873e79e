// Evaluation of stored curves (type 15) for the curve services of the
// intersection library and the end-point queries of the model interface:
// reading a curve's segments, the point and derivative of a segment at a
// parameter, the roots of a scalar function along a segment, the nearest
// point of a curve, and the axes of an ellipse.
//
// Segment forms (the evaluation rule; qzut2.h states it for the callers):
//   subtypes 0 and 4: the cubic through the segment's start point with its
//     start tangent vector and the next start point with the end tangent
//     vector (Hermite form), parameter 0 to 1;
//   subtype 1 (ellipse): each quarter the rational quadratic arc from its
//     start point P to the next start point, middle control point
//     P + T/sqrt(2) (T the stored start tangent) with weight 1/sqrt(2), so
//     that the stored tangents are its derivatives at both ends;
//   subtype 3 (point curve): segment k the straight run from point k to
//     point k + 1;
//   subtype 2 (offset curve): the base curve's point plus the total offset
//     (real 4) along the base's left normal (the base's unit tangent turned
//     by +90 degrees).
// Every form is held in power basis: x(t) = X(t) / W(t), y(t) = Y(t) / W(t)
// with cubic polynomials X, Y, W (W = 1 for the polynomial forms).
//
// Thresholds named here (the rest is qz_tolerance.h):
//   kWeightEpsilon  a denominator W at most this in magnitude has no point;
//   kSamples        sample intervals per segment of the root and nearest
//                   point searches (a segment of these forms turns at most a
//                   few times, so a sign change or a local extremum of the
//                   searched function falls into one interval);
//                   kStraightSamples for a straight run;
//   touch           a local extremum of a searched function within this of
//                   0 counts as a touching root, in the function's own unit
//                   (the callers pass the resolution for lengths and
//                   kAngleEpsilon for sines);
//   kMaxApproaches, kCrossingSamples  the bounds of a crossing of two
//                   curves (below).
//
// Workload: curves of a few dozen segments; each search is linear in the
// segments (kSamples evaluations per segment, then a refinement to the last
// bit of the parameter).
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "qz_geom2d.h"
#include "qztypes.h"

namespace qz::curve {

using geom::Vec2;

inline constexpr double kWeightEpsilon = 1e-12;
inline constexpr int kSamples = 64;
// Sample intervals of a straight run (or its offset): the searched
// functions along it (a gap to a line or circle, a squared distance, a
// constant angle) turn at most once.
inline constexpr int kStraightSamples = 8;

// 1/sqrt(2): the middle weight of an ellipse quarter, and the factor that
// turns its stored start tangent into the offset of its middle control point.
inline constexpr double kEllipseWeight = 0.70710678118654752;

// Segment forms as bay real 0 holds them; a bay in power form holds the form
// plus kPowerForm.
using Form = int;
inline constexpr Form kCubic = 1;
inline constexpr Form kEllipseQuarter = 2;
inline constexpr Form kStraight = 3;
inline constexpr int kPowerForm = 10;

// Bay record (doubles) of C_splin_getbay / C_splin_blnbay:
//   0 form, 1 offset along the left normal (0 for a plain curve);
//   stored form: 2-3 start point, 4-5 start tangent, 6-9 the four further
//     reals of the segment, 10-11 end tangent, 12-13 end point;
//   power form: 2-5 X, 6-9 Y, 10-13 W (coefficients of t^0 .. t^3);
//   14-15 unused (0).
inline constexpr int kBayReals = 16;

// One segment in power form.
struct Segment {
  int form = kCubic;                          // the stored form it came from
  std::array<double, 4> x{}, y{}, w{1, 0, 0, 0};  // X, Y, W, t^0 first
  double offset = 0.0;                        // along the left normal
};

// Point and first derivative of a segment at a parameter; ok false when the
// segment has no point there (vanishing weight, or an offset where the base
// has no tangent, or values that are not finite).
struct Eval {
  bool ok = false;
  Vec2 p;
  Vec2 d;
};

// The segment from its stored form: start point, start tangent, end tangent
// and end point (the four further reals are not used by any form).
Segment make_segment(Form form, Vec2 p0, Vec2 t0, Vec2 t1, Vec2 p1, double offset);

// Bay conversions: stored or power form into a segment; nullopt for an
// unknown form or values that are not finite.
std::optional<Segment> segment_of_bay(const double* bay);
// The power form of a segment into bay[0 .. kBayReals - 1].
void power_bay(const Segment& s, double* bay);

Eval eval(const Segment& s, double t);
// Sample intervals of the searches along a segment.
int samples_of(const Segment& s);

// A readable curve: its own subtype and shown range, and its segments (the
// base's, each with the total offset, for an offset curve).
struct Curve {
  int subtype = 0;
  std::array<double, 4> range{};  // first segment, its parameter, last segment, its parameter
  std::vector<Segment> segments;
  // The stored form of each segment as a bay (bays[k - 1] for segment k),
  // offset included.
  std::vector<std::array<double, kBayReals>> bays;

  int count() const { return static_cast<int>(segments.size()); }
  // Segment k (1-based) at t in [0, 1]; not ok outside.
  Eval at(int k, double t) const;
};

// The curve of an element of type 15 (subtypes 0, 1, 3, 4, and 2 on a base
// of one of those in the same model); nullopt when the element is no
// readable curve or holds no whole segment. Every segment is read from
// inside the element's payload.
std::optional<Curve> read_curve(const ElementPointer* e);

// Parameters t in [a, b] where g(t) = 0: sign changes between samples,
// refined by bisection, and local extrema of g whose value lies within
// `touch` of 0 (touching roots), refined by golden section; an extremum that
// overshoots 0 gives its two roots. g returns NaN where it has no value;
// such samples are skipped. `samples` intervals (at least 1). Sorted
// ascending, without repeats.
std::vector<double> roots(const std::function<double(double)>& g, double a, double b, int samples, double touch);

// A place on a curve: segment k (1-based), parameter t, the point and the
// derivative there.
struct Place {
  int k = 0;
  double t = 0.0;
  Vec2 p;
  Vec2 d;
};

// The point of the curve nearest to `point` over all its segments; of
// places equally near (within the resolution), the one nearest to
// `reference`. nullopt when no segment has a point.
std::optional<Place> nearest(const Curve& c, Vec2 point, Vec2 reference);

// The places where the scalar function g of a segment's point and
// derivative vanishes, over all segments (roots above, with touch); places
// that coincide within the resolution (a root at a segment's end and at the
// next one's start) are kept once.
std::vector<Place> places_where(const Curve& c, const std::function<double(const Eval&)>& g, double touch);

// The points where two curves meet within the resolution: crossings of
// their sample polylines refined by Newton steps on both parameters, and
// closest approaches of the polylines refined by alternating feet (touching
// curves), at most kMaxApproaches of those per call (curves that overlap
// meet everywhere, and any of their common points will do). Points that
// coincide within the resolution are kept once.
inline constexpr int kMaxApproaches = 8;
// Sample intervals per segment of the polylines whose crossings start the
// Newton steps (each pair of segments costs their square).
inline constexpr int kCrossingSamples = 16;
std::vector<Vec2> crossings(const Curve& a, const Curve& b);

// The ellipse of a subtype-1 curve: centre and the two principal semi-axis
// vectors, a1 the one nearer the first quarter's start point, a2 turned
// from it in the curve's running sense. nullopt when the curve is no
// ellipse of four quarters (opposite start points not symmetric about one
// centre within the resolution, or conjugate diameters parallel).
struct Ellipse {
  Vec2 centre;
  Vec2 a1;
  Vec2 a2;
};
std::optional<Ellipse> ellipse_of(const Curve& c);

}  // namespace qz::curve
