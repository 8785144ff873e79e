// Fixture of the offset tests: a built model (model-header element and a
// view, current and active) with the length resolution and the minimum
// extent set, the offset switches cleared (OFCM1 words 6 to 8, no both-
// sides offset in OFCM2 word 2), and helpers that store lines, arcs,
// curves and multi-lines, run the offset service and read the copies.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "QZFK3/internal/fkof1.h"
#include "qzfk3.h"
#include "qzincl.h"
#include "qzincl_corner.h"
#include "qztypes.h"
#include "qzut2.h"
#include "qzvmi1.h"
#include "qzvmi2.h"
#include "support/geom_fixture.h"
#include "support/xform_fixture.h"

namespace qz::test {

namespace of1 = qz::corner::of1;

inline constexpr double kPi = 3.141592653589793;
// Tolerance of the checks on values that are exact up to rounding.
inline constexpr double kNear = 1e-9;

// The result of one offset: status, the copy and the distance returned.
struct Offset {
  int status = -1;
  ElementPointer made{};
  double distance = 0.0;
};

class OffsetModel : public XformModel {
 protected:
  void SetUp() override {
    XformModel::SetUp();
    OFCM2.word(qz::corner::of2::kBothSides) = 1;
    qz::vmi1::start_store_mode_log();  // the offset tests read the store brackets
  }
  void switches(int copy_attributes, int running, int inherit) {
    OFCM1.word(of1::kCopyAttributes) = copy_attributes;
    OFCM1.word(of1::kOffsetFunction) = running;
    OFCM1.word(of1::kInherit) = inherit;
  }
  Offset offset(int mode, const ElementPointer& e, double px, double py, double d, double pickx = 0.0,
                double picky = 0.0) {
    Offset r;
    double points[4] = {px, py, pickx, picky};
    r.distance = d;
    C_fkof1_offutl(mode, &e, points, &r.distance, &r.made, &r.status);
    return r;
  }
  // A line from (x1, y1) to (x2, y2), through the shared builder.
  ElementPointer line(double x1, double y1, double x2, double y2) { return build->line(x1, y1, x2, y2); }
  ElementPointer arc(double cx, double cy, double r, double a0, double a1) { return build->arc(cx, cy, r, a0, a1); }
  ElementPointer multi_line(const std::vector<std::pair<double, double>>& points) {
    std::vector<double> r = {static_cast<double>(points.size())};
    for (const auto& [x, y] : points) r.insert(r.end(), {x, y});
    return store_reals(21, 0, r);
  }
  // The points of a multi-line.
  std::vector<std::pair<double, double>> points_of(const ElementPointer& e) {
    const int n = static_cast<int>(real(e, 0));
    std::vector<std::pair<double, double>> out;
    for (int k = 1; k <= n; ++k) out.emplace_back(real(e, 2 * k - 1), real(e, 2 * k));
    return out;
  }
  std::int32_t word(const ElementPointer& e, int i) {
    std::int32_t w = 0;
    EXPECT_EQ(C_mgqry_retrve_l(&e, 1, i, &w), 0);
    return w;
  }
  // The store-mode log from entry `from` on, as text: "(6" a bracket
  // opened, "6)" closed, "s" a store; each followed by a blank.
  static std::string log_from(std::size_t from) {
    std::string s;
    const auto log = qz::vmi1::store_mode_log();
    for (std::size_t k = from; k < log.size(); ++k) {
      const auto& e = log[k];
      s += e.op == 0 ? "s" : e.op == 1 ? "(" + std::to_string(e.bracket) : std::to_string(e.bracket) + ")";
      s += ' ';
    }
    return s;
  }
  // Live elements of the model.
  int live_count() {
    int n = 0;
    for (int h = 1; h < MODEL.word(4); h += 12)
      if (live(ElementPointer{model, h})) ++n;
    return n;
  }
  bool live(const ElementPointer& e) {
    int st = 1;
    C_mgqry_ptrchk(&e, &st);
    return st == 0;
  }
  // The point of a line record at its parameter t.
  static std::pair<double, double> at(const std::vector<double>& l, double t) {
    return {l[2] * l[0] + t * l[1], l[2] * l[1] - t * l[0]};
  }
};

}  // namespace qz::test
