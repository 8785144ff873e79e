// Fixture of the corner-step tests: the offset model (lines, arcs, curves
// and multi-lines with the resolution 0.001) with the display unit value
// back at 1.0, CNCOM filled as the fillet command leaves it for a corner
// of two elements, and readers of UTLTY and of element reals.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "QZFK3/internal/fkcn1_steps.h"
#include "offset_fixture.h"
#include "qzincl_corner.h"
#include "qzssr.h"
#include "support/curve_fixture.h"

namespace qz::test {

namespace cn = qz::corner::cn;
namespace ut = qz::corner::ut;

inline constexpr double kPi = 3.141592653589793;

class CornerModel : public OffsetModel {
 protected:
  void SetUp() override {
    OffsetModel::SetUp();
    qz::display::reset();
  }
  void TearDown() override {
    qz::display::reset();
    OffsetModel::TearDown();
  }
  // The corner of `first` and `second` as the fillet command records it:
  // types, pointers, the first ten data words of each, the segment picks,
  // both sides trimmed, the first arc choice.
  void corner(const ElementPointer& first, const ElementPointer& second) {
    CNCOM.word(cn::kFirstType) = C_mgqry_getgt(&first);
    CNCOM.word(cn::kSecondType) = C_mgqry_getgt(&second);
    qz::corner::set_pointer_at(CNCOM, cn::kFirstElementByte, first);
    qz::corner::set_pointer_at(CNCOM, cn::kSecondElementByte, second);
    save(first, cn::kFirstSavedByte);
    save(second, cn::kSecondSavedByte);
    CNCOM.word(cn::kSlotCorner) = 0;
    CNCOM.word(cn::kTrimming) = 1;
    CNCOM.word(cn::kArcChoice1) = 0;
    CNCOM.word(cn::kArcChoice2) = 0;
  }
  static void save(const ElementPointer& e, std::size_t byte) {
    std::int32_t w[10] = {};
    const int n = std::min(10, C_mgqry_getdleng(&e));
    C_mgqry_retrve_l(&e, n, 0, w);
    for (std::size_t k = 0; k < 10; ++k) CNCOM.word(byte / 4 + k) = w[k];
  }
  static void segment_picks(double x1, double y1, double x2, double y2) {
    CNCOM.set_real(cn::kFirstSegmentPickByte, x1);
    CNCOM.set_real(cn::kFirstSegmentPickByte + 8, y1);
    CNCOM.set_real(cn::kSecondSegmentPickByte, x2);
    CNCOM.set_real(cn::kSecondSegmentPickByte + 8, y2);
  }
  static void references(double ax, double ay, double bx, double by) {
    UTLTY.set_real(ut::kReferenceAByte, ax);
    UTLTY.set_real(ut::kReferenceAByte + 8, ay);
    UTLTY.set_real(ut::kReferenceBByte, bx);
    UTLTY.set_real(ut::kReferenceBByte + 8, by);
  }
  static std::pair<double, double> reference(std::size_t byte) {
    return {UTLTY.real(byte), UTLTY.real(byte + 8)};
  }
  ElementPointer curve(const std::vector<double>& reals, int subtype = 0) { return store_reals(15, subtype, reals); }
};

}  // namespace qz::test
