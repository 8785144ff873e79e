// Fixture of the tests of the corner steps (inside point, quadrant, slot
// corner, neighbour checks): the corner model with the display unit value
// back at 1.0 and CNCOM filled as the fillet command leaves it for a
// corner of two elements.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "QZFK3/internal/fkcn1_steps.h"
#include "corner_fixture.h"
#include "qzssr.h"

namespace qz::test {

class CornerSteps : public CornerModel {
 protected:
  void SetUp() override {
    CornerModel::SetUp();
    qz::display::reset();
  }
  void TearDown() override {
    qz::display::reset();
    CornerModel::TearDown();
  }
  // The corner of `first` and `second` as the fillet command records it:
  // types, pointers, the first ten data words of each, both sides trimmed,
  // the first arc choice, no slot corner undone.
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
  static std::pair<double, double> reference(std::size_t byte) { return {UTLTY.real(byte), UTLTY.real(byte + 8)}; }
  ElementPointer curve(const std::vector<double>& reals, int subtype = 0) { return store_reals(15, subtype, reals); }
};

}  // namespace qz::test
