// The single-element offset service: a parallel copy of a line, arc, text,
// curve or multi-line at a distance on a side, stored as a new element of
// the current model with the attributes OFCM1 asks for. Curves become
// offset curves on their first base curve (registered in its offset
// group), or similar ellipses while ELPUTL word 0 is set; a multi-line is
// rebuilt segment by segment from the crossings of its moved segment lines.
//
// Workload: one call per copy; a multi-line of n points costs a few stores
// and erases of working elements per point (at most 400 points).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "QZFK3/internal/fk3_shared.h"
#include "QZFK3/internal/fkof1.h"
#include "common/model_word.h"
#include "qz_tolerance.h"
#include "qzfk2.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qzut1.h"
#include "qzut2.h"
#include "qzut3_math.h"
#include "qzut4.h"
#include "qzvmi1.h"
#include "qzvmi2.h"

namespace {

namespace fk3 = qz::fk3;

// Statuses of the service.
constexpr int kStored = 0;
constexpr int kNotHandled = 1;
constexpr int kNoCopy = 2;
constexpr int kStoreFailed = 3;

constexpr int kOpenCurve = 4;
// A text of subtype 4 is stored as subtype 0.
constexpr int kTextSubtypeStoredPlain = 4;

// Offset curve: payload words.
constexpr int kOffsetCurveWords = 11;
// Ellipse curve: 47 reals, quarter i from real 4 + 10 i (start point, start
// tangent, four further reals, end tangent), the closing point at 44, the
// offset-group words in real 46.
constexpr int kEllipseReals = 47;
constexpr int kQuarterFirst = 4;
constexpr int kQuarterReals = 10;
constexpr int kClosingReal = 44;
constexpr int kGroupReal = 46;
// Text: angle in the low half of word 2, reference point in words 3-6.
constexpr int kTextAngleWord = 2;
constexpr int kTextXWord = 3;
constexpr int kTextYWord = 5;
constexpr int kTextMinimumWords = 7;

double cross_product(const double* a, const double* b) { return C_geom_v2cros(a, b); }

// The side rule for a value v of the point against a reference r: mode 0
// negates d when the point is on the negative side (v < r); mode 1 makes it
// the distance v - r; other modes keep it.
void side_rule(int mode, double v, double r, double& d) {
  if (mode == 0) {
    if (v < r) d = -d;
  } else if (mode == 1) {
    d = v - r;
  }
}

int store_reals(int type, int subtype, std::span<const double> reals, ElementPointer* made) {
  const qz::corner::HeaderValues v = qz::corner::header_values(type, subtype, 1);
  int st = 0;
  C_mgcrt_stoelm(v.data(), static_cast<int>(reals.size()), reals.data(), qz::vmi::Word{}, made, &st);
  return st == 0 ? kStored : kStoreFailed;
}

int offset_line(int mode, const ElementPointer* e, const double* p, double& d, ElementPointer* made) {
  double rec[5];
  if (C_mgqry_retrve(e, 5, 0, rec) != 0) return kNotHandled;
  const double v = rec[0] * p[0] + rec[1] * p[1];
  side_rule(mode == 6 ? 0 : mode, v, rec[2], d);
  rec[2] = mode == 1 ? v : rec[2] + d;
  return store_reals(kLine, 0, rec, made);
}

int offset_arc(int mode, const ElementPointer* e, const double* p, double& d, ElementPointer* made) {
  double rec[5];
  if (C_mgqry_retrve(e, 5, 0, rec) != 0) return kNotHandled;
  const double v = std::hypot(p[0] - rec[0], p[1] - rec[1]);
  side_rule(mode == 6 ? 0 : mode, v, rec[2], d);
  const double radius = mode == 1 ? v : rec[2] + d;
  if (!(radius > fk3::kMinimumRadius)) return kNoCopy;
  rec[2] = radius;
  return store_reals(kArc, 0, rec, made);
}

double real_at(const std::vector<std::int32_t>& w, int word) {
  double v;
  std::memcpy(&v, &w[static_cast<std::size_t>(word)], sizeof v);
  return v;
}
void set_real_at(std::vector<std::int32_t>& w, int word, double v) {
  std::memcpy(&w[static_cast<std::size_t>(word)], &v, sizeof v);
}

int offset_text(int mode, const ElementPointer* e, int subtype, int length, const double* p, double& d,
                ElementPointer* made) {
  if (length < kTextMinimumWords || length > fk3::kMaxTextWords) return kNotHandled;
  std::vector<std::int32_t> w(static_cast<std::size_t>(length));
  if (C_mgqry_retrve_l(e, length, 0, w.data()) != 0) return kNotHandled;
  const auto tenths = static_cast<std::int16_t>(static_cast<std::uint32_t>(w[kTextAngleWord]) & 0xFFFFu);
  const double t = tenths * fk3::kTenthDegree;
  const double x = real_at(w, kTextXWord), y = real_at(w, kTextYWord);
  const double v = p[1] * std::cos(t) - p[0] * std::sin(t);
  const double r = y * std::cos(t) - x * std::sin(t);
  if (mode == 0 || mode == 1) side_rule(mode, v, r, d);
  set_real_at(w, kTextXWord, x - d * std::sin(t));
  set_real_at(w, kTextYWord, y + d * std::cos(t));
  const qz::corner::HeaderValues values =
      qz::corner::header_values(kText, subtype == kTextSubtypeStoredPlain ? 0 : subtype, 1);
  int st = 0;
  C_mgcrt_stoelm_l(values.data(), length, w.data(), qz::vmi::Word{}, made, &st);
  return st == 0 ? kStored : kStoreFailed;
}

// Offset curve on the first base curve of `e`, at the summed offset.
int offset_curve(int mode, const ElementPointer* e, int subtype, const double* p, double& d,
                 ElementPointer* made) {
  ElementPointer base = *e;
  double old = 0.0;
  if (subtype == kOffsetCurve) {
    std::int32_t index = 0;
    if (C_mgqry_retrve_l(e, 1, kBaseWord, &index) != 0 || index == 0) return kNotHandled;
    if (C_mgqry_retrve(e, 1, kOffsetReal, &old) != 0) return kNotHandled;
    base = {e->model, index};
  }
  double foot[2], direction[2], parameter = 0.0;
  int segment = 0, st = 0;
  C_splin_ptxrp(p, &base, p, foot, direction, &segment, &parameter, &st);
  if (st != 0) return kNoCopy;
  // The point's signed distance from the base, positive on its left. The
  // side and the through-point distance are taken against the old offset, so
  // that an offset of an offset curve moves from that curve toward the point
  // (mode 0) or lands on it (mode 1).
  const double away[2] = {p[0] - foot[0], p[1] - foot[1]};
  const double v = cross_product(direction, away);
  const double from_base = sign(std::hypot(away[0], away[1]), v);
  if (mode == 0) {
    if (from_base < old) d = -d;
  } else if (mode == 1) {
    d = from_base - old;
  }
  const double total = old + d;

  const int base_subtype = C_mgqry_getsgt(&base);
  if (base_subtype == kOpenCurve || base_subtype == kEllipse) {
    double start[2], end[2], sdir[2], edir[2];
    C_mgqry_endpts(&base, start, end, sdir, edir, &st);
    if (st != 0) return kNoCopy;
    if (base_subtype == kOpenCurve) {
      const double chord[2] = {end[0] - start[0], end[1] - start[1]};
      if (cross_product(sdir, chord) * total > 0.0 && std::fabs(total) > std::hypot(chord[0], chord[1]) / 2.0)
        return kNoCopy;
    } else {
      double record[7];
      C_fkan1_cvelel(&base, record, &st);
      if (st != 0) return kNoCopy;
      const double radial[2] = {start[0] - record[0], start[1] - record[1]};
      const double inward = cross_product(sdir, radial) > 0.0 ? -total : total;
      if (inward > 0.0) {
        // Without the ellipse of the base the inward limit is unknown: the
        // copy is refused rather than made past the centre.
        double ellipse[6];
        C_splin_cvrpe2(&base, ellipse, &st);
        if (st != 0) return kNoCopy;
        const double shorter = std::min(std::hypot(ellipse[2], ellipse[3]), std::hypot(ellipse[4], ellipse[5]));
        if (inward > shorter) return kNoCopy;
      }
    }
  }
  if (C_parts_modelm(e) == 0) return kNoCopy;

  double reals[kOffsetReal + 1] = {};
  if (C_mgqry_retrve(e, 4, 0, reals) != 0) return kNotHandled;
  reals[kOffsetReal] = total;
  std::int32_t words[kOffsetCurveWords] = {};
  std::memcpy(words, reals, sizeof reals);
  const qz::corner::HeaderValues values = qz::corner::header_values(kCurve, kOffsetCurve, 1);
  made->model = 0;
  C_mgcrt_stoelm_l(values.data(), kOffsetCurveWords, words, qz::vmi::Word{}, made, &st);
  if (st != 0) return kStoreFailed;
  C_mgrpl_replce_l(made, 1, kBaseWord, &base.index);
  C_merpl_addosp(made, &st);
  if (st != 0) {
    // A curve that its base's group does not list would outlive the base:
    // it is taken out again.
    int erased = 0;
    C_mgers_erasee(made, &erased);
    return st == QZ_STORE_FULL ? kStoreFailed : kNoCopy;
  }
  return kStored;
}

// A similar (uniformly scaled) ellipse through the point (mode 1) or at the
// distance on the point's side.
int similar_ellipse(int mode, const ElementPointer* e, const double* p, double& d, ElementPointer* made) {
  std::array<double, kEllipseReals> r{};
  if (C_mgqry_retrve(e, kEllipseReals, 0, r.data()) != 0) return kNoCopy;
  double ellipse[6];
  int st = 0;
  C_splin_cvrpe2(e, ellipse, &st);
  if (st != 0) return kNoCopy;
  const double c[2] = {ellipse[0], ellipse[1]};
  const double a = std::hypot(ellipse[2], ellipse[3]), b = std::hypot(ellipse[4], ellipse[5]);
  if (!(a > 0.0) || !(b > 0.0)) return kNoCopy;
  const double k = b / a;
  const double theta = C_func1_atanx(ellipse[3], ellipse[2]);
  const double dx = p[0] - c[0], dy = p[1] - c[1];
  const double u = dx * std::cos(theta) + dy * std::sin(theta);
  const double w = -dx * std::sin(theta) + dy * std::cos(theta);
  double increment = 0.0;
  if (mode == 1) {
    increment = std::sqrt(u * u + w * w / (k * k)) - a;
    d = std::fabs(increment);
  } else {
    const bool inside = u * u / (a * a) + w * w / (b * b) < 1.0;
    increment = std::fabs(d);
    if ((d > 0.0 && inside) || (d < 0.0 && !inside)) increment = -increment;
  }
  const double resolution = qz::geom::resolution();
  if (2.0 * (a + increment) < resolution || 2.0 * (b + increment * k) < resolution) return kNoCopy;
  for (int i = 0; i < 4; ++i) {
    double* q = &r[static_cast<std::size_t>(kQuarterFirst + kQuarterReals * i)];
    q[0] += (q[0] - c[0]) * increment / a;
    q[1] += (q[1] - c[1]) * increment / a;
  }
  r[kClosingReal] = r[kQuarterFirst];
  r[kClosingReal + 1] = r[kQuarterFirst + 1];
  for (int i = 0; i < 4; ++i) {
    double* q = &r[static_cast<std::size_t>(kQuarterFirst + kQuarterReals * i)];
    const double* next = i < 3 ? q + kQuarterReals : &r[kClosingReal];
    const double mid[2] = {q[0] + next[0] - c[0], q[1] + next[1] - c[1]};
    q[2] = fk3::kQuarterTangent * (mid[0] - q[0]);
    q[3] = fk3::kQuarterTangent * (mid[1] - q[1]);
    q[8] = fk3::kQuarterTangent * (next[0] - mid[0]);
    q[9] = fk3::kQuarterTangent * (next[1] - mid[1]);
  }
  // The offset-group words belong to the source ellipse; the copy starts
  // with no group of its own.
  r[kGroupReal] = 0.0;
  return store_reals(kCurve, kEllipse, r, made);
}

// Working elements of the multi-line rebuild: hidden temporaries, erased
// again when the crossing is taken.
class Temporaries {
 public:
  ~Temporaries() {
    for (const ElementPointer& e : made_) {
      int st = 0;
      C_mgers_erasee(&e, &st);
    }
  }
  bool store(int type, std::span<const double> reals, ElementPointer& out) {
    qz::corner::HeaderValues v{};
    v[qz::corner::kType] = type;
    int st = 0;
    C_mgcrt_stoelt(v.data(), static_cast<int>(reals.size()), reals.data(), qz::vmi::Word{}, &out, &st);
    if (st != 0) return false;
    made_.push_back(out);
    return true;
  }
  void erase_all() {
    for (const ElementPointer& e : made_) {
      int st = 0;
      C_mgers_erasee(&e, &st);
    }
    made_.clear();
  }

 private:
  std::vector<ElementPointer> made_;
};

using LineRecord = std::array<double, 5>;

// The foot of the point on the moved line, through a point and a line
// element; false when a working element cannot be stored.
bool foot_on(const LineRecord& line, const double* point, double* out) {
  Temporaries t;
  ElementPointer l{}, q{};
  if (!t.store(kLine, line, l) || !t.store(kPoint, std::span<const double>(point, 2), q)) return false;
  int st = 0;
  C_intsc_point(&q, &l, nullptr, nullptr, out, &st);
  if (st != 0) C_intsc_ptxln(point, line.data(), out);
  return true;
}

// The crossing of two consecutive moved lines; where they are parallel,
// the foot of the source vertex on the first.
bool vertex_of(const LineRecord& first, const LineRecord& second, const double* source, double* out) {
  Temporaries t;
  ElementPointer a{}, b{};
  if (!t.store(kLine, first, a) || !t.store(kLine, second, b)) return false;
  int st = 0;
  C_intsc_point(&a, &b, nullptr, nullptr, out, &st);
  if (st != 0) C_intsc_ptxln(source, first.data(), out);
  return true;
}

int offset_multi_line(int mode, const ElementPointer* e, const double* points, double& d, ElementPointer* made) {
  double pick[2] = {points[2], points[3]};
  LineRecord line{};
  int segment = 0, st = 0;
  C_meqry_mlmkln(1, e, pick, &segment, line.data(), &st);
  if (st != 1) return kNotHandled;
  double side[2] = {points[0], points[1]};
  LineRecord reference{};
  int n = 0;
  C_meqry_mlmkln(2, e, side, &n, reference.data(), &st);
  if (st != 1 || n < 1 || n + 1 > fk3::kMaxMultiLinePoints) return kNotHandled;
  const int reals = 2 * (n + 1) + 1;
  std::vector<double> source(static_cast<std::size_t>(reals));
  if (C_mgqry_retrve(e, reals, 0, source.data()) != 0) return kNotHandled;

  // The segment lines, moved; a segment without a record (its points
  // coincide) takes the line of its neighbour.
  std::vector<std::optional<LineRecord>> lines(static_cast<std::size_t>(n) + 1);
  for (int k = 1; k <= n; ++k) {
    LineRecord l{};
    int number = k;
    double dummy[2] = {0.0, 0.0};
    C_meqry_mlmkln(3, e, dummy, &number, l.data(), &st);
    if (st == 1) lines[static_cast<std::size_t>(k)] = l;
  }
  const auto first = std::find_if(lines.begin() + 1, lines.end(), [](const auto& l) { return l.has_value(); });
  if (first == lines.end()) return kNotHandled;
  for (auto it = lines.begin() + 1; it != first; ++it) *it = *first;
  for (std::size_t k = 2; k < lines.size(); ++k)
    if (!lines[k]) lines[k] = lines[k - 1];

  const double v = reference[0] * points[0] + reference[1] * points[1];
  if (mode == 0 || mode == 1) side_rule(mode, v, reference[2], d);

  std::vector<double> out(static_cast<std::size_t>(reals), 0.0);
  out[0] = n + 1;
  if (store_reals(kMultiLine, 0, out, made) != kStored) return kStoreFailed;
  for (std::size_t k = 1; k < lines.size(); ++k) (*lines[k])[2] += d;

  auto vertex = [&](int k) { return &out[static_cast<std::size_t>(2 * k - 1)]; };
  auto source_vertex = [&](int k) { return &source[static_cast<std::size_t>(2 * k - 1)]; };
  bool stored = foot_on(*lines[1], source_vertex(1), vertex(1));
  for (int k = 2; stored && k <= n; ++k)
    stored = vertex_of(*lines[static_cast<std::size_t>(k) - 1], *lines[static_cast<std::size_t>(k)],
                       source_vertex(k), vertex(k));
  if (stored) stored = foot_on(*lines[static_cast<std::size_t>(n)], source_vertex(n + 1), vertex(n + 1));
  if (!stored) {
    int erased = 0;
    C_mgers_erasee(made, &erased);
    return kStoreFailed;
  }
  C_mgrpl_replce(made, reals - 1, 1, &out[1]);
  C_merpl_mlcmpr(made, &st);
  return kStored;
}

int offset_by_type(int mode, const ElementPointer* e, double* points, double& d, ElementPointer* made) {
  int type = 0, subtype = 0, shown = 0, length = 0;
  if (C_mgqry_gethdr(e, &type, &subtype, &shown, &length) != 0) return kNotHandled;
  switch (type) {
    case kLine:
      return offset_line(mode, e, points, d, made);
    case kArc:
      return offset_arc(mode, e, points, d, made);
    case kText:
      return offset_text(mode, e, subtype, length, points, d, made);
    case kCurve:
      if (subtype == kPointCurve) return kNotHandled;
      if (subtype == kEllipse && ELPUTL.word(qz::corner::elp::kSimilarEllipse) != 0)
        return similar_ellipse(mode, e, points, d, made);
      return offset_curve(mode, e, subtype, points, d, made);
    case kMultiLine:
      return offset_multi_line(mode, e, points, d, made);
    default:
      return kNotHandled;
  }
}

}  // namespace

QZ_EXTERN_C QZ_API void C_fkof1_offutl(int mode, const ElementPointer* element, double* points, double* distance,
                                       ElementPointer* made, int* status) {
  int local = 0;
  int& st = status != nullptr ? *status : local;
  if (element == nullptr || points == nullptr || distance == nullptr || made == nullptr) {
    st = kNotHandled;
    return;
  }
  const bool opened = fk3::bracket_wanted();
  if (opened) C_mgoper_modset(1, fk3::kStoreModeBracket);
  st = offset_by_type(mode, element, points, *distance, made);
  st = fk3::attribute_step(element, made, st, opened, nullptr);
}
