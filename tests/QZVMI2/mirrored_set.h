// Fixture of the tests that mirror a set by x -> -2x, y -> 2y (moved in
// place and copied): what its text "AB" at (2, 1) and its arc on (0, 0)
// radius 1 from 0 to pi/2 must hold afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <numbers>

#include "qz_geom2d.h"
#include "qzvmi1.h"
#include "support/xform_fixture.h"

namespace qz::test {

class MirroredSetModel : public XformModel {
 protected:
  // The text follows the geometry service's rule: position mirrored and
  // scaled to (-4, 2), the mirrored baseline turned readable (angle 1800
  // becomes 0) and the justification swapped from 0 to 4 so that it ends at
  // its position. Call it under ASSERT_NO_FATAL_FAILURE.
  static void expect_mirrored_text(const ElementPointer& text) {
    std::int32_t w[7];
    ASSERT_EQ(C_mgqry_retrve_l(&text, 7, 0, w), 0);
    double pos[2];
    std::memcpy(pos, w + 3, sizeof pos);
    EXPECT_DOUBLE_EQ(pos[0], -4.0);
    EXPECT_DOUBLE_EQ(pos[1], 2.0);
    EXPECT_EQ(static_cast<std::int16_t>(w[2] & 0xFFFF), 0);
    EXPECT_EQ((static_cast<std::uint32_t>(w[2]) & qz::geom::kTextJustifyMask) >> qz::geom::kTextJustifyShift, 4u);
  }
  // The arc mirrored: (2, 0) .. (0, 2) on radius 2, counter-clockwise from
  // pi/2 to pi.
  void expect_mirrored_arc(const ElementPointer& arc) {
    const auto a = reals(arc, 5);
    EXPECT_NEAR(a[2], 2.0, 1e-12);
    EXPECT_NEAR(a[3], std::numbers::pi / 2, 1e-12);
    EXPECT_NEAR(a[4], std::numbers::pi, 1e-12);
  }
};

}  // namespace qz::test
