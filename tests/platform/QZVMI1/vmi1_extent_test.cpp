// Tests of the extent service of the model-interface stand-in: the active
// view under the traversal selection, arcs by the quadrants they pass, the
// temporary group read from the selection pages, and the answers of the
// application-list check and the memory-full pass-through.
#include <gtest/gtest.h>

#include "qz_tolerance.h"
#include "qzincl_wn.h"
#include "qzssr.h"
#include "qzut1.h"
#include "support/qz_model.h"

namespace qz::test {
namespace {

using Extent = BuiltModel;

struct Box {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  // Starts at -1, a status that no test here expects, so a call that leaves it unset is noticed.
  int status = -1;
};
Box extent() {
  Box b;
  C_mgqry_alelmnmx(&b.xmin, &b.xmax, &b.ymin, &b.ymax, &b.status);
  return b;
}

TEST_F(Extent, ViewElementsThatTheSelectionAdmits) {
  EXPECT_EQ(extent().status, 1) << "an empty view has no extent";
  build->line(0.0, 0.0, 10.0, -2.0);
  build->point(-3.0, 1.0);
  build->text(4.0, 7.0, "AB");
  C_mgoper_sttrvs(1, 2, 3, 4, 5, 6, 0, 0, 0);
  Box b = extent();
  EXPECT_EQ(b.status, 0);
  // The point gives xmin, the line xmax and ymin, and the text's position ymax.
  EXPECT_DOUBLE_EQ(b.xmin, -3.0);
  EXPECT_DOUBLE_EQ(b.xmax, 10.0);
  EXPECT_DOUBLE_EQ(b.ymin, -2.0);
  EXPECT_DOUBLE_EQ(b.ymax, 7.0);
  C_mgoper_sttrvs(2, 0, 0, 0, 0, 0, 0, 0, 0);  // lines only
  b = extent();
  // Without the point and the text, xmin goes from -3 to 0 and ymax from 7 to 0.
  EXPECT_DOUBLE_EQ(b.xmin, 0.0);
  EXPECT_DOUBLE_EQ(b.ymax, 0.0);
  const ElementPointer other = build->view();  // made active: empty
  EXPECT_EQ(extent().status, 1);
  (void)other;
}

// An arc's extent comes from its end points and the points at multiples of 90 degrees that it
// passes. From 45 to 135 degrees both ends have y = 0.707, but the arc passes 90 degrees, so ymax
// is 1.
TEST_F(Extent, ArcsCountTheQuadrantPointsTheyPass) {
  const struct {
    double a0, a1, xmin, xmax, ymin, ymax;
  } cases[] = {
      {0.0, qz::geom::kPi / 2.0, 0.0, 1.0, 0.0, 1.0},
      {qz::geom::kPi / 4.0, 3.0 * qz::geom::kPi / 4.0, -std::sqrt(0.5), std::sqrt(0.5), std::sqrt(0.5), 1.0},
      {3.0 * qz::geom::kPi / 2.0, qz::geom::kPi / 2.0, 0.0, 1.0, -1.0, 1.0},  // through angle 0
      {0.0, 2.0 * qz::geom::kPi, -1.0, 1.0, -1.0, 1.0},
  };
  C_mgoper_sttrvs(3, 0, 0, 0, 0, 0, 0, 0, 0);
  for (const auto& c : cases) {
    // The extent covers the whole view, so each arc needs a fresh model: left in place, the second
    // arc would pull the third one's xmin from 0 to -0.707. The selection is set again after the
    // new setup.
    TearDown();
    SetUp();
    C_mgoper_sttrvs(3, 0, 0, 0, 0, 0, 0, 0, 0);
    build->arc(0.0, 0.0, 1.0, c.a0, c.a1);
    const Box b = extent();
    ASSERT_EQ(b.status, 0);
    EXPECT_NEAR(b.xmin, c.xmin, 1e-12) << c.a0 << " to " << c.a1;
    EXPECT_NEAR(b.xmax, c.xmax, 1e-12) << c.a0 << " to " << c.a1;
    EXPECT_NEAR(b.ymin, c.ymin, 1e-12) << c.a0 << " to " << c.a1;
    EXPECT_NEAR(b.ymax, c.ymax, 1e-12) << c.a0 << " to " << c.a1;
  }
}

TEST_F(Extent, TemporaryGroupWhileTheGroupFlagIsSet) {
  const ElementPointer a = build->point(1.0, 2.0);
  const ElementPointer b = build->point(5.0, -4.0);
  build->point(100.0, 100.0);  // not in the list
  C_group_chggpmdl();
  C_group_intcurgp();
  WNCOM.word(qz::wn::kGroupExtent) = 1;
  // While the flag is set, an empty list gives no extent even though the view holds three points.
  EXPECT_EQ(extent().status, 1) << "an empty list";
  C_group_addtmp(&a);
  C_group_addtmp(&b);
  const Box box = extent();
  EXPECT_EQ(box.status, 0);
  EXPECT_EQ(box.xmin, 1.0);
  EXPECT_EQ(box.xmax, 5.0);
  EXPECT_EQ(box.ymin, -4.0);
  EXPECT_EQ(box.ymax, 2.0);
  WNCOM.word(qz::wn::kGroupExtent) = 0;
  C_mgoper_sttrvs(1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(extent().xmax, 100.0) << "the flag cleared: the view again";
}

TEST_F(Extent, ApplicationListAndPassThrough) {
  EXPECT_EQ(C_mgqry_chkaplst(), 10000);
  qz::vmi1::set_application_list(3);
  EXPECT_EQ(C_mgqry_chkaplst(), 3);
  qz::vmi1::reset();
  EXPECT_EQ(C_mgqry_chkaplst(), 10000);
  // This call is checked only through the display log, where its entry with the argument 1 must be
  // the only one.
  C_mgcrt_mflthrou(1);
  EXPECT_EQ(qz::display::log(), std::vector<std::string>{"C_mgcrt_mflthrou 1"});
}

}  // namespace
}  // namespace qz::test
