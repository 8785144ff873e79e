// Tests of show and no-show of all dimensions: the plain walk, the
// active-view form with enclosing elements and another view, a model
// without dimensions and a mode that is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dm_fixture.h"
#include "qzmlt.h"
#include "qzssr.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

using DimShow = DimModel;

// Runs the command as its own dialogue and gives its event.
int run_dmsho(int mode, dlm::Script script, DialogueRun* run_out = nullptr) {
  int out = -1;
  DialogueRun run = run_dialogue([&] {
    C_fkdm2_dmsho(mode, &out);
    return 1;
  }, std::move(script));
  if (run_out != nullptr) *run_out = std::move(run);
  return out;
}

TEST_F(DimShow, WithoutDimensionsItSaysSoAndStillWaits) {
  build->line(0.0, 0.0, 1.0, 0.0);
  build->set(3012, 0, {build->point(1.0, 1.0)});
  const auto before = build->raw().snapshot();
  DialogueRun run;
  EXPECT_EQ(run_dmsho(1, {dlm::confirm()}, &run), 4);
  EXPECT_EQ(run.shown(), (std::vector<int>{12, 30}));
  ASSERT_EQ(run.waits.size(), 1u);
  EXPECT_EQ(run.waits[0].mask, 8);
  EXPECT_EQ(build->raw().snapshot(), before);
}

TEST_F(DimShow, OtherModesAreRefusedWithoutAWait) {
  for (int mode : {2, -1}) {
    DialogueRun run;
    EXPECT_EQ(run_dmsho(mode, {}, &run), 300) << "mode " << mode;
    EXPECT_TRUE(run.waits.empty());
    EXPECT_TRUE(run.messages.empty());
    EXPECT_EQ(qz::mlt::traversal_saves(), 0);
  }
}

TEST_F(DimShow, EveryDimensionOfTheModelGoesThroughTheOperationAgain) {
  const ElementPointer d1 = dimension(1.0);
  const ElementPointer d2 = dimension(2.0);
  const ElementPointer other_view = build->view();
  const ElementPointer d3 = dimension(3.0);
  const ElementPointer leader = build->set(3018, 0, {build->line(0.0, 9.0, 1.0, 9.0)});
  C_mgoper_activv(&view);
  for (int mode : {0, 0, 1}) {
    DialogueRun run;
    EXPECT_EQ(run_dmsho(mode, {dlm::end()}, &run), 6);
    EXPECT_EQ(run.shown(), std::vector<int>{mode == 1 ? 46 : 45});
    for (const ElementPointer& d : {d1, d2, d3}) EXPECT_TRUE(all_shown(d, mode == 1)) << "set " << d.index;
    EXPECT_TRUE(all_shown(leader, true)) << "a leader note is no dimension";
  }
  EXPECT_EQ(MODEL.word(5), view.index);
  (void)other_view;
}

TEST_F(DimShow, ActiveViewFormTreatsTheViewsDimensionsAndPassesOverOtherEnclosures) {
  const ElementPointer in_part10 = dimension(1.0);
  const ElementPointer in_part20 = dimension(2.0);
  const ElementPointer in_part5 = dimension(3.0);
  const ElementPointer free_standing = dimension(4.0);
  build->enclosure(10, {in_part10});
  build->enclosure(20, {in_part20});
  build->enclosure(5, {in_part5});
  const ElementPointer other_view = build->view();
  const ElementPointer elsewhere = dimension(5.0);
  C_mgoper_activv(&view);
  EXPECT_MODEL_SOUND(model);

  QZPF3.word(1) = 1;
  qz::vmi1::view_state() = {1.0, 2.0, 0.5, 2.0};
  qz::display::reset();
  DialogueRun run;
  EXPECT_EQ(run_dmsho(0, {dlm::confirm()}, &run), 4);
  EXPECT_EQ(run.shown(), std::vector<int>{45});
  EXPECT_TRUE(all_shown(in_part10, false));
  EXPECT_TRUE(all_shown(in_part20, false));
  EXPECT_TRUE(all_shown(free_standing, false));
  EXPECT_TRUE(all_shown(in_part5, true)) << "inside a type-2003 element of subtype 5";
  EXPECT_TRUE(all_shown(elsewhere, true)) << "a dimension of another view";
  // No element was erased or drawn one by one; the windows were cleared and
  // the model redrawn; the view, detail and view state were put back.
  EXPECT_EQ(qz::display::log(),
            (std::vector<std::string>{"C_disp_clrwdw", "SSR_mlsr_ModelExpose " + std::to_string(model) + " 1"}));
  EXPECT_EQ(MODEL.word(5), view.index);
  EXPECT_EQ(MODEL.word(6), 0);
  EXPECT_EQ(qz::vmi1::view_state().scale, 2.0);
  EXPECT_EQ(C_mgoper_rstnexte(2), 1) << "a walk position was left saved";
  (void)other_view;
}

}  // namespace
}  // namespace qz::test
