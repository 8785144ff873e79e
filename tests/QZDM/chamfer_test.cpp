// End-to-end tests of the chamfer dimension command through the scripted
// dialogue: the chamfer size at two axis scales, the text position from a
// picked point element, the subtype by dimension type, the prompt a failed
// build returns to, the edit prompt's picks and the preview.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "QZDM/creation_fixture.h"
#include "qzdlm.h"
#include "qzdm.h"
#include "qzincl_dim.h"
#include "qzvmi1.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

class Chamfer : public DimCreate {
 protected:
  void SetUp() override {
    DimCreate::SetUp();
    // A chamfer line of length 2√2, in the form the geometry services give.
    line = ptlpt_line(0, 2, 2, 0);
  }
  void TearDown() override {
    qz::vmi1::view_state().scale = 1.0;
    qz::vmi1::fail_store(0);
    DimCreate::TearDown();
  }
  // The text position of the loaded dimension.
  static std::vector<double> text_at() {
    const ElementPointer t = slot_of(4);
    std::int32_t w[4] = {};
    C_mgqry_retrve_l(&t, 4, 3, w);
    double xy[2];
    std::memcpy(xy, w, sizeof xy);
    return {xy[0], xy[1]};
  }
  ElementPointer line{};
};

TEST_F(Chamfer, SizeIsTheLengthOverRootTwoAndTheScale) {
  for (const double scale : {1.0, 2.0}) {
    SCOPED_TRACE(scale);
    qz::vmi1::view_state().scale = scale;
    const DialogueRun r = run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::indicate(5, 5), dlm::end()});
    EXPECT_EQ(last_event, 6);
    const ElementPointer d = the_dimension();
    EXPECT_NEAR(special(d, 0), 2.0 / scale, 1e-12);
    EXPECT_EQ(r.shown(), (std::vector<int>{11, 13, 3, 14, 60, 60}));
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(d);
  }
}

TEST_F(Chamfer, PickedPointElementGivesItsStoredCoordinates) {
  // The text of a dimension positioned by a picked point element stands
  // where it stands for that position indicated, not for the pick position.
  const ElementPointer pt = build->point(6, 7);
  std::vector<std::vector<double>> at;
  for (const dlm::Step& s : {dlm::pick(pt, 9, 9, pt), dlm::indicate(6, 7), dlm::indicate(9, 9)}) {
    run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), s, dlm::end()});
    const ElementPointer d = the_dimension();
    C_fkdm2_dmprim(&d);
    at.push_back(text_at());
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(d);
  }
  EXPECT_NEAR(at[0][0], at[1][0], 1e-9);
  EXPECT_NEAR(at[0][1], at[1][1], 1e-9);
  EXPECT_GT(std::hypot(at[0][0] - at[2][0], at[0][1] - at[2][1]), 1.0);
}

TEST_F(Chamfer, SubtypeByDimensionType) {
  for (int type = 1; type <= 6; ++type) {
    SCOPED_TRACE(type);
    C_utdim_stdimtyp(type);
    run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::indicate(5, 5), dlm::end()});
    const ElementPointer d = the_dimension();
    EXPECT_EQ(C_mgqry_getsgt(&d), type == 6 ? 27 : 11);
    for (const ElementPointer& m : members(d)) qz::vmi1::take_out(m);
    qz::vmi1::take_out(d);
  }
}

TEST_F(Chamfer, FailedBuildReturnsByItsStatus) {
  {
    // A store refused with 100: back to the chamfer line prompt.
    qz::vmi1::fail_store(1);
    const DialogueRun r = run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::indicate(5, 5), dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{11, 13, 3, 11}));
    EXPECT_TRUE(dimensions().empty());
  }
  {
    // A position on the chamfer line leaves no dimension line: the
    // construction fails otherwise (its message 99), and the position
    // prompt comes again with the same chamfer line.
    const DialogueRun r = run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::indicate(1, 1), dlm::indicate(5, 5),
                                                dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{11, 13, 3, 99, 13, 3, 14, 60, 60}));
    EXPECT_EQ(dimensions().size(), 1u);
  }
}

TEST_F(Chamfer, EditPromptPicks) {
  const ElementPointer other = ptlpt_line(10, 2, 12, 0);
  {
    // A line starts the next chamfer dimension at the position prompt.
    const DialogueRun r = run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::indicate(5, 5), pick_on(other, 11, 1),
                                                dlm::indicate(15, 5), dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{11, 13, 3, 14, 60, 60, 13, 3, 14, 60, 60}));
    EXPECT_EQ(dimensions().size(), 2u);
  }
  {
    // Anything else (the edit prompt offers lines and dimensions): the first
    // prompt.
    const ElementPointer another = dimension(4.0);
    const DialogueRun r = run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::indicate(5, 5), pick_on(another, 33, 0),
                                                dlm::end()});
    EXPECT_EQ(r.shown(), (std::vector<int>{11, 13, 3, 14, 60, 60, 11}));
  }
}

TEST_F(Chamfer, PreviewCallback) {
  const DialogueRun r = run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::move(4, 4), dlm::end()});
  ASSERT_EQ(r.previews.size(), 1u);
  EXPECT_EQ(r.previews[0].result, 1);
  EXPECT_TRUE(dimensions().empty()) << "the preview set is gone";
  room_for_nine_elements();
  const DialogueRun full = run(&C_fkdm1_dmcham, {pick_on(line, 1, 1), dlm::move(4, 4), dlm::end()});
  ASSERT_EQ(full.previews.size(), 1u);
  EXPECT_EQ(full.previews[0].result, 10000);
  qz::vmi1::set_limits(model, -1, -1);
}

}  // namespace
}  // namespace qz::test
