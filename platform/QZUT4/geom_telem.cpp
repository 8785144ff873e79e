// Transform of one stored element from one axis system to another, in place
// in the element's own model (the element transform of the model layer runs
// it on plain elements and on the members of sets). The rules per type are
// in qzut4.h; this file only applies them.
//
// Workload: one element per call; a curve walks its segments once.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "qz_element_data.h"
#include "qz_geom2d.h"
#include "qzut4.h"

namespace {

using qz::geom::AxisMap;
using qz::geom::ElementData;
using qz::geom::Vec2;

// Rewrites one element's payload in place so that its geometry keeps its place relative to the
// axis system when that system changes. C_geom_telem loads the map, opens the element and picks a
// routine by type, and the routines share the small point, vector and direction helpers. Each
// routine checks the payload length before its first write, so a non-zero result leaves the
// element unchanged. Result 1 means a bad axis, element or payload, and 2 a type or curve subtype
// that is not handled.
constexpr double kParamLimit = 1e20;

// w counts 32-bit words, so a point fills words w to w + 3, and w may be odd, as in text.
Vec2 my_point(const ElementData& d, std::size_t w) { return {d.real_at_word(w), d.real_at_word(w + 2)}; }
void my_set_point(ElementData& d, std::size_t w, Vec2 p) {
  d.set_real_at_word(w, p.x);
  d.set_real_at_word(w + 2, p.y);
}
void my_map_point(ElementData& d, const AxisMap& m, std::size_t w) { my_set_point(d, w, m.point(my_point(d, w))); }
void my_map_vector(ElementData& d, const AxisMap& m, std::size_t w) { my_set_point(d, w, m.vector(my_point(d, w))); }
void my_map_direction(ElementData& d, const AxisMap& m, std::size_t w) {
  my_set_point(d, w, m.direction(my_point(d, w)));
}

int my_line(ElementData& d, const AxisMap& m) {
  if (d.reals() < 5) return 1;
  qz::geom::Line l{{d.real(0), d.real(1)}, d.real(2), d.real(3), d.real(4)};
  // The point at parameter 0 is mapped as a point; its parameter t on the new line is the shift
  // that both ends need.
  const Vec2 foot = m.point(l.c * l.n);
  Vec2 n = m.direction(l.n);
  const double len = qz::geom::length(n);
  if (len > qz::geom::kLengthEpsilon) n = (1.0 / len) * n;
  l.n = n;
  l.c = qz::geom::dot(n, foot);
  const double t = l.param(foot);
  // The running direction is derived from the normal, so a mirror reverses it and k turns
  // negative. With k = 2 and t = 3, ends 1 and 4 become 5 and 11.
  const double k = m.scale() * m.hand();
  l.s = std::clamp(l.s * k + t, -kParamLimit, kParamLimit);
  l.e = std::clamp(l.e * k + t, -kParamLimit, kParamLimit);
  // Negating normal, distance and both parameters describes the same points with the direction
  // reversed. With k = -2 and t = 3, ends 1 and 4 become 1 and -5, then -1 and 5, so start stays
  // below end.
  if (m.hand() < 0.0 && l.e < l.s) {
    l.n = -1.0 * l.n;
    l.c = -l.c;
    l.s = -l.s;
    l.e = -l.e;
  }
  d.set_real(0, l.n.x);
  d.set_real(1, l.n.y);
  d.set_real(2, l.c);
  d.set_real(3, l.s);
  d.set_real(4, l.e);
  return 0;
}

int my_circle(ElementData& d, const AxisMap& m) {
  if (d.reals() < 5) return 1;
  my_map_point(d, m, 0);
  d.set_real(2, d.real(2) * m.scale());
  double s = d.real(3);
  double e = d.real(4);
  // A full circle needs no swap under a mirror; its end is set one whole turn after the mapped
  // start.
  if (e - s >= qz::geom::kTwoPi - qz::geom::kAngleEpsilon) {
    s = m.angle(s);
    e = s + qz::geom::kTwoPi;
  } else {
    const double s2 = m.angle(s);
    const double e2 = m.angle(e);
    // Arcs run counter-clockwise and a mirror reverses that sense. If angles map to their
    // negatives, 0 to 90 degrees must become -90 to 0; unswapped it would be the other 270
    // degrees.
    if (m.hand() < 0.0) {
      s = e2;
      e = s2;
    } else {
      s = s2;
      e = e2;
    }
  }
  qz::geom::normalise_angle_pair(s, e);
  d.set_real(3, s);
  d.set_real(4, e);
  return 0;
}

int my_curve(ElementData& d, const AxisMap& m) {
  const std::size_t p = d.words();
  switch (d.subtype()) {
    case 0:
    case 1:
    case 4: {
      if (p < 14 + 20) return 1;
      // Segments take 20 words from word 8 and a closing point follows them: 54 words give 2
      // segments, at 8 and 28, and the point at 48. Words 8 to 15 of a segment stay as they are.
      const std::size_t n = (p - 14) / 20;
      for (std::size_t i = 0; i < n; ++i) {
        const std::size_t w = 8 + 20 * i;
        my_map_point(d, m, w);
        my_map_vector(d, m, w + 4);
        my_map_vector(d, m, w + 16);
      }
      my_map_point(d, m, 8 + 20 * n);
      return 0;
    }
    case 3: {
      if (p < 8 + 4) return 1;
      const std::size_t n = (p - 8) / 4;
      for (std::size_t i = 0; i < n; ++i) my_map_point(d, m, 8 + 4 * i);
      return 0;
    }
    case 2:
      if (d.reals() < 5) return 1;
      // Real 4 is the one value changed: 5 becomes -10 under scale 2 with a mirror.
      d.set_real(4, d.real(4) * m.scale() * m.hand());
      return 0;
    default:
      return 2;
  }
}

int my_multiline(ElementData& d, const AxisMap& m) {
  const double count = d.real(0);
  // The negated comparison also rejects a NaN count.
  if (d.reals() < 1 || !(count >= 0.0) || count != std::trunc(count)) return 1;
  // Compared as a double: a huge count has no size_t value.
  if (2.0 * count + 1.0 > static_cast<double>(d.reals())) return 1;
  const auto n = static_cast<std::size_t>(count);
  // Point k starts at word 4k - 2, behind the count: 3 points need 7 reals and start at words 2, 6
  // and 10.
  for (std::size_t k = 1; k <= n; ++k) my_set_point(d, 4 * k - 2, m.point(my_point(d, 4 * k - 2)));
  return 0;
}

int my_text(ElementData& d, const AxisMap& m) {
  if (d.words() < 16) return 1;
  my_map_point(d, m, 3);
  d.set_real_at_word(0, d.real_at_word(0) * m.scale());
  d.set_real_at_word(7, d.real_at_word(7) * m.scale());
  d.set_real_at_word(10, d.real_at_word(10) * m.scale());
  const auto a = static_cast<std::uint32_t>(d.word(2));
  // The low half of word 2 is a signed angle in tenths of a degree; the high half is carried over,
  // apart from the justify bits.
  const int tenths = static_cast<std::int16_t>(a & 0xFFFF);
  const double image = m.angle(tenths * qz::geom::kPi / 1800.0);
  const long rounded = std::lround(image * 1800.0 / qz::geom::kPi);
  bool turned = false;
  const int readable = qz::geom::readable_text_angle(static_cast<int>(rounded % 3600), &turned);
  std::uint32_t out = (a & 0xFFFF0000u) | (static_cast<std::uint32_t>(readable) & 0xFFFFu);
  if (turned) {
    const std::uint32_t j = (out & qz::geom::kTextJustifyMask) >> qz::geom::kTextJustifyShift;
    // Half a turn makes the text run the other way from its point, so codes 0 and 4 trade places
    // and other codes stay.
    const std::uint32_t swapped = j == 0 ? 4 : (j == 4 ? 0 : j);
    out = (out & ~qz::geom::kTextJustifyMask) | (swapped << qz::geom::kTextJustifyShift);
  }
  d.set_word(2, static_cast<std::int32_t>(out));
  return 0;
}

int my_pointed_direction(ElementData& d, const AxisMap& m) {
  if (d.reals() < 4) return 1;
  my_map_point(d, m, 0);
  my_map_direction(d, m, 4);
  return 0;
}

}  // namespace

namespace qz::geom {
int readable_text_angle(int tenths, bool* turned) {
  int t = tenths % 3600;
  if (t < 0) t += 3600;
  bool flip = false;
  // Angles 901 to 2700 turn by half a turn: 901 becomes 2701, 1800 becomes 0 and 2700 becomes 900,
  // while 900 and 2701 stay. The result lies in 0 to 3599.
  if (t >= 901 && t <= 1799) {
    t += 1800;
    flip = true;
  } else if (t >= 1800 && t <= 2700) {
    t -= 1800;
    flip = true;
  }
  if (turned != nullptr) *turned = flip;
  return t;
}
}  // namespace qz::geom

extern "C" int C_geom_telem(const double* from, const double* to, const ElementPointer* element) {
  AxisMap m;
  if (!qz::geom::load_axis_map(from, to, m)) return 1;
  std::optional<ElementData> d = ElementData::open(element);
  if (!d) return 1;
  switch (d->type()) {
    case 1:
      if (d->reals() < 2) return 1;
      my_map_point(*d, m, 0);
      return 0;
    case 2:
      return my_line(*d, m);
    case 3:
      return my_circle(*d, m);
    case 15:
      return my_curve(*d, m);
    case 21:
      return my_multiline(*d, m);
    case 1000:
      return my_text(*d, m);
    case 2000:
    case 2001:
    case 2002:
    case 2003:
      return my_pointed_direction(*d, m);
    default:
      return 2;
  }
}
