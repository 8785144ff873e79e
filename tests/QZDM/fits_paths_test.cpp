// End-to-end tests of two paths of the tolerance item through the scripted
// dialogue: the fit table, left open in the change mode of the edit menu,
// rebuilt for the size range of the next dimension; and a chamfer
// dimension opened while the item is in its fits mode, which goes on in the
// tolerance mode with the fits item greyed.
//
// Workload: each test runs its body in a fresh process (the item keeps its
// mode and the fits command its table for the whole run of the process).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "QZDM/fits_fixture.h"

namespace qz::test {
namespace {

namespace dlm = qz::dlm;

using FitsPaths = FitsFixture;

const dlm::Step kSelect = dlm::popup(116, 7, 4);
const dlm::Step kCancel = dlm::popup(116, 8, 4);
dlm::Step pick_row(int row) { return dlm::popup(116, 6, 1, row); }

TEST_F(FitsPaths, TheOpenTableIsRebuiltForTheSizeRangeOfTheNextDimension) {
  fresh([&] {
    // The table shown for 30 (range 18-30), then, in the change mode, a
    // dimension of 10 picked: the table stays open; for that dimension it
    // shows range 6-10 and its deviations, and the class chosen there is
    // written with them.
    DMDTA.word(qz::dm::dta::kMenuItem) = 11;
    const Straight d = dim_of(30.0), other = dim_of(10.0);
    int event = 0;
    DialogueRun first;
    run_fits(d.set, {dlm::menu(3, 1), dlm::pick(other.set, 15, 20)}, &first, &event);
    ASSERT_EQ(event, 1);
    ASSERT_TRUE(qz::pop1::is_open(116));
    EXPECT_EQ(qz::pop1::label(116, 4), "18-30");

    DialogueRun second;
    EXPECT_EQ(run_fits(other.set, {pick_row(1), kSelect, kCancel, dlm::end()}, &second), 0);
    EXPECT_EQ(qz::pop1::label(116, 4), "6-10");
    EXPECT_EQ(second.named("DLM_pop_DelListItem").size(), 1u) << "the old rows emptied";
    const std::vector<std::string> rows = rows_added(second);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], std::string(7, ' ') + "H7" + std::string(9, ' ') + "+15" + std::string(14, ' ') + "0" +
                           std::string(10, ' '));
    EXPECT_EQ(stored(other.text), one_byte() + "H7(\x15\x10+15$0\x16)");
    EXPECT_EQ(stored(d.text), one_byte()) << "the first dimension keeps its text";
  });
}

TEST_F(FitsPaths, AChamferOpenedInTheFitsModeGoesOnInTheToleranceMode) {
  fresh([&] {
    for (int subtype : {11, 27}) {
      SCOPED_TRACE(subtype);
      // The fits mode used last on a straight dimension ...
      const Straight straight = dim_of(30.0);
      EXPECT_EQ(run_tole(straight.set, {dlm::menu(2, 2), dlm::key("H7"), dlm::end()}), 6);
      ASSERT_EQ(stored(straight.text), one_byte() + "H7(\x15\x10+21$0\x16)");
      // ... then a chamfer dimension: the tolerance mode's prompt, the fits
      // item greyed, the tolerance item selected, and a keyed pair written
      // as a tolerance.
      const Straight chamfer = dim_of(30.0, false, subtype);
      DialogueRun run;
      EXPECT_EQ(run_tole(chamfer.set, {dlm::key("+0.1,-0.2"), dlm::end()}, &run), 6);
      EXPECT_EQ(stored(chamfer.text), one_byte() + "\x15\x10+0.1$-0.2\x16");
      const std::vector<int> shown = run.shown();
      ASSERT_FALSE(shown.empty());
      EXPECT_EQ(shown.front(), 281);
      for (int fits_prompt : {283, 284}) EXPECT_EQ(count(shown, fits_prompt), 0) << fits_prompt;
      EXPECT_EQ(dlm::item_enabled(59, 2, 2), 0) << "the fits item greyed";
      EXPECT_EQ(dlm::item_enabled(59, 3, 1), 0) << "the table item greyed";
      EXPECT_EQ(dlm::selected_item(59, 2), 1);
    }
  });
}

}  // namespace
}  // namespace qz::test
