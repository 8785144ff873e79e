// Fixture of the corner tests: the offset model (a built model with the
// resolution 0.001, lines, arcs, multi-lines and reals), with the corner
// blocks cleared and helpers that store curves, read an element's values
// and play one pick through the dialogue stand-in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "QZFK3/internal/fkcn1_corner.h"
#include "offset_fixture.h"
#include "qzdlm.h"
#include "qzincl_corner.h"
#include "support/curve_fixture.h"

namespace qz::test {

namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;

class CornerModel : public OffsetModel {
 protected:
  void SetUp() override {
    OffsetModel::SetUp();
    switches(0, 0, 0);
  }
  ElementPointer circle_curve(double cx, double cy, double r) {
    return store_reals(15, 1, circle_curve_reals(cx, cy, r));
  }
  ElementPointer ellipse_curve(double cx, double cy, double a, double b) {
    return store_reals(15, 1, ellipse_reals({cx, cy, a, b, 0.0}));
  }
  ElementPointer straight_curve(const std::vector<std::pair<double, double>>& points) {
    return store_reals(15, 0, straight_cubic_reals(points));
  }
  ElementPointer point_curve(const std::vector<std::pair<double, double>>& points) {
    return store_reals(15, 3, point_curve_reals(points));
  }
  // Plays a pick of `e` at (x, y) and returns after the wait that takes it.
  void picked(const ElementPointer& e, double x, double y) {
    qz::dlm::set_script({qz::dlm::pick(e, x, y)});
    int event = 0;
    DLM_attn_attn(0x1000009, &event);
    ASSERT_EQ(event, 1);
  }
  // The multi-line segment pick positions of the corner record.
  void segment_picks(double x1, double y1, double x2, double y2) {
    CNCOM.set_real(cn::kFirstSegmentPickByte, x1);
    CNCOM.set_real(cn::kFirstSegmentPickByte + 8, y1);
    CNCOM.set_real(cn::kSecondSegmentPickByte, x2);
    CNCOM.set_real(cn::kSecondSegmentPickByte + 8, y2);
  }
  void references(double ax, double ay, double bx, double by) {
    UTLTY.set_real(ut::kReferenceAByte, ax);
    UTLTY.set_real(ut::kReferenceAByte + 8, ay);
    UTLTY.set_real(ut::kReferenceBByte, bx);
    UTLTY.set_real(ut::kReferenceBByte + 8, by);
  }
};

}  // namespace qz::test
