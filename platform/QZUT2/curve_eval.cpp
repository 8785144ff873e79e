// Curve evaluation of the intersection library: reading the segments of a
// stored curve, evaluating them, and the root and nearest-point searches
// along them (rules and thresholds in qz_curve.h).
//
// Workload: a few dozen segments per curve; each search evaluates kSamples
// points per segment and refines each bracket by bisection or golden section
// to the last bit of the parameter.
#include <algorithm>
#include <cmath>
#include <limits>

#include "qz_curve.h"
#include "qz_element_data.h"

namespace qz::curve {

using geom::ElementData;

namespace {

// Marks parameters at which a curve has no usable evaluation. The search functions handed to
// roots, my_bisect and my_golden_min return it there, and each search has its own rule for it:
// skip the sample, stop, or count it as infinitely far.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
// Steps of the bracket refinements: enough to shrink [0, 1] below the
// spacing of doubles.
constexpr int kRefineSteps = 200;
// Rounds of alternating feet in a closest approach of two segments.
constexpr int kApproachSteps = 30;

bool finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Horner evaluation with the constant term in c[0]. For c = {1, 2, 3, 4} and t = 2 it gives v =
// 49, d1 = 62 and d2 = 54. eval needs both derivatives, the second one for offset curves.
void my_poly(const std::array<double, 4>& c, double t, double& v, double& d1, double& d2) {
  v = ((c[3] * t + c[2]) * t + c[1]) * t + c[0];
  d1 = (3.0 * c[3] * t + 2.0 * c[2]) * t + c[1];
  d2 = 6.0 * c[3] * t + 2.0 * c[2];
}

Vec2 my_point_at_word(const ElementData& d, std::size_t w) { return {d.real_at_word(w), d.real_at_word(w + 2)}; }

// Sign change of g between lo and hi (g(lo) = glo of the other sign than
// g(hi)); the parameter where it vanishes.
double my_bisect(const std::function<double(double)>& g, double lo, double hi, double glo) {
  for (int i = 0; i < kRefineSteps; ++i) {
    const double mid = 0.5 * (lo + hi);
    // Once lo and hi are neighbouring doubles the midpoint rounds onto one of them, so the bracket
    // can't shrink further. The negated test also ends the loop when an end is NaN.
    if (!(mid > lo && mid < hi)) break;
    const double gm = g(mid);
    // A hole inside the bracket ends the search at the middle of what is left, so the result need
    // not be a root; nearest and places_where evaluate the place again and drop it when that
    // fails.
    if (std::isnan(gm)) break;
    if (gm == 0.0) return mid;
    if ((gm < 0.0) == (glo < 0.0)) {
      lo = mid;
      glo = gm;
    } else {
      hi = mid;
    }
  }
  return 0.5 * (lo + hi);
}

// Minimum of f on [lo, hi] by golden section (f unimodal there); NaN values
// count as +infinity.
double my_golden_min(const std::function<double(double)>& f, double lo, double hi) {
  // With this ratio one of the two inner probes can be reused after each cut, so a step costs one
  // evaluation. On [0, 1] the probes are 0.382 and 0.618; after cutting to [0, 0.618] the old
  // 0.382 is exactly where the new upper probe belongs.
  const double r = 0.6180339887498949;
  auto val = [&](double t) {
    const double v = f(t);
    return std::isnan(v) ? std::numeric_limits<double>::infinity() : v;
  };
  double a = lo, b = hi;
  double c = b - r * (b - a), d = a + r * (b - a);
  double fc = val(c), fd = val(d);
  const double spacing = 4.0 * std::numeric_limits<double>::epsilon() * std::max(1.0, std::fabs(lo) + std::fabs(hi));
  for (int i = 0; i < kRefineSteps && b - a > spacing; ++i) {
    if (fc <= fd) {
      b = d;
      d = c;
      fd = fc;
      c = b - r * (b - a);
      fc = val(c);
    } else {
      a = c;
      c = d;
      fc = fd;
      d = a + r * (b - a);
      fd = val(d);
    }
    // Close to the spacing of doubles, rounding can push the probes onto the ends or past each
    // other; the comparisons would then discard the wrong part.
    if (!(c > a && d < b && c <= d)) break;
  }
  double best = 0.5 * (a + b);
  double fb = val(best);
  // The cuts never evaluate lo or hi themselves, so a minimum at an end of the bracket is found
  // here. The strict comparison keeps the midpoint on a tie.
  for (double t : {lo, hi, c, d}) {
    const double v = val(t);
    if (v < fb) {
      fb = v;
      best = t;
    }
  }
  return best;
}

// Lays out a bay as segment_of_bay reads it back: form, offset, start point, start tangent, four
// further reals, end tangent, end point. Later slots stay 0 from the initialisation. Changing an
// index here means changing it there too.
std::array<double, kBayReals> my_stored_bay(Form form, double offset, Vec2 p0, Vec2 t0, const double* further,
                                            Vec2 t1, Vec2 p1) {
  std::array<double, kBayReals> b{};
  b[0] = form;
  b[1] = offset;
  b[2] = p0.x;
  b[3] = p0.y;
  b[4] = t0.x;
  b[5] = t0.y;
  for (int i = 0; i < 4; ++i) b[6 + i] = further != nullptr ? further[i] : 0.0;
  b[10] = t1.x;
  b[11] = t1.y;
  b[12] = p1.x;
  b[13] = p1.y;
  return b;
}

// The segments of a curve of subtype 0, 1, 3 or 4 from its data; false when
// a value is not finite or the subtype has no segments.
bool my_segments(const ElementData& d, double offset, Curve& c) {
  const std::size_t p = d.words();
  switch (d.subtype()) {
    case 0:
    case 1:
    case 4: {
      // Segments start at word 8 and are 20 words apart, and the end point of one is the start
      // point of the next. 34 words hold one segment; 94 words give n = 4, starting at words 8,
      // 28, 48 and 68, with the last end point at word 88.
      if (p < 34) return false;
      const std::size_t n = (p - 14) / 20;
      const Form form = d.subtype() == 1 ? kEllipseQuarter : kCubic;
      for (std::size_t k = 0; k < n; ++k) {
        const std::size_t w = 8 + 20 * k;
        const Vec2 p0 = my_point_at_word(d, w), t0 = my_point_at_word(d, w + 4);
        const Vec2 t1 = my_point_at_word(d, w + 16), p1 = my_point_at_word(d, w + 20);
        if (!finite(p0) || !finite(t0) || !finite(t1) || !finite(p1)) return false;
        // These four reals are carried into the bay unchanged; the segment's polynomials don't
        // depend on them.
        double further[4];
        for (int i = 0; i < 4; ++i) further[i] = d.real_at_word(w + 8 + 2 * static_cast<std::size_t>(i));
        c.segments.push_back(make_segment(form, p0, t0, t1, p1, offset));
        c.bays.push_back(my_stored_bay(form, offset, p0, t0, further, t1, p1));
      }
      return true;
    }
    case 3: {
      // Points of four words each follow the range, and a run needs two of them: 16 words give one
      // segment, 20 words give two. Leftover words too few for a point are ignored by the
      // division.
      if (p < 16) return false;
      const std::size_t points = (p - 8) / 4;
      for (std::size_t k = 0; k + 1 < points; ++k) {
        const Vec2 p0 = my_point_at_word(d, 8 + 4 * k), p1 = my_point_at_word(d, 12 + 4 * k);
        if (!finite(p0) || !finite(p1)) return false;
        // A straight run stores no tangents, so the chord serves as both; it is also the
        // derivative of the run over t from 0 to 1.
        const Vec2 t = p1 - p0;
        c.segments.push_back(make_segment(kStraight, p0, t, t, p1, offset));
        c.bays.push_back(my_stored_bay(kStraight, offset, p0, t, nullptr, t, p1));
      }
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

// nearest keeps its samples in an array of kSamples + 1 entries, so no form may be given a larger
// count than kSamples.
int samples_of(const Segment& s) { return s.form == kStraight ? kStraightSamples : kSamples; }

// Turns end points and tangents into power coefficients, constant term first. The cubic and
// straight cases leave s.w as Segment initialises it, and eval still divides by it, so that
// default has to be the constant 1.
Segment make_segment(Form form, Vec2 p0, Vec2 t0, Vec2 t1, Vec2 p1, double offset) {
  Segment s;
  s.form = form;
  s.offset = offset;
  switch (form) {
    case kCubic:
      // Hermite form: the cubic passes through p0 and p1 with derivatives t0 and t1 there. From 0
      // to 1 with both tangents 0 the coefficients are {0, 0, 3, -2}; with both tangents 1 they
      // are {0, 1, 0, 0}, the plain line.
      s.x = {p0.x, t0.x, 3.0 * (p1.x - p0.x) - 2.0 * t0.x - t1.x, 2.0 * (p0.x - p1.x) + t0.x + t1.x};
      s.y = {p0.y, t0.y, 3.0 * (p1.y - p0.y) - 2.0 * t0.y - t1.y, 2.0 * (p0.y - p1.y) + t0.y + t1.y};
      break;
    case kEllipseQuarter: {
      // Weighted middle control point w·M, M = P + T/sqrt(2).
      const double w = kEllipseWeight;
      // A rational quadratic draws the quarter exactly; t1 isn't used, as p0, t0 and p1 fix the
      // arc. For p0 = (1, 0), t0 = (0, sqrt(2)), p1 = (0, 1) the control point M is (1, 1), and at
      // t = 0.5 X / W = 0.6036 / 0.8536 = 0.7071, the middle of the unit circle's quarter.
      const Vec2 wm = w * (p0 + w * t0);
      s.x = {p0.x, 2.0 * wm.x - 2.0 * p0.x, p0.x - 2.0 * wm.x + p1.x, 0.0};
      s.y = {p0.y, 2.0 * wm.y - 2.0 * p0.y, p0.y - 2.0 * wm.y + p1.y, 0.0};
      s.w = {1.0, 2.0 * w - 2.0, 2.0 - 2.0 * w, 0.0};
      break;
    }
    case kStraight:
      s.x = {p0.x, p1.x - p0.x, 0.0, 0.0};
      s.y = {p0.y, p1.y - p0.y, 0.0, 0.0};
      break;
  }
  return s;
}

// Accepts both bay layouts: the stored one, whose polynomials are rebuilt by make_segment, and the
// one written by power_bay, whose coefficients are copied. The form number tells them apart by
// exact comparison, so a fractional or unknown form gives no segment.
std::optional<Segment> segment_of_bay(const double* bay) {
  if (bay == nullptr) return std::nullopt;
  // Covers the slots both layouts read, so nothing non-finite reaches the coefficients.
  for (int i = 0; i < 14; ++i)
    if (!std::isfinite(bay[i])) return std::nullopt;
  const double f = bay[0];
  auto v = [&](int i) { return Vec2{bay[i], bay[i + 1]}; };
  if (f == kCubic || f == kEllipseQuarter || f == kStraight)
    return make_segment(static_cast<Form>(static_cast<int>(f)), v(2), v(4), v(10), v(12), bay[1]);
  if (f == kCubic + kPowerForm || f == kEllipseQuarter + kPowerForm || f == kStraight + kPowerForm) {
    Segment s;
    s.form = static_cast<int>(f) - kPowerForm;
    s.offset = bay[1];
    for (int i = 0; i < 4; ++i) {
      s.x[static_cast<std::size_t>(i)] = bay[2 + i];
      s.y[static_cast<std::size_t>(i)] = bay[6 + i];
      s.w[static_cast<std::size_t>(i)] = bay[10 + i];
    }
    return s;
  }
  return std::nullopt;
}

// Writes 16 reals, so the caller's buffer must hold that many. Storing the coefficients rather
// than points and tangents lets segment_of_bay restore the same polynomials without rounding; the
// form is raised by kPowerForm here and lowered by it there.
void power_bay(const Segment& s, double* bay) {
  bay[0] = s.form + kPowerForm;
  bay[1] = s.offset;
  for (int i = 0; i < 4; ++i) {
    bay[2 + i] = s.x[static_cast<std::size_t>(i)];
    bay[6 + i] = s.y[static_cast<std::size_t>(i)];
    bay[10 + i] = s.w[static_cast<std::size_t>(i)];
  }
  bay[14] = 0.0;
  bay[15] = 0.0;
}

// Evaluates the quotient of the polynomials, then moves the point sideways by the offset. e.ok is
// assigned at the very end, so callers must test it before using e.p or e.d: an early return can
// leave a point of the base curve in them.
Eval eval(const Segment& s, double t) {
  double X, X1, X2, Y, Y1, Y2, W, W1, W2;
  my_poly(s.x, t, X, X1, X2);
  my_poly(s.y, t, Y, Y1, Y2);
  my_poly(s.w, t, W, W1, W2);
  Eval e;
  if (!(std::fabs(W) > kWeightEpsilon)) return e;
  const Vec2 p{X / W, Y / W};
  // Quotient rule, rearranged to use the point already computed: from X = p W follows p' = (X' - p
  // W') / W. The second derivative below comes from differentiating once more.
  const Vec2 d{(X1 - p.x * W1) / W, (Y1 - p.y * W1) / W};
  e.p = p;
  e.d = d;
  if (s.offset != 0.0) {
    const Vec2 dd{(X2 - 2.0 * d.x * W1 - p.x * W2) / W, (Y2 - 2.0 * d.y * W1 - p.y * W2) / W};
    const double len = geom::length(d);
    // The offset direction is the unit tangent turned by geom::perp, so a point with a vanishing
    // derivative has no offset place and stays without ok.
    if (!(len > geom::kLengthEpsilon)) return e;
    const Vec2 u = (1.0 / len) * d;
    // Derivative of the unit tangent, which makes e.d the true derivative of the offset curve. For
    // d = (2, 0) and dd = (1, 4) it is (4 * (1, 4) - 2 * (2, 0)) / 8 = (0, 2): the part of dd
    // along d changes speed, not direction.
    const Vec2 du = (1.0 / (len * len * len)) * ((len * len) * dd - geom::dot(d, dd) * d);
    e.p = p + s.offset * geom::perp(u);
    e.d = d + s.offset * geom::perp(du);
  }
  e.ok = finite(e.p) && finite(e.d);
  return e;
}

// Segments are numbered from 1. The negated range test also refuses a NaN parameter; a refused
// call returns an Eval that was never evaluated.
Eval Curve::at(int k, double t) const {
  if (k < 1 || k > count() || !(t >= 0.0 && t <= 1.0)) return {};
  return eval(segments[static_cast<std::size_t>(k - 1)], t);
}

// Opens an element of type 15 and builds its segments. Subtype 2 has none of its own: it supplies
// an offset and the number of a base curve in the same model, whose segments are read with that
// offset. The result keeps the subtype and range of the element asked for, not those of the base.
std::optional<Curve> read_curve(const ElementPointer* e) {
  const auto d = ElementData::open(e);
  if (!d || d->type() != 15 || d->reals() < 4) return std::nullopt;
  Curve c;
  c.subtype = d->subtype();
  for (std::size_t i = 0; i < 4; ++i) c.range[i] = d->real(i);
  bool ok = false;
  if (c.subtype == 2) {
    if (d->words() < 11) return std::nullopt;
    const double offset = d->real(4);
    if (!std::isfinite(offset)) return std::nullopt;
    const ElementPointer base{e->model, d->word(10)};
    const auto b = ElementData::open(&base);
    // A base that is itself of subtype 2 is refused, which also rules out chains and an element
    // that refers to itself.
    if (!b || b->type() != 15 || b->subtype() == 2) return std::nullopt;
    ok = my_segments(*b, offset, c);
  } else {
    ok = my_segments(*d, 0.0, c);
  }
  // my_segments may have added some segments before meeting a bad value; such a partial curve is
  // discarded here.
  if (!ok || c.segments.empty()) return std::nullopt;
  return c;
}

// Finds roots in three steps: samples that are exactly 0, sign changes between neighbouring
// samples, then dips towards 0 between samples, where a value within touch counts as a root. NaN
// samples are skipped. Roots closer together than the sampling can resolve may be missed, so the
// sample count matters.
std::vector<double> roots(const std::function<double(double)>& g, double a, double b, int samples, double touch) {
  std::vector<double> out;
  if (!(a <= b) || !std::isfinite(a) || !std::isfinite(b)) return out;
  const int n = std::max(1, samples);
  std::vector<double> ts(static_cast<std::size_t>(n) + 1), gs(ts.size());
  for (int i = 0; i <= n; ++i) {
    const auto u = static_cast<std::size_t>(i);
    // The last sample is b itself, so rounding can't leave the end of the range out or step beyond
    // it.
    ts[u] = i == n ? b : a + (b - a) * i / n;
    gs[u] = g(ts[u]);
  }
  for (std::size_t i = 0; i < ts.size(); ++i) {
    if (gs[i] == 0.0) out.push_back(ts[i]);
    if (i + 1 < ts.size() && !std::isnan(gs[i]) && !std::isnan(gs[i + 1]) && gs[i] * gs[i + 1] < 0.0)
      out.push_back(my_bisect(g, ts[i], ts[i + 1], gs[i]));
  }
  // Extrema of g towards 0 that the samples do not straddle.
  for (std::size_t i = 0; i < ts.size(); ++i) {
    const double gi = gs[i];
    if (std::isnan(gi) || gi == 0.0) continue;
    const bool has_l = i > 0 && !std::isnan(gs[i - 1]);
    const bool has_r = i + 1 < ts.size() && !std::isnan(gs[i + 1]);
    if (!has_l && !has_r) continue;
    // Keeps a sample no farther from 0 than its neighbours. A neighbour of the other sign, or 0,
    // has already given a root above.
    if (has_l && (gs[i - 1] * gi <= 0.0 || std::fabs(gs[i - 1]) < std::fabs(gi))) continue;
    if (has_r && (gs[i + 1] * gi <= 0.0 || std::fabs(gs[i + 1]) < std::fabs(gi))) continue;
    if ((!has_l || gs[i - 1] == gi) && (!has_r || gs[i + 1] == gi)) {
      // A plateau: the sample is as near 0 as its neighbourhood.
      if (std::fabs(gi) <= touch) out.push_back(ts[i]);
      continue;
    }
    const double lo = has_l ? ts[i - 1] : ts[i];
    const double hi = has_r ? ts[i + 1] : ts[i];
    // Flips a negative g so that the same minimum search serves both sides of 0. For g = (t -
    // 0.44)^2 - 0.0001 sampled every 0.1, the values at 0.4 and 0.5 are 0.0015 and 0.0035; the
    // search finds -0.0001 at 0.44, and the bisections give 0.43 and 0.45.
    const double sense = gi > 0.0 ? 1.0 : -1.0;
    const double tm = my_golden_min([&](double t) { return sense * g(t); }, lo, hi);
    const double gm = g(tm);
    if (std::isnan(gm)) continue;
    if (gm == 0.0) {
      out.push_back(tm);
    } else if (sense * gm < 0.0) {
      // The extremum passes 0: two roots either side of it.
      out.push_back(my_bisect(g, lo, tm, sense));
      out.push_back(my_bisect(g, tm, hi, -sense));
    } else if (std::fabs(gm) <= touch) {
      out.push_back(tm);
    }
  }
  std::sort(out.begin(), out.end());
  // Drops exact repeats. Two samples can lead to one root with different last bits, and both stay;
  // places_where merges them by distance.
  std::vector<double> unique;
  for (double t : out)
    if (unique.empty() || t > unique.back()) unique.push_back(t);
  return unique;
}

// Collects the local minima of the distance on each segment, then chooses among those as near as
// the best one, within the resolution, by their distance to the reference. A point midway between
// two parallel runs has a foot on each, and the one nearer the reference wins.
std::optional<Place> nearest(const Curve& c, Vec2 point, Vec2 reference) {
  struct Candidate {
    Place place;
    double dist;
  };
  std::vector<Candidate> found;
  for (int k = 1; k <= c.count(); ++k) {
    const Segment& s = c.segments[static_cast<std::size_t>(k - 1)];
    auto dist2 = [&](double t) {
      const Eval e = eval(s, t);
      return e.ok ? std::pow(geom::distance(e.p, point), 2) : kNaN;
    };
    // Half the derivative of dist2: its sign change is the foot.
    auto slope = [&](double t) {
      const Eval e = eval(s, t);
      return e.ok ? geom::dot(e.p - point, e.d) : kNaN;
    };
    const int n = samples_of(s);
    std::array<double, kSamples + 1> f{};
    for (int i = 0; i <= n; ++i) f[static_cast<std::size_t>(i)] = dist2(static_cast<double>(i) / n);
    for (int i = 0; i <= n; ++i) {
      const auto u = static_cast<std::size_t>(i);
      if (std::isnan(f[u])) continue;
      // A neighbour that can't be evaluated counts as farther away, so a minimum beside a hole or
      // at an end of the segment is still searched.
      if (i > 0 && !(f[u] <= f[u - 1] || std::isnan(f[u - 1]))) continue;
      if (i < n && !(f[u] <= f[u + 1] || std::isnan(f[u + 1]))) continue;
      const double lo = static_cast<double>(std::max(0, i - 1)) / n;
      const double hi = static_cast<double>(std::min(n, i + 1)) / n;
      // Inside a plateau the sample itself is as near as any place.
      const bool flat = (i == 0 || f[u] == f[u - 1]) && (i == n || f[u] == f[u + 1]);
      double t = static_cast<double>(i) / n;
      if (flat) {
        const Eval e = eval(s, t);
        if (e.ok) found.push_back({{k, t, e.p, e.d}, geom::distance(e.p, point)});
        continue;
      }
      const double slo = slope(lo), shi = slope(hi);
      // The distance falls at lo and rises at hi, so the foot lies between. Bisecting the slope
      // places it more sharply than comparing distances, which hardly change near their minimum.
      // Otherwise, as when the nearest place is an end or a slope is NaN, the distance itself is
      // searched.
      if (slo < 0.0 && shi > 0.0)
        t = my_bisect(slope, lo, hi, slo);
      else
        t = my_golden_min(dist2, lo, hi);
      const Eval e = eval(s, t);
      if (!e.ok) continue;
      found.push_back({{k, t, e.p, e.d}, geom::distance(e.p, point)});
    }
  }
  if (found.empty()) return std::nullopt;
  double best = found.front().dist;
  for (const auto& f : found) best = std::min(best, f.dist);
  const Candidate* pick = nullptr;
  for (const auto& f : found) {
    if (f.dist > best + geom::resolution()) continue;
    if (pick == nullptr) {
      pick = &f;
      continue;
    }
    const double a = geom::distance(f.place.p, reference), b = geom::distance(pick->place.p, reference);
    // On equal distances to the reference the smaller distance to the point decides; if that ties
    // too, the earlier candidate stays, so a joint is reported on the lower-numbered segment.
    if (a < b || (a == b && f.dist < pick->dist)) pick = &f;
  }
  return pick->place;
}

// Gives the places where g of the evaluated point and tangent is 0, or within touch of it at a
// dip, segment by segment.
std::vector<Place> places_where(const Curve& c, const std::function<double(const Eval&)>& g, double touch) {
  std::vector<Place> out;
  for (int k = 1; k <= c.count(); ++k) {
    const Segment& s = c.segments[static_cast<std::size_t>(k - 1)];
    const auto ts = roots(
        [&](double t) {
          const Eval e = eval(s, t);
          return e.ok ? g(e) : kNaN;
        },
        0.0, 1.0, samples_of(s), touch);
    for (double t : ts) {
      const Eval e = eval(s, t);
      if (!e.ok) continue;
      bool seen = false;
      // A joint belongs to two segments; it is kept once, at the end of the first. The test
      // compares points alone, so a curve that passes twice through a point also yields one place
      // there.
      for (const Place& p : out) seen = seen || geom::coincident(p.p, e.p);
      if (!seen) out.push_back({k, t, e.p, e.d});
    }
  }
  return out;
}

// Recovers centre and axes from four stored quarters. Opposite quarter starts must share a
// midpoint and the last quarter must close the curve. The starts give two conjugate half-diameters
// u and v, which need not be perpendicular; parallel or vanishing ones span no ellipse.
std::optional<Ellipse> ellipse_of(const Curve& c) {
  if (c.subtype != 1 || c.count() != 4) return std::nullopt;
  auto start = [&](std::size_t i) { return Vec2{c.bays[i][2], c.bays[i][3]}; };
  const Vec2 close{c.bays[3][12], c.bays[3][13]};
  const Vec2 centre = 0.5 * (start(0) + start(2));
  if (!geom::coincident(0.5 * (start(1) + start(3)), centre) || !geom::coincident(close, start(0)))
    return std::nullopt;
  const Vec2 u = start(0) - centre, v = start(1) - centre;
  const double lu = geom::length(u), lv = geom::length(v);
  if (!(lu > geom::kLengthEpsilon && lv > geom::kLengthEpsilon)) return std::nullopt;
  if (geom::parallel_units(geom::cross(u, v) / (lu * lv))) return std::nullopt;
  // The ellipse is centre + u cos(phi) + v sin(phi); its axes lie where
  // |u cos + v sin| is extreme: tan(2 phi) = 2 u.v / (u.u - v.v). Of the
  // axes, the one within an eighth of a turn of u.
  double phi = 0.5 * std::atan2(2.0 * geom::dot(u, v), geom::dot(u, u) - geom::dot(v, v));
  if (phi > geom::kPi / 4) phi -= geom::kPi / 2;
  if (phi < -geom::kPi / 4) phi += geom::kPi / 2;
  const double cs = std::cos(phi), sn = std::sin(phi);
  return Ellipse{centre, cs * u + sn * v, cs * v - sn * u};
}

}  // namespace qz::curve

namespace qz::curve {

namespace {

// Newton steps on A(t) - B(u) = 0 from (t, u), both kept in [0, 1].
bool my_newton(const Segment& sa, const Segment& sb, double& t, double& u, Vec2& at) {
  // Leaving the loop is no verdict: converged, nearly parallel or out of steps, the distance test
  // after it decides. t and u are changed even when the result is false.
  for (int i = 0; i < 40; ++i) {
    const Eval ea = eval(sa, t), eb = eval(sb, u);
    if (!ea.ok || !eb.ok) return false;
    const Vec2 f = ea.p - eb.p;
    if (geom::length(f) <= geom::resolution() * 1e-6) break;
    // [A' -B'] (dt, du) = -f.
    const double det = geom::cross(ea.d, Vec2{-eb.d.x, -eb.d.y});
    const double scale = geom::length(ea.d) * geom::length(eb.d);
    if (!(scale > 0.0) || geom::parallel_units(det / scale)) break;
    // Cramer's rule for the two-by-two system above. Clamping the steps lets a crossing at a
    // segment end be reached without leaving the curve.
    const double dt = geom::cross(Vec2{-f.x, -f.y}, Vec2{-eb.d.x, -eb.d.y}) / det;
    const double du = geom::cross(ea.d, Vec2{-f.x, -f.y}) / det;
    t = std::clamp(t + dt, 0.0, 1.0);
    u = std::clamp(u + du, 0.0, 1.0);
  }
  const Eval ea = eval(sa, t), eb = eval(sb, u);
  if (!ea.ok || !eb.ok || geom::distance(ea.p, eb.p) > geom::resolution()) return false;
  at = 0.5 * (ea.p + eb.p);
  return true;
}

// Alternating feet between the two segments near (t, u): the closest
// approach of touching segments.
bool my_closest(const Segment& sa, const Segment& sb, double t, double u, double step, Vec2& at) {
  // Each foot is searched within h of the current parameter, which keeps the approach near its
  // start instead of jumping to another near place of the segment.
  auto foot = [](const Segment& s, Vec2 p, double around, double h) {
    return my_golden_min(
        [&](double v) {
          const Eval e = eval(s, v);
          return e.ok ? std::pow(geom::distance(e.p, p), 2) : kNaN;
        },
        std::max(0.0, around - h), std::min(1.0, around + h));
  };
  // A round is a function of (t, u) alone: once a round leaves both as
  // they were, every further round would too, so the rounds stop there
  // with the same answer (overlapping segments get there in a few).
  for (int i = 0; i < kApproachSteps; ++i) {
    const double t0 = t, u0 = u;
    const Eval ea = eval(sa, t);
    if (!ea.ok) return false;
    u = foot(sb, ea.p, u, step);
    const Eval eb = eval(sb, u);
    if (!eb.ok) return false;
    t = foot(sa, eb.p, t, step);
    if (t == t0 && u == u0) break;
  }
  const Eval ea = eval(sa, t), eb = eval(sb, u);
  if (!ea.ok || !eb.ok || geom::distance(ea.p, eb.p) > geom::resolution()) return false;
  at = 0.5 * (ea.p + eb.p);
  return true;
}

// Distance between two polyline edges and whether they cross (with the
// crossing's edge parameters).
double my_edges(Vec2 p, Vec2 q, Vec2 r, Vec2 s, bool& crossing, double& alpha, double& beta) {
  // Solves p + alpha d1 = r + beta d2. For p = (0, 0), q = (2, 0), r = (1, -1), s = (1, 3) den is
  // 8, alpha 0.5 and beta 0.25. alpha and beta mean something to the caller only when crossing is
  // true; parallel edges, even overlapping ones, report a distance and no crossing.
  const Vec2 d1 = q - p, d2 = s - r;
  const double den = geom::cross(d1, d2);
  crossing = false;
  if (den != 0.0) {
    alpha = geom::cross(r - p, d2) / den;
    beta = geom::cross(r - p, d1) / den;
    if (alpha >= 0.0 && alpha <= 1.0 && beta >= 0.0 && beta <= 1.0) {
      crossing = true;
      return 0.0;
    }
  }
  auto point_edge = [](Vec2 x, Vec2 a, Vec2 b) {
    const Vec2 d = b - a;
    const double l2 = geom::dot(d, d);
    const double k = l2 > 0.0 ? std::clamp(geom::dot(x - a, d) / l2, 0.0, 1.0) : 0.0;
    return geom::distance(x, a + k * d);
  };
  // Edges that don't cross are nearest at an end of one of them, so four point distances suffice.
  return std::min({point_edge(p, r, s), point_edge(q, r, s), point_edge(r, p, q), point_edge(s, p, q)});
}

// Sample points of a segment: its two ends for a straight run (its offset
// is straight too), kCrossingSamples intervals otherwise.
std::vector<Vec2> my_polyline(const Segment& s, bool& ok) {
  const int n = s.form == kStraight ? 1 : kCrossingSamples;
  std::vector<Vec2> pts(static_cast<std::size_t>(n) + 1);
  ok = true;
  for (int i = 0; i <= n; ++i) {
    const Eval e = eval(s, static_cast<double>(i) / n);
    ok = ok && e.ok;
    pts[static_cast<std::size_t>(i)] = e.p;
  }
  return pts;
}

}  // namespace

// Compares sampled polylines first and refines on the real segments. Polyline crossings start
// my_newton, with my_closest as fallback; edges that come near without crossing start my_closest,
// for curves that touch. Boxes discard distant pairs beforehand.
std::vector<Vec2> crossings(const Curve& a, const Curve& b) {
  std::vector<Vec2> out;
  auto keep = [&](Vec2 p) {
    for (const Vec2& q : out)
      if (geom::coincident(p, q)) return;
    out.push_back(p);
  };
  struct Box {
    Vec2 lo, hi;
  };
  auto box_of = [](const std::vector<Vec2>& pts, std::size_t from, std::size_t to) {
    Box bx{pts[from], pts[from]};
    for (std::size_t i = from; i <= to; ++i) {
      bx.lo = {std::min(bx.lo.x, pts[i].x), std::min(bx.lo.y, pts[i].y)};
      bx.hi = {std::max(bx.hi.x, pts[i].x), std::max(bx.hi.y, pts[i].y)};
    }
    return bx;
  };
  auto apart = [](const Box& p, const Box& q, double gap) {
    return p.lo.x > q.hi.x + gap || q.lo.x > p.hi.x + gap || p.lo.y > q.hi.y + gap || q.lo.y > p.hi.y + gap;
  };
  std::vector<std::vector<Vec2>> pb;
  for (const Segment& sb : b.segments) {
    bool okb = false;
    pb.push_back(my_polyline(sb, okb));
    // An unusable segment leaves an empty entry, so pb keeps the same indices as b.segments.
    if (!okb) pb.back().clear();
  }
  int approaches = 0;
  for (const Segment& sa : a.segments) {
    bool oka = false;
    const auto pa = my_polyline(sa, oka);
    if (!oka) continue;
    const Box ba = box_of(pa, 0, pa.size() - 1);
    const double step = 1.0 / static_cast<double>(pa.size() - 1);
    for (std::size_t kb = 0; kb < b.segments.size(); ++kb) {
      const Segment& sb = b.segments[kb];
      const auto& pts = pb[kb];
      if (pts.empty()) continue;
      const Box bb = box_of(pts, 0, pts.size() - 1);
      const double step_b = 1.0 / static_cast<double>(pts.size() - 1);
      double longest = 0.0;
      for (std::size_t j = 0; j + 1 < pts.size(); ++j) longest = std::max(longest, geom::distance(pts[j], pts[j + 1]));
      if (apart(ba, bb, 0.5 * longest + geom::resolution())) continue;
      // Per edge of A: crossings with edges of B, and its nearest edge of B.
      std::vector<double> gaps(pa.size() - 1, std::numeric_limits<double>::infinity());
      std::vector<std::size_t> nearest_j(pa.size() - 1, 0);
      std::vector<bool> crossed(pa.size() - 1, false);
      for (std::size_t i = 0; i + 1 < pa.size(); ++i) {
        const Box ea = box_of(pa, i, i + 1);
        // The curves bulge away from their chords, so edges can miss each other where the curves
        // meet. A quarter of each chord is allowed for that; a quarter circle drawn as one edge
        // bulges by 0.207 of its chord.
        const double reach = 0.25 * (geom::distance(pa[i], pa[i + 1]) + longest) + geom::resolution();
        if (apart(ea, bb, reach)) continue;
        for (std::size_t j = 0; j + 1 < pts.size(); ++j) {
          if (apart(ea, box_of(pts, j, j + 1), reach)) continue;
          bool crossing = false;
          double al = 0.0, be = 0.0;
          const double gap = my_edges(pa[i], pa[i + 1], pts[j], pts[j + 1], crossing, al, be);
          if (crossing) {
            // Converts edge number and place on the edge to a segment parameter: with ten edges, i
            // = 3 and al = 0.5 give t = 0.35.
            double t = (static_cast<double>(i) + al) * step, u = (static_cast<double>(j) + be) * step_b;
            Vec2 at;
            if (my_newton(sa, sb, t, u, at)) {
              keep(at);
            } else if (approaches < kMaxApproaches) {
              ++approaches;
              // The start values are computed afresh because my_newton has moved t and u.
              if (my_closest(sa, sb, (static_cast<double>(i) + al) * step, (static_cast<double>(j) + be) * step_b,
                             std::max(step, step_b), at))
                keep(at);
            }
            crossed[i] = true;
          } else if (gap < gaps[i]) {
            gaps[i] = gap;
            nearest_j[i] = j;
          }
        }
      }
      // Closest approaches without a crossing nearby: the curves may touch.
      for (std::size_t i = 0; i < gaps.size() && approaches < kMaxApproaches; ++i) {
        if (crossed[i] || (i > 0 && crossed[i - 1]) || (i + 1 < gaps.size() && crossed[i + 1])) continue;
        // Starts from the edges whose gap is a local minimum. Equal neighbours both pass, and keep
        // drops the repeated point. An edge of A that was near nothing still has an infinite gap
        // and fails the reach test.
        if ((i > 0 && gaps[i - 1] < gaps[i]) || (i + 1 < gaps.size() && gaps[i + 1] < gaps[i])) continue;
        const double reach = 0.25 * (geom::distance(pa[i], pa[i + 1]) + longest) + geom::resolution();
        if (!(gaps[i] <= reach)) continue;
        ++approaches;
        Vec2 at;
        // The nearest point within the edges isn't known, so the search starts at their middles
        // with a window of two steps either way.
        if (my_closest(sa, sb, (static_cast<double>(i) + 0.5) * step,
                       (static_cast<double>(nearest_j[i]) + 0.5) * step_b, 2 * std::max(step, step_b), at))
          keep(at);
      }
    }
  }
  return out;
}

}  // namespace qz::curve
