// Fixture for the geometry utility tests: one open model (OneModel) with
// helpers that store elements from reals or words, with a subtype (curves,
// offset curves and multi-lines among them), and read their payload back;
// and the reals of an ellipse curve and of a one-segment cubic.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "support/qz_fixture.h"

namespace qz::test {

// Payload words of a list of reals, each real in two words.
inline std::vector<std::int32_t> words_of(const std::vector<double>& reals) {
  std::vector<std::int32_t> w(reals.size() * 2);
  if (!reals.empty()) std::memcpy(w.data(), reals.data(), reals.size() * sizeof(double));
  return w;
}

// The stored tangent constant of ellipse quarters.
inline constexpr double kStoredRoot2 = 1.4142135623731;

struct EllipseAxes {
  double cx, cy, a, b, theta;
  // The point at eccentric angle phi.
  void at(double phi, double& x, double& y) const {
    const double u = a * std::cos(phi), w = b * std::sin(phi);
    x = cx + u * std::cos(theta) - w * std::sin(theta);
    y = cy + u * std::sin(theta) + w * std::cos(theta);
  }
  // (x'/a)^2 + (y'/b)^2 - 1 in the ellipse's own axes.
  double residual(double x, double y) const {
    const double dx = x - cx, dy = y - cy;
    const double u = dx * std::cos(theta) + dy * std::sin(theta);
    const double w = -dx * std::sin(theta) + dy * std::cos(theta);
    return u * u / (a * a) + w * w / (b * b) - 1.0;
  }
};

// The 47 reals of an ellipse curve: range, four quarters, closing point and
// the offset-group real.
inline std::vector<double> ellipse_reals(const EllipseAxes& e) {
  std::vector<double> r = {1, 0, 4, 1};
  double px[5], py[5];
  for (int i = 0; i <= 4; ++i) e.at(i * 3.141592653589793 / 2, px[i], py[i]);
  for (int i = 0; i < 4; ++i) {
    const double qx = px[i] + px[i + 1] - e.cx, qy = py[i] + py[i + 1] - e.cy;
    r.insert(r.end(), {px[i], py[i], kStoredRoot2 * (qx - px[i]), kStoredRoot2 * (qy - py[i]), 0, 0, 0, 0,
                       kStoredRoot2 * (px[i + 1] - qx), kStoredRoot2 * (py[i + 1] - qy)});
  }
  r.insert(r.end(), {px[0], py[0], 0});
  return r;
}

// A one-segment cubic: (0, 0) to (10, 0) with tangents (10, 10) and
// (10, -10): x = 10t, y = 10t - 10t^2 (a hump of height 2.5 at t = 0.5).
inline std::vector<double> hump_reals() { return {1, 0, 1, 1, 0, 0, 10, 10, 0, 0, 0, 0, 10, -10, 10, 0, 0}; }

class GeomModel : public OneModel {
 protected:
  // Stores an element of type/subtype with the given payload words and
  // returns its pointer.
  ElementPointer store(int type, int subtype, const std::vector<std::int32_t>& payload) {
    const int h = add_element(type, {});
    const int d = MODEL.word(2) - 2;  // the record just made (length 2)
    const int length = static_cast<int>(payload.size()) + 2;
    reserve(h + 11, d + length - 1);
    std::int32_t* db = slot().data_block + (d - 1);
    db[0] = length;
    db[1] = h;
    if (!payload.empty()) std::memcpy(db + 2, payload.data(), payload.size() * 4);
    MODEL.word(2) = d + length;
    MODEL.word(19) = d + length - 1;
    slot().header_block[h - 1] |= (subtype & 0xFF) << 8;
    return ElementPointer{model, h};
  }
  ElementPointer store_reals(int type, int subtype, const std::vector<double>& reals) {
    return store(type, subtype, words_of(reals));
  }
  // An offset curve (type 15, subtype 2) of `base` at total offset d with
  // the shown range r.
  ElementPointer offset_curve(const ElementPointer& base, double d, std::vector<double> r) {
    r.push_back(d);
    auto w = words_of(r);
    w.push_back(base.index);
    return store(15, 2, w);
  }
  // A multi-line (type 21) through the points.
  ElementPointer multi_line(const std::vector<std::pair<double, double>>& points) {
    std::vector<double> r = {static_cast<double>(points.size())};
    for (const auto& [x, y] : points) r.insert(r.end(), {x, y});
    return store_reals(21, 0, r);
  }
  // Payload word i (0-based) of the element.
  std::int32_t word(const ElementPointer& e, int i) {
    const int d = slot().header_block[e.index + 6];
    return slot().data_block[d + 1 + i];
  }
  void set_word(const ElementPointer& e, int i, std::int32_t v) {
    const int d = slot().header_block[e.index + 6];
    slot().data_block[d + 1 + i] = v;
  }
  // The double in payload words w and w + 1.
  double real_at_word(const ElementPointer& e, int w) {
    const int d = slot().header_block[e.index + 6];
    double v;
    std::memcpy(&v, slot().data_block + d + 1 + w, sizeof v);
    return v;
  }
  double real(const ElementPointer& e, int i) { return real_at_word(e, 2 * i); }
  std::vector<std::int32_t> payload(const ElementPointer& e) {
    const int d = slot().header_block[e.index + 6];
    const int len = slot().data_block[d - 1];
    return {slot().data_block + d + 1, slot().data_block + d - 1 + len};
  }
};

}  // namespace qz::test
