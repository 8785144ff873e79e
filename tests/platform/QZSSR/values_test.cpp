// The display unit value: a setting of the stand-in with its default, put
// back by the reset between tests.
#include "qzssr.h"
#include "support/qz_fixture.h"

namespace {

class DisplayValues : public qz::test::CleanState {};

TEST_F(DisplayValues, UnitValueIsASettingWithItsDefault) {
  EXPECT_EQ(SSR_qval_MMUnits(), 1.0);
  qz::display::set_mm_units(2.5);
  EXPECT_EQ(SSR_qval_MMUnits(), 2.5);
  EXPECT_TRUE(qz::display::log().empty()) << "not a display call";
  qz::test::reset_process_state();
  EXPECT_EQ(SSR_qval_MMUnits(), 1.0);
}

}  // namespace
